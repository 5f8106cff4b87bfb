// The picture's layout, worked out without a file: over 100 generated pictures of every kind of
// spread, each label clear of every other label, of every dot and of the line drawn, nearer its own
// spot than any other dot, within the plot, one for each spot or counted as left out; and pictures
// at the largest values a float takes, which a debug or sanitizer build checks against the exact
// integers' capacity as it works them out; and the widths of texts that the room is made for.
#include "exact_float.h"
#include "exact_integer.h"
#include "picture_geometry.h"
#include "picture_labels.h"
#include "picture_layout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Dots as people type them, drawn from a seed: a cloud denser in the middle, dots spread evenly,
// on a line, piled on a few spots, or a few far from the rest.
std::vector<picture_t::dot_t> generated_dots(std::mt19937& rng, int kind) {
    std::uniform_int_distribution<int> count_of(2, 100);
    std::normal_distribution<float> cloud(0, 1);
    std::uniform_real_distribution<float> even(-1, 1);
    float size = std::ldexp(1.0f, std::uniform_int_distribution<int>(-20, 40)(rng));
    int count = count_of(rng);
    std::vector<picture_t::dot_t> dots;
    for (int i = 0; i < count; ++i) {
        float x = 0;
        float y = 0;
        switch (kind % 5) {
        case 0:
            x = cloud(rng) * size;
            y = cloud(rng) * size / 2;
            break;
        case 1:
            x = even(rng) * size;
            y = even(rng) * size;
            break;
        case 2:
            x = static_cast<float>(i) * size;
            y = kind % 2 == 0 ? 0 : static_cast<float>(i) * size / 3;
            break;
        case 3:
            x = static_cast<float>(i % 4) * size;
            y = static_cast<float>(i % 3) * size;
            break;
        default:
            x = i < 3 ? FLT_MAX / static_cast<float>(i + 2) : even(rng) * size;
            y = even(rng) * size;
            break;
        }
        dots.push_back({x, y, i % 7 == 0});
    }
    return dots;
}

// The box that a label's text takes in DejaVu Sans at 11 pixels, the widest font a browser takes
// for sans-serif: 0.64 em a character at most, the line 0.93 em above the baseline, 0.24 below.
box_t text_box(const dot_label_t& label) {
    auto width = static_cast<long long>(label.text.size()) * 704;
    long long left = label.side == dot_label_t::anchor::start    ? label.at.x
                     : label.side == dot_label_t::anchor::middle ? label.at.x - width / 2
                                                                 : label.at.x - width;
    return {left, label.at.y - 1023, left + width, label.at.y + 264};
}

box_t dot_box(point_t centre) {
    long long reach = dot_radius + dot_outline / 2;
    return {centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach};
}

