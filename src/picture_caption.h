#pragma once

#include "picture.h"

#include <string>
#include <vector>

// The picture's words: the caption's lines, the answer line as printed first, then how many
// dots there are, how many labels found no room, and, after failed input, why and what that
// means for the dots shown.
std::vector<std::string> caption_of(const picture_t& picture, int labels_left_out);

// What the picture shows, in words, for its description: "3 dots; above the line y = -x: dots 0
// and 2."
std::string description_of(const picture_t& picture);
