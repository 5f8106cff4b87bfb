#pragma once

#include "picture.h"
#include "picture_geometry.h"

#include <vector>

// The labels of the dots, each the indices of the dots at one spot of the picture, each placed
// where it overlaps no other label and no dot, crosses none of the `lines` drawn (the answer's
// line and the axes), and lies nearer its spot than any other dot, within the plot: at the first of
// several places around its spot that is free, the spots of the dots that the answer names first,
// then the others by index. A label with no free place is left out, and counted in `left_out`.
std::vector<dot_label_t> labels_for(const picture_t& picture, const std::vector<point_t>& places,
                                    const box_t& plot, const std::vector<segment_t>& lines,
                                    int& left_out);
