#include "picture_labels.h"

#include <algorithm>
#include <string>

namespace {

// The room a label's text takes, as wide as the widest font a browser picks for sans-serif at
// 11 pixels draws it, or wider: a digit, a comma and a space are each at most 7.1 pixels wide in
// DejaVu Sans, Liberation Sans and Arial, and the font's line reaches at most 10.5 pixels above
// the baseline and 3 below it. The picture is the same bytes everywhere, so no font is measured.
constexpr long long character_width = 710;
constexpr long long above_baseline = 1050;
constexpr long long below_baseline = 300;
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
    constexpr long long reach = 525;
    return {centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach};
}

box_t text_box(const dot_label_t& label) {
    auto width = static_cast<long long>(label.text.size()) * character_width;
    long long left = label.side == dot_label_t::anchor::start    ? label.at.x
                     : label.side == dot_label_t::anchor::middle ? label.at.x - width / 2
                                                                 : label.at.x - width;
    return {left, label.at.y - above_baseline, left + width, label.at.y + below_baseline};
}

// Which side of the line through `a` and `b` the point `c` lies on: 1, -1, or 0 on it.
int side_of(point_t a, point_t b, point_t c) {
    long long cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

bool segments_meet(point_t a, point_t b, point_t c, point_t d) {
    int abc = side_of(a, b, c);
    int abd = side_of(a, b, d);
    int cda = side_of(c, d, a);
    int cdb = side_of(c, d, b);
    auto within = [](point_t p, point_t q, point_t r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) &&
               std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
    };
    return (abc != abd && cda != cdb) || (abc == 0 && within(a, b, c)) ||
           (abd == 0 && within(a, b, d)) || (cda == 0 && within(c, d, a)) ||
           (cdb == 0 && within(c, d, b));
}

// Whether the line drawn from `a` to `b` crosses the box, or runs into it.
bool crosses(point_t a, point_t b, const box_t& box) {
    auto inside = [&](point_t p) {
        return box.left <= p.x && p.x <= box.right && box.top <= p.y && p.y <= box.bottom;
    };
    point_t corners[] = {
        {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    bool meets = inside(a) || inside(b);
    for (int k = 0; k < 4 && !meets; ++k) {
        meets = segments_meet(a, b, corners[k], corners[(k + 1) % 4]);
    }
    return meets;
}

// The square of how far the box is from a point: 0 where the point is in it.
long long distance_squared(const box_t& box, point_t p) {
    long long dx = std::max({box.left - p.x, 0LL, p.x - box.right});
    long long dy = std::max({box.top - p.y, 0LL, p.y - box.bottom});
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
                                    const box_t& plot, const std::vector<point_t>& line,
                                    int& left_out) {
    std::vector<box_t> dots;
    dots.reserve(places.size());
    for (point_t place : places) {
        dots.push_back(dot_box(place));
    }
    // Free: within the plot, clear of every dot and other label and of the line drawn, and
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
        bool crossed = line.size() == 2 && crosses(line[0], line[1], box);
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
