/*
 * Puts a picture into English twice over: as caption lines and as a one-sentence description. Both
 * take their dot count from the same helper, so they agree on it, but only the description lists
 * the indices of the named dots. Neither changes the picture or keeps anything between calls.
 */
#include "picture_caption.h"

namespace {

std::string how_many(std::size_t count) {
    if (count == 0) {
        return "No dots";
    }
    return std::to_string(count) + (count == 1 ? " dot" : " dots");
}

// "dot 3", "dots 0 and 2", "dots 0, 1 and 4".
std::string named(const std::vector<int>& indices) {
    // An empty list would leave a bare "dots ", so description_of rules that out before it calls.
    std::string text = indices.size() == 1 ? "dot " : "dots ";
    for (std::size_t k = 0; k < indices.size(); ++k) {
        // The first index is tested before the last: a lone index is both, and must get no
        // separator.
        text += k == 0 ? "" : k + 1 == indices.size() ? " and " : ", ";
        text += std::to_string(indices[k]);
    }
    return text;
}

} // namespace

std::vector<std::string> caption_of(const picture_t& picture, int labels_left_out) {
    std::string count = how_many(picture.dots.size()) + ".";
    // Tests for dots, not named ones, so the key to the filling appears even when none was
    // counted.
    if (picture.work == picture_t::kind::dot_counter && !picture.dots.empty()) {
        count += " Filled: above the line y = -x, and counted.";
    } else if (picture.work == picture_t::kind::pair_finder && !picture.dots.empty()) {
        count += " Filled and joined: the pair chosen.";
    }
    std::vector<std::string> lines = {picture.answer, count};
    if (labels_left_out > 0) {
        lines.push_back(std::to_string(labels_left_out) +
                        (labels_left_out == 1 ? " label" : " labels") +
                        " left out for want of room: pointing at a dot shows its index.");
    }
    if (!picture.input_failure.empty()) {
        lines.push_back("The input failed: " + picture.input_failure + ".");
        lines.push_back("Numbers never read were taken as 0.");
    }
    return lines;
}

std::string description_of(const picture_t& picture) {
    std::vector<int> indices;
    for (std::size_t i = 0; i < picture.dots.size(); ++i) {
        if (picture.dots[i].named) {
            indices.push_back(static_cast<int>(i));
        }
    }
    std::string text = how_many(picture.dots.size());
    // Holds for an empty picture too, giving "No dots; none above the line y = -x."
    if (picture.work == picture_t::kind::dot_counter && indices.empty()) {
        text += "; none above the line y = -x";
    } else if (picture.work == picture_t::kind::dot_counter) {
        text += "; above the line y = -x: " + named(indices);
    } else if (picture.work == picture_t::kind::pair_finder && !indices.empty()) {
        text += "; farthest apart: " + named(indices);
    }
    return text + ".";
}