TEST(picture_layout, labels_are_clear_of_each_other_and_of_every_dot_in_100_pictures) {
    std::mt19937 rng(20261217u);
    for (int k = 0; k < 100 && !HasFailure(); ++k) {
        SCOPED_TRACE("picture " + std::to_string(k));
        picture_t picture;
        picture.work = k % 2 == 0 ? picture_t::kind::pair_finder : picture_t::kind::dot_counter;
        picture.dots = generated_dots(rng, k);
        picture_layout_t layout = layout_of(picture);
        std::set<std::pair<long long, long long>> spots;
        for (point_t place : layout.dots) {
            spots.insert({place.x, place.y});
        }
        EXPECT_EQ(layout.labels.size() + static_cast<std::size_t>(layout.labels_left_out),
                  spots.size());
        for (std::size_t i = 0; i < layout.labels.size(); ++i) {
            box_t box = text_box(layout.labels[i]);
            const box_t& plot = layout.plot;
            EXPECT_TRUE(box.left >= plot.left && box.right <= plot.right && box.top >= plot.top &&
                        box.bottom <= plot.bottom)
                << layout.labels[i].text;
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(box.overlaps(text_box(layout.labels[j])))
                    << layout.labels[i].text << " over " << layout.labels[j].text;
            }
            for (std::size_t d = 0; d < layout.dots.size(); ++d) {
                EXPECT_FALSE(box.overlaps(dot_box(layout.dots[d])))
                    << layout.labels[i].text << " over dot " << d;
            }
            // The line drawn, followed a hundredth of its length at a time, never enters it.
            if (layout.line.size() == 2) {
                point_t a = layout.line[0];
                point_t b = layout.line[1];
                for (long long step = 0; step <= 100; ++step) {
                    point_t on = {a.x + (b.x - a.x) * step / 100, a.y + (b.y - a.y) * step / 100};
                    EXPECT_FALSE(box.left <= on.x && on.x <= box.right && box.top <= on.y &&
                                 on.y <= box.bottom)
                        << layout.labels[i].text << " on the line";
                }
            }
            // Nor does an axis inside the plot, which is drawn darker than the grid.
            long long x = layout.y_axis_at;
            long long y = layout.x_axis_at;
            if (layout.has_y_axis && plot.left < x && x < plot.right) {
                EXPECT_FALSE(box.left <= x && x <= box.right)
                    << layout.labels[i].text << " on x = 0";
            }
            if (layout.has_x_axis && plot.top < y && y < plot.bottom) {
                EXPECT_FALSE(box.top <= y && y <= box.bottom)
                    << layout.labels[i].text << " on y = 0";
            }
            // Its first dot's spot is nearer to it than any other dot, within the 0.4 pixels
            // by which this box, a font's own, may lie inside the room the layout keeps.
            point_t own = layout.dots[std::stoul(layout.labels[i].text)];
            auto away = [&](point_t p) {
                auto dx = static_cast<double>(std::max({box.left - p.x, 0LL, p.x - box.right}));
                auto dy = static_cast<double>(std::max({box.top - p.y, 0LL, p.y - box.bottom}));
                return std::sqrt(dx * dx + dy * dy);
            };
            for (std::size_t d = 0; d < layout.dots.size(); ++d) {
                point_t other = layout.dots[d];
                if (other.x != own.x || other.y != own.y) {
                    EXPECT_LT(away(own), away(other) + 40)
                        << layout.labels[i].text << " nearer dot " << d;
                }
            }
        }
    }
}

// Where two spots want the one place there is room for, the spot with a dot that the answer
// names takes it, though its first dot comes later and is not named itself.
TEST(picture_layout, labels_the_spots_the_answer_names_first) {
    const box_t plot = {0, 0, 4723, 4676};
    const std::vector<point_t> places = {{100, 100}, {1500, 2900}, {1500, 2900}};
    picture_t picture;
    picture.dots = {{0, 0, false}, {0, 0, false}, {0, 0, true}};
    int left_out = 0;
    std::vector<dot_label_t> labels = labels_for(picture, places, plot, {}, left_out);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "1, 2");
    EXPECT_EQ(left_out, 1);
    picture.dots[2].named = false;
    labels = labels_for(picture, places, plot, {}, left_out);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "0");
}

// A label's first place, above and to the right of its dot, is not free where the line drawn
// crosses it, nor where another dot is nearer to it than its own: it takes the next, to the left.
// No place is free where another dot's circle covers any of it.
TEST(picture_layout, keeps_labels_off_the_line_and_beside_their_own_dots) {
    const box_t plot = {0, 0, 4723, 4676};
    struct row_t {
        const char* name;
        std::vector<point_t> places;
        std::vector<segment_t> lines;
        point_t at;
    };
    const row_t rows[] = {
        {"free", {{2000, 2000}}, {}, {2700, 1300}},
        {"crossed_by_the_line", {{2000, 2000}}, {{{2500, 0}, {4000, 1000}}}, {1300, 1300}},
        {"a_line_that_passes_by", {{2000, 2000}}, {{{3600, 0}, {4700, 1000}}}, {2700, 1300}},
        {"a_line_that_ends_above_it", {{2000, 2000}}, {{{3000, -1000}, {3100, 200}}}, {2700, 1300}},
        {"nearer_another_dot", {{2000, 2000}, {4000, 900}}, {}, {1300, 1300}},
        {"crossed_by_the_y_axis", {{2000, 2000}}, {{{3000, 0}, {3000, 4676}}}, {1300, 1300}},
        {"crossed_by_the_x_axis", {{2000, 2000}}, {{{0, 1000}, {4723, 1000}}}, {2700, 3450}},
        // Every place beside it taken, by the line on the left and the other dot on the right;
        // straight above, that dot's circle covers the label's corner, though its centre lies
        // farther from the label than the label's own dot.
        {"a_corner_covered_straight_above",
         {{2000, 2000}, {2805, 1850}},
         {{{1000, 0}, {1000, 4676}}},
         {2000, 3650}},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.name);
        picture_t picture;
        picture.dots.assign(row.places.size(), {0, 0, false});
        int left_out = 0;
        std::vector<dot_label_t> labels =
            labels_for(picture, row.places, plot, row.lines, left_out);
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels[0].text, "0");
        EXPECT_EQ(labels[0].at.x, row.at.x);
        EXPECT_EQ(labels[0].at.y, row.at.y);
    }
}

