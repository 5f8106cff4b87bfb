#include "picture_labels.h"

#include <algorithm>
#include <string>

namespace {

// Labels keep a pixel apart, so that two side by side still read as two.
constexpr long long label_gap = 100;

struct spot_t {
    point_t at;
    std::string text;
    bool named;
};

// The spots that the dots stand on, each with the indices of its dots, in the order their labels
// are placed: the spots of the dots that the answer names first, then the others, each by its
// first dot. Dots at different coordinates that the scale puts on one spot share its label.
std::vector<spot_t> spots_of(const picture_t& picture, const std::vector<point_t>& places) {
    std::vector<spot_t> spots;
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto same = [&](const spot_t& spot) {
            return spot.at.x == places[i].x && spot.at.y == places[i].y;
        };
        auto found = std::find_if(spots.begin(), spots.end(), same);
        if (found == spots.end()) {
            spots.push_back({places[i], std::to_string(i), picture.dots[i].named});
        } else {
            found->text += ", " + std::to_string(i);
            found->named = found->named || picture.dots[i].named;
        }
    }
    std::stable_partition(spots.begin(), spots.end(),
                          [](const spot_t& spot) { return spot.named; });
    return spots;
}

// The box that a dot's circle takes, its outline included.
box_t dot_box(point_t centre) {
    return {centre.x - dot_reach, centre.y - dot_reach, centre.x + dot_reach, centre.y + dot_reach};
}

box_t text_box(const dot_label_t& label) {
    auto width = static_cast<long long>(label.text.size()) * label_character_width;
    long long left = label.side == dot_label_t::anchor::start    ? label.at.x
                     : label.side == dot_label_t::anchor::middle ? label.at.x - width / 2
                                                                 : label.at.x - width;
    return {left, label.at.y - label_above_baseline, left + width,
            label.at.y + label_below_baseline};
}

// Whether the line drawn from `a` to `b` crosses the box or touches it: their extents overlap
// across and down, and the box's corners lie on both sides of the line, or on it.
bool crosses(point_t a, point_t b, const box_t& box) {
    if (std::max(a.x, b.x) < box.left || std::min(a.x, b.x) > box.right ||
        std::max(a.y, b.y) < box.top || std::min(a.y, b.y) > box.bottom) {
        return false;
    }
    int above = 0;
    int below = 0;
    for (point_t corner : {point_t{box.left, box.top}, point_t{box.right, box.top},
                           point_t{box.left, box.bottom}, point_t{box.right, box.bottom}}) {
        long long side = (b.x - a.x) * (corner.y - a.y) - (b.y - a.y) * (corner.x - a.x);
        above += side >= 0 ? 1 : 0;
        below += side <= 0 ? 1 : 0;
    }
    return above > 0 && below > 0;
}

// How far a point is from the box, squared: 0 where it is in it.
long long distance_squared(const box_t& box, point_t p) {
    long long dx = p.x < box.left ? box.left - p.x : p.x > box.right ? p.x - box.right : 0;
    long long dy = p.y < box.top ? box.top - p.y : p.y > box.bottom ? p.y - box.bottom : 0;
    return dx * dx + dy * dy;
}

// The places a spot's label may take, in the order they are tried: above it, then below, then
// beside it, then straight above and below; each on the side that faces the middle of the plot
// first, so that it stays on the picture.
std::vector<dot_label_t> places_around(const spot_t& spot, const box_t& plot) {
    using anchor = dot_label_t::anchor;
    point_t c = spot.at;
    bool facing_left = c.x > (plot.left + plot.right) / 2;
    anchor inward = facing_left ? anchor::end : anchor::start;
    anchor outward = facing_left ? anchor::start : anchor::end;
    long long in = facing_left ? -1 : 1;
    return {
        {{c.x + in * 700, c.y - 700}, inward, spot.text},
        {{c.x - in * 700, c.y - 700}, outward, spot.text},
        {{c.x + in * 700, c.y + 1450}, inward, spot.text},
        {{c.x - in * 700, c.y + 1450}, outward, spot.text},
        {{c.x + in * 800, c.y + 375}, inward, spot.text},
        {{c.x - in * 800, c.y + 375}, outward, spot.text},
        {{c.x, c.y - 900}, anchor::middle, spot.text},
        {{c.x, c.y + 1650}, anchor::middle, spot.text},
    };
}

} // namespace

std::vector<dot_label_t> labels_for(const picture_t& picture, const std::vector<point_t>& places,
                                    const box_t& plot, const std::vector<segment_t>& lines,
                                    int& left_out) {
    std::vector<box_t> dots;
    dots.reserve(places.size());
    for (point_t place : places) {
        dots.push_back(dot_box(place));
    }
    // Free: within the plot, clear of every dot and other label and of the lines drawn, and
    // nearer its own spot than any other dot, so that it reads as that spot's.
    auto free = [&](const box_t& box, const std::vector<box_t>& taken, point_t own) {
        bool inside = box.left >= plot.left && box.right <= plot.right && box.top >= plot.top &&
                      box.bottom <= plot.bottom;
        box_t spaced{box.left - label_gap, box.top - label_gap, box.right + label_gap,
                     box.bottom + label_gap};
        auto overlaps = [&](const box_t& other) { return other.overlaps(box); };
        auto crowds = [&](const box_t& other) { return other.overlaps(spaced); };
        auto nearer = [&](point_t other) {
            return (other.x != own.x || other.y != own.y) &&
                   distance_squared(box, other) <= distance_squared(box, own);
        };
        bool crossed = std::any_of(lines.begin(), lines.end(), [&](const segment_t& line) {
            return crosses(line.from, line.to, box);
        });
        return inside && !crossed && std::none_of(dots.begin(), dots.end(), overlaps) &&
               std::none_of(taken.begin(), taken.end(), crowds) &&
               std::none_of(places.begin(), places.end(), nearer);
    };
    std::vector<dot_label_t> labels;
    std::vector<box_t> taken;
    left_out = 0;
    for (const spot_t& spot : spots_of(picture, places)) {
        bool placed = false;
        for (const dot_label_t& label : places_around(spot, plot)) {
            if (!placed && free(text_box(label), taken, spot.at)) {
                labels.push_back(label);
                taken.push_back(text_box(label));
                placed = true;
            }
        }
        left_out += placed ? 0 : 1;
    }
    return labels;
}