// The largest values the picture's arithmetic meets: the largest floats of either sign, at the
// corners of the plane and beside the smallest, and the smallest apart: each picture is worked out
// whole, which in a checked build also holds every exact integer within its capacity.
TEST(picture_layout, works_out_the_largest_and_smallest_floats) {
    const float smallest = std::numeric_limits<float>::denorm_min();
    const std::vector<std::vector<picture_t::dot_t>> extremes = {
        {{FLT_MAX, FLT_MAX, true}, {-FLT_MAX, -FLT_MAX, true}},
        {{-FLT_MAX, FLT_MAX, false}, {FLT_MAX, -FLT_MAX, true}, {smallest, smallest, true}},
        {{smallest, -smallest, true}, {-smallest, smallest, false}},
        {{FLT_MAX, FLT_MAX, false}},
        {{FLT_MAX, FLT_MAX - 1e32f, true}, {FLT_MAX, FLT_MAX, true}},
    };
    for (const auto& dots : extremes) {
        picture_t picture;
        picture.work = picture_t::kind::pair_finder;
        picture.dots = dots;
        picture_layout_t layout = layout_of(picture);
        ASSERT_EQ(layout.dots.size(), dots.size());
        for (point_t place : layout.dots) {
            EXPECT_TRUE(place.x > layout.plot.left && place.x < layout.plot.right &&
                        place.y > layout.plot.top && place.y < layout.plot.bottom);
        }
    }
}

// A text's width is the advance of its characters in the widest of the fonts, rounded up to a
// hundredth of a pixel; a character beyond ASCII a whole em, whatever bytes it takes.
TEST(text_width, adds_the_widest_advance_of_each_character) {
    struct row_t {
        const char* text;
        font_t font;
        long long width;
    };
    const row_t rows[] = {
        {"", caption_font, 0},      {"0", tick_font, 768},      {"W", answer_font, 1658},
        {"W", caption_font, 1287},  {"1, 2", label_font, 2112}, {"\xc3\xa9", caption_font, 1300},
        {"\t", caption_font, 1300},
    };
    for (const row_t& row : rows) {
        EXPECT_EQ(text_width(row.text, row.font), row.width) << row.text;
    }
}

#if defined(DOTS_CHECKED)
// The capacity's last digit is room enough; one past it, a checked build stops rather than write
// past the digits.
TEST(exact_integer_capacity, holds_its_last_digit) {
    int bits = 32 * (exact_integer_t::capacity - 1);
    EXPECT_EQ(exact_integer_t(1).shifted_left(bits - 1).bit_length(), bits);
}

TEST(exact_integer_capacity, breached_stops_a_checked_build) {
    EXPECT_DEATH(exact_integer_t(1).shifted_left(32 * exact_integer_t::capacity), "capacity");
    EXPECT_DEATH(exact_integer_t(1)
                     .shifted_left(32 * exact_integer_t::capacity - 33)
                     .times(10)
                     .times_power_of_ten(20),
                 "capacity");
}
#endif

} // namespace
