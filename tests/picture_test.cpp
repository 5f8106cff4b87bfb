// Pictures: `dots --plot FILE` holds the dialogue of `dots`, byte for byte, and writes into FILE a
// picture of what the work used and answered, the same bytes on every platform. Each row is a
// dialogue; each check reads its picture as a script reads it and holds it to one property: the
// dots as read, one scale that puts each circle at its dot, the smallest round step, a frame
// fitted to the data, the ticks' notation, work 1's line and shading, work 2's pair, the labels
// clear of each other and of the dots, and the whole caption.
#include "dialogue_text.h"
#include "dots_process.h"
#include "picture_file.h"
#include "scratch_folder.h"
#include "svg_reading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

struct dot {
    float x;
    float y;
};

struct picture_row {
    const char* name;
    std::string input;
    std::vector<dot> dots;
    std::string answer;
    // The class of the dots the answer names, and their indices.
    std::string named_class;
    std::vector<int> named;
    // After failed input, why, as standard error tells it.
    std::string failure = "";
    // Where the row is about the ticks, their labels as the picture must write them.
    std::vector<std::string> x_labels = {};
    std::vector<std::string> y_labels = {};
    // And the offset each axis says once, where it says one.
    std::string x_offset = "";
    std::string y_offset = "";
};

// Work 1 on 150 dots, cut to 100: (i - 50, 37 - i / 2).
std::string hundred_input() {
    std::string typed = "1\n150\n";
    for (int i = 0; i < 150; ++i) {
        typed += std::to_string(i - 50) + " " + std::to_string(37 - i / 2) + "\n";
    }
    return typed + "0\n";
}
std::vector<dot> hundred_dots() {
    std::vector<dot> dots;
    for (int i = 0; i < 100; ++i) {
        dots.push_back({static_cast<float>(i - 50), static_cast<float>(37 - i / 2)});
    }
    return dots;
}

// 100 dots as people type them, a cloud denser in the middle, for work 2.
std::vector<dot> cloud_dots() {
    std::mt19937 rng(1217);
    std::normal_distribution<float> spread(0, 40);
    std::vector<dot> dots;
    for (int i = 0; i < 100; ++i) {
        dots.push_back({std::round(spread(rng) * 3), std::round(spread(rng) * 2)});
    }
    return dots;
}

// Dots spread far wider than high, far higher than wide, and along the line x = y.
std::vector<dot> wide_dots() {
    std::vector<dot> dots;
    for (int i = 0; i <= 20; ++i) {
        dots.push_back({static_cast<float>(80 * i - 800), static_cast<float>(i % 7 * 20 - 60)});
    }
    return dots;
}
std::vector<dot> tall_dots() {
    std::vector<dot> dots;
    for (int i = 0; i < 40; ++i) {
        dots.push_back({static_cast<float>(i % 11), static_cast<float>(15 * i)});
    }
    return dots;
}
std::vector<dot> diagonal_dots() {
    std::vector<dot> dots;
    for (int i = 0; i < 100; ++i) {
        dots.push_back({static_cast<float>(i), static_cast<float>(i)});
    }
    return dots;
}

// Work 1 or 2 typed on dots whose coordinates are whole numbers.
std::string input_of(int work, const std::vector<dot>& dots) {
    std::string typed = std::to_string(work) + "\n" + std::to_string(dots.size()) + "\n";
    for (const dot& d : dots) {
        typed += std::to_string(static_cast<int>(d.x)) + " " +
                 std::to_string(static_cast<int>(d.y)) + "\n";
    }
    return typed + "0\n";
}

// Work 2's pair of such dots, worked out here, since their squares are exact, and its answer.
std::vector<int> farthest_pair(const std::vector<dot>& dots) {
    std::vector<int> pair = {0, 1};
    double best = -1;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        for (std::size_t j = i + 1; j < dots.size(); ++j) {
            double dx = dots[i].x - dots[j].x;
            double dy = dots[i].y - dots[j].y;
            if (dx * dx + dy * dy > best) {
                best = dx * dx + dy * dy;
                pair = {static_cast<int>(i), static_cast<int>(j)};
            }
        }
    }
    return pair;
}
std::string pair_answer(const std::vector<dot>& dots) {
    std::vector<int> pair = farthest_pair(dots);
    return "The pair is " + std::to_string(pair[0]) + " and " + std::to_string(pair[1]) +
           " points.";
}

// Work 1's dots above the line y = -x, and its answer.
std::vector<int> counted(const std::vector<dot>& dots) {
    std::vector<int> above;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (dots[i].x + dots[i].y > 0) {
            above.push_back(static_cast<int>(i));
        }
    }
    return above;
}
std::string count_answer(const std::vector<dot>& dots) {
    return std::to_string(counted(dots).size()) + " dot(s) found.";
}

const picture_row rows[] = {
    {"work_1",
     "1\n3\n1 2\n-5 1\n3 -1\n0\n",
     {{1, 2}, {-5, 1}, {3, -1}},
     "2 dot(s) found.",
     "counted",
     {0, 2},
     "",
     {"-5", "-4", "-3", "-2", "-1", "0", "1", "2", "3"},
     {"-1", "0", "1", "2"}},
    // A side of exactly ten steps, the most it may take, takes them: the coarser step has room
    // for 3 only, 5 to 20, fewer than the 4 the longer side would take.
    {"a_side_of_exactly_ten_steps",
     "1\n2\n2.82 0\n21.18 1\n0\n",
     {{2.82f, 0}, {21.18f, 1}},
     "2 dot(s) found.",
     "counted",
     {0, 1},
     "",
     {"2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22"},
     {"-2", "0", "2"}},
    {"work_2",
     "2\n3\n0 0\n3 4\n-1 -1\n0\n",
     {{0, 0}, {3, 4}, {-1, -1}},
     "The pair is 1 and 2 points.",
     "chosen",
     {1, 2}},
    {"one_dot", "1\n1\n0.5 -0.25\n0\n", {{0.5f, -0.25f}}, "1 dot(s) found.", "counted", {0}},
    {"all_on_one_spot",
     "2\n3\n7 7\n7 7\n7 7\n0\n",
     {{7, 7}, {7, 7}, {7, 7}},
     "The pair is 0 and 1 points.",
     "chosen",
     {0, 1}},
    {"on_a_vertical_line",
     "1\n3\n5 1\n5 -2\n5 9\n0\n",
     {{5, 1}, {5, -2}, {5, 9}},
     "3 dot(s) found.",
     "counted",
     {0, 1, 2}},
    {"on_a_horizontal_line",
     "2\n3\n1 3\n-4 3\n8 3\n0\n",
     {{1, 3}, {-4, 3}, {8, 3}},
     "The pair is 1 and 2 points.",
     "chosen",
     {1, 2}},
    {"huge_and_tiny",
     "2\n2\n3e38 3e38\n1e-30 -1e-30\n0\n",
     {{3e38f, 3e38f}, {1e-30f, -1e-30f}},
     "The pair is 0 and 1 points.",
     "chosen",
     {0, 1}},
    {"subnormals_only",
     "1\n3\n1e-45 2e-45\n-3e-45 1e-45\n5e-45 -4e-45\n0\n",
     {{1e-45f, 2e-45f}, {-3e-45f, 1e-45f}, {5e-45f, -4e-45f}},
     "2 dot(s) found.",
     "counted",
     {0, 2}},
    // Near the smallest normal floats, and below them, 2.4 pixels apart at the least.
    {"near_the_smallest_normal_floats",
     "2\n3\n2e-41 5e-43\n-3e-39 2e-41\n5e-43 -3e-39\n0\n",
     {{2e-41f, 5e-43f}, {-3e-39f, 2e-41f}, {5e-43f, -3e-39f}},
     "The pair is 1 and 2 points.",
     "chosen",
     {1, 2}},
    // Dots a few thousand apart on a line far out: a frame no finer than the floats there.
    {"on_a_line_far_from_0",
     "2\n2\n-3e38 -3e3\n-3e38 -38\n0\n",
     {{-3e38f, -3000}, {-3e38f, -38}},
     "The pair is 0 and 1 points.",
     "chosen",
     {0, 1}},
    // Ticks whose numbers would take more than 9 characters, 1.6777225e+07: each is written as
    // its difference from the tick of the fewest digits, which is said once, on the x axis
    // under its numbers and on the y axis above the plot.
    {"ticks_less_an_offset_across",
     "2\n3\n16777216 1\n16777220 3\n16777230 -2\n0\n",
     {{16777216, 1}, {16777220, 3}, {16777230, -2}},
     "The pair is 0 and 2 points.",
     "chosen",
     {0, 2},
     "",
     {"-4", "-2", "0", "2", "4", "6", "8", "10"},
     {"-2", "0", "2"},
     "+1.677722e+07"},
    // Numbers of 9 characters are written as they are.
    {"ticks_of_nine_characters",
     "2\n2\n1234567 0\n1234569.75 1\n0\n",
     {{1234567, 0}, {1234569.75f, 1}},
     "The pair is 0 and 1 points.",
     "chosen",
     {0, 1},
     "",
     {"1234567", "1234567.5", "1234568", "1234568.5", "1234569", "1234569.5"},
     {"0", "0.5", "1"}},
    {"ticks_less_an_offset_up",
     "2\n3\n1 -3.0000001e38\n3 -3.0000003e38\n-2 -3e38\n0\n",
     {{1, -3.0000001e38f}, {3, -3.0000003e38f}, {-2, -3e38f}},
     "The pair is 0 and 1 points.",
     "chosen",
     {0, 1},
     "",
     {"-5e+31", "0", "5e+31"},
     {"-1e+32", "-8e+31", "-6e+31", "-4e+31", "-2e+31", "0", "2e+31", "4e+31", "6e+31", "8e+31"},
     "",
     "-3e+38"},
    // Dots at other coordinates that the scale puts on one spot: 3e38 beside -2 and 0.5.
    {"on_one_spot_at_the_scale",
     "2\n3\n3e38 1\n-2 5\n0.5 -3\n0\n",
     {{3e38f, 1}, {-2, 5}, {0.5f, -3}},
     "The pair is 0 and 1 points.",
     "chosen",
     {0, 1}},
    // 16777217 reads as 16777216 and 0.1 as the float nearest it, which the picture shows.
    {"floats_as_read",
     "2\n2\n16777217 0.1\n-0.1 1e-7\n0\n",
     {{16777216, 0.1f}, {-0.1f, 1e-7f}},
     "The pair is 0 and 1 points.",
     "chosen",
     {0, 1}},
    // The dots in the middle of their frame, which ends between ticks: -20 to 20 by 10 for dots
    // from -18.6 to 19.9, an empty band alike on either side.
    {"dots_in_the_middle_of_the_frame",
     "1\n2\n-18.6 0\n19.9 2\n0\n",
     {{-18.6f, 0}, {19.9f, 2}},
     "1 dot(s) found.",
     "counted",
     {1},
     "",
     {"-20", "-10", "0", "10", "20"},
     {"-5", "0", "5"}},
    // The line y = -x through the frame's first corner, the top left one.
    {"line_through_a_corner",
     "1\n2\n-1.5 1.5\n3 -1\n0\n",
     {{-1.5f, 1.5f}, {3, -1}},
     "1 dot(s) found.",
     "counted",
     {1}},
    // The axes on the frame's edges, where the frame begins at 0 across and up: 1 to 21 and a
    // twentieth of 20 beyond.
    {"axes_on_the_frame_s_edges",
     "2\n2\n1 1\n21 21\n0\n",
     {{1, 1}, {21, 21}},
     "The pair is 0 and 1 points.",
     "chosen",
     {0, 1},
     "",
     {"0", "5", "10", "15", "20"},
     {"0", "5", "10", "15", "20"}},
    // Dots close together at the scale, where one label finds no room.
    {"one_label_left_out",
     "2\n8\n3 6\n2 3\n4 3\n2 2\n1 6\n1 5\n6 1\n60 60\n0\n",
     {{3, 6}, {2, 3}, {4, 3}, {2, 2}, {1, 6}, {1, 5}, {6, 1}, {60, 60}},
     "The pair is 3 and 7 points.",
     "chosen",
     {3, 7}},
    {"nothing_counted",
     "1\n2\n-1 -1\n-2 -3\n0\n",
     {{-1, -1}, {-2, -3}},
     "Dots not found.",
     "counted",
     {}},
    // Ticks are written in fixed notation up to ten million, and from there every tick of the
    // frame in scientific notation; likewise down to a ten-thousandth.
    {"ticks_fixed_below_ten_million",
     "1\n2\n0 0\n4000000 1000000\n0\n",
     {{0, 0}, {4000000, 1000000}},
     "1 dot(s) found.",
     "counted",
     {1},
     "",
     {"0", "1000000", "2000000", "3000000", "4000000"},
     {"0", "500000", "1000000"}},
    {"ticks_scientific_from_ten_million",
     "1\n2\n0 0\n10000000 1000000\n0\n",
     {{0, 0}, {10000000, 1000000}},
     "1 dot(s) found.",
     "counted",
     {1},
     "",
     {"0", "2e+06", "4e+06", "6e+06", "8e+06", "1e+07"},
     // The axis up reaches no ten million: its own ticks are written plainly.
     {"-1000000", "0", "1000000", "2000000"}},
    {"ticks_fixed_down_to_a_ten_thousandth",
     "1\n2\n0 0\n0.00045 0.00045\n0\n",
     {{0, 0}, {0.00045f, 0.00045f}},
     "1 dot(s) found.",
     "counted",
     {1},
     "",
     {"0", "0.0001", "0.0002", "0.0003", "0.0004"},
     {"0", "0.0001", "0.0002", "0.0003", "0.0004"}},
    {"ticks_scientific_further_down",
     "1\n2\n0 0\n0.000035 0.000035\n0\n",
     {{0, 0}, {0.000035f, 0.000035f}},
     "1 dot(s) found.",
     "counted",
     {1},
     "",
     {"0", "5e-06", "1e-05", "1.5e-05", "2e-05", "2.5e-05", "3e-05", "3.5e-05"},
     {"0", "5e-06", "1e-05", "1.5e-05", "2e-05", "2.5e-05", "3e-05", "3.5e-05"}},
    {"hundred_dots_after_a_count_of_150", hundred_input(), hundred_dots(),
     count_answer(hundred_dots()), "counted", counted(hundred_dots())},
    {"cloud_of_100", input_of(2, cloud_dots()), cloud_dots(), pair_answer(cloud_dots()), "chosen",
     farthest_pair(cloud_dots())},
    // A frame that fits its dots on each axis, at a step of its own where a side is flat.
    {"on_the_line_x_is_y",
     input_of(2, diagonal_dots()),
     diagonal_dots(),
     pair_answer(diagonal_dots()),
     "chosen",
     farthest_pair(diagonal_dots()),
     "",
     {"0", "20", "40", "60", "80", "100"},
     {"0", "20", "40", "60", "80", "100"}},
    {"far_wider_than_high",
     input_of(1, wide_dots()),
     wide_dots(),
     count_answer(wide_dots()),
     "counted",
     counted(wide_dots()),
     "",
     {"-800", "-600", "-400", "-200", "0", "200", "400", "600", "800"},
     {"-200", "0", "200"}},
    {"far_higher_than_wide",
     input_of(2, tall_dots()),
     tall_dots(),
     pair_answer(tall_dots()),
     "chosen",
     farthest_pair(tall_dots()),
     "",
     {"-100", "0", "100"},
     {"0", "100", "200", "300", "400", "500", "600"}},
    // The coarsest step that the longer side takes 4 times or more: 5, where 2 would take 10.
    {"the_coarsest_step_of_four_or_more",
     "1\n2\n20.46 0.04\n39.87 0.03\n0\n",
     {{20.46f, 0.04f}, {39.87f, 0.03f}},
     "2 dot(s) found.",
     "counted",
     {0, 1},
     "",
     {"20", "25", "30", "35", "40"},
     {"-2", "0", "2"}},
    // The shorter side takes the longer one's step, though a coarser one of its own would do:
    // 10, with 2 steps.
    {"the_longer_side_s_step",
     "1\n2\n0 0\n20 19.9\n0\n",
     {{0, 0}, {20, 19.9f}},
     "1 dot(s) found.",
     "counted",
     {1},
     "",
     {"0", "5", "10", "15", "20"},
     {"0", "5", "10", "15", "20"}},
    {"ten_on_one_spot",
     input_of(2, std::vector<dot>(10, {5, 5})),
     std::vector<dot>(10, {5, 5}),
     "The pair is 0 and 1 points.",
     "chosen",
     {0, 1}},
    {"count_0", "1\n0\n0\n", {}, "Dots not found.", "counted", {}},
    {"wrong_number", "7\n8\n9\n0\n", {}, "Wrong number!", "", {}},
    // The dots as the work used them: the letter and everything after it read as 0.
    {"input_that_fails_midway",
     "1\n3\n1 2\n-5 x 4\n",
     {{1, 2}, {-5, 0}, {0, 0}},
     "1 dot(s) found.",
     "counted",
     {0},
     "not a number: \"x\""},
    // What was typed stands in the caption as it was typed, escaped for XML.
    {"failed_entry_of_xml_s_own_characters",
     "1\n2\n1 2\n3 <&\">\n",
     {{1, 2}, {3, 0}},
     "2 dot(s) found.",
     "counted",
     {0, 1},
     "not a number: \"<&\\\">\""},
};

void PrintTo(const picture_row& row, std::ostream* os) {
    *os << row.name;
}

std::string row_name(const testing::TestParamInfo<picture_row>& info) {
    return info.param.name;
}

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

dots_run run_with(const std::string& input, std::vector<std::string> arguments,
                  bool native = false) {
    dots_options options;
    options.arguments = std::move(arguments);
    options.native = native;
    return run_dots(input, options);
}

// The picture that the native program draws for a row, drawn once for all the checks of a test
// program.
struct drawn {
    std::string svg;
    picture_read read;
};

const drawn& drawing_of(const picture_row& row) {
    static std::map<std::string, drawn> drawings;
    auto found = drawings.find(row.name);
    if (found == drawings.end()) {
        scratch_folder folder;
        std::string path = folder.file("dots.svg");
        run_with(row.input, {"--plot", path}, true);
        std::string svg = contents(path);
        found = drawings.emplace(row.name, drawn{svg, read_picture(svg)}).first;
    }
    return found->second;
}

bool same_float(float read, float expected) {
    return std::memcmp(&read, &expected, sizeof read) == 0;
}

// An axis's step between ticks.
double step_of(const std::vector<svg_tick>& ticks) {
    return (ticks.back().value - ticks[0].value) / static_cast<double>(ticks.size() - 1);
}
bool across_sets_the_scale(const picture_read& picture) {
    return picture.right - picture.left == 480;
}

// The plane as the ticks tell it: the pixels a unit takes, from the first and last ticks of the
// side that is 480 pixels long, across where both are, and where a value lies from each axis's
// first tick. Every position is rounded to a hundredth of a pixel, so one worked out `distance`
// from a first tick may be off by its own rounding and the two ticks' carried along: `off`.
struct plane_read {
    double scale;
    svg_tick across;
    svg_tick up;
    double reach;

    double x_at(double x) const {
        return across.at + scale * (x - across.value);
    }
    double y_at(double y) const {
        return up.at - scale * (y - up.value);
    }
    double off(double distance) const {
        return 0.0101 + 0.0101 * std::fabs(distance) / reach;
    }
};

plane_read plane_of(const picture_read& picture) {
    const std::vector<svg_tick>& ticks =
        across_sets_the_scale(picture) ? picture.across : picture.up;
    double reach = ticks.back().value - ticks[0].value;
    return {std::fabs(ticks.back().at - ticks[0].at) / reach, picture.across[0], picture.up[0],
            reach};
}

// The largest magnitude of a row's coordinates.
float largest_coordinate(const std::vector<dot>& dots) {
    float largest = 0;
    for (const dot& d : dots) {
        largest = std::max({largest, std::fabs(d.x), std::fabs(d.y)});
    }
    return largest;
}

// A row's dots along one axis: the lowest and highest coordinate.
std::pair<long double, long double> span_of(const std::vector<dot>& dots, bool across) {
    long double low = across ? dots[0].x : dots[0].y;
    long double high = low;
    for (const dot& d : dots) {
        low = std::min<long double>(low, across ? d.x : d.y);
        high = std::max<long double>(high, across ? d.x : d.y);
    }
    return {low, high};
}

class drawn_picture : public testing::TestWithParam<picture_row> {
  protected:
    const picture_row& row = GetParam();
    const drawn& drawing = drawing_of(row);
    const picture_read& picture = drawing.read;
};

TEST_P(drawn_picture, is_xml_of_at_most_40_kib) {
    EXPECT_LE(drawing.svg.size(), 40u * 1024);
    ASSERT_TRUE(text::starts_with(drawing.svg, "<svg ") && text::ends_with(drawing.svg, "</svg>\n"))
        << drawing.svg;
    if (std::system("xmllint --version >/dev/null 2>&1") == 0) {
        scratch_folder folder;
        std::string path = folder.file("dots.svg");
        std::ofstream(path, std::ios::binary) << drawing.svg;
        EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
    }
    EXPECT_EQ(picture.root["role"], "img");
}

// Opened on its own, the picture shrinks to a narrow window, and keeps its size for an editor.
TEST_P(drawn_picture, fits_a_narrow_window) {
    EXPECT_EQ(picture.root["style"], "max-width: 100%; height: auto");
    EXPECT_EQ(picture.root["viewBox"],
              "0 0 " + picture.root["width"] + " " + picture.root["height"]);
    EXPECT_GT(picture.width, 0);
    // Everything drawn lies on the picture: the frame, and the x axis's numbers centred under
    // their ticks, at 7 pixels a character.
    EXPECT_TRUE(picture.left >= 0 && picture.right <= picture.width &&
                picture.bottom <= picture.height);
    for (const svg_tick& tick : picture.across) {
        double half = 3.5 * static_cast<double>(tick.label.size());
        EXPECT_TRUE(tick.at - half >= 0 && tick.at + half <= picture.width) << tick.label;
    }
    // An axis's offset clear of the numbers and the caption, its line reaching 11.2 pixels
    // above its baseline and 2.9 below (at 12 pixels, 0.93 and 0.24 of an em), the y axis's
    // numbers 7 either side of theirs: the y axis's above the plot and on the picture, the x
    // axis's a line under its numbers, whose baseline is 18 pixels under the plot, and above
    // the caption's first line, which reaches 14 pixels above its own.
    if (!picture.y_offset.empty()) {
        EXPECT_GE(picture.y_offset_y - 11.2, 0);
        EXPECT_LE(picture.y_offset_y + 2.9, picture.top - 7);
    }
    if (!picture.x_offset.empty()) {
        EXPECT_GE(picture.x_offset_y - 11.2, picture.bottom + 18 + 2.9);
        ASSERT_FALSE(picture.caption.empty());
        EXPECT_LE(picture.x_offset_y + 2.9, picture.caption_baseline - 14);
    }
}

TEST_P(drawn_picture, shows_each_dot_as_read) {
    ASSERT_EQ(picture.circles.size(), row.dots.size());
    for (std::size_t k = 0; k < row.dots.size(); ++k) {
        const svg_element& circle = picture.circles[k];
        SCOPED_TRACE("dot " + std::to_string(k));
        EXPECT_EQ(circle["data-index"], std::to_string(k));
        float x = std::strtof(circle["data-x"].c_str(), nullptr);
        float y = std::strtof(circle["data-y"].c_str(), nullptr);
        EXPECT_TRUE(same_float(x, row.dots[k].x)) << circle["data-x"];
        EXPECT_TRUE(same_float(y, row.dots[k].y)) << circle["data-y"];
        bool named = std::count(row.named.begin(), row.named.end(), static_cast<int>(k)) > 0;
        EXPECT_EQ(circle.has_class(row.named_class), named) << circle["class"];
        EXPECT_EQ(picture.circle_titles.at(k), "dot " + std::to_string(k) + ": X = " +
                                                   circle["data-x"] + ", Y = " + circle["data-y"]);
    }
}

// One scale across and up, set by the side the dots spread farther along, 480 pixels long,
// that puts each tick and each circle's centre where its value is, the ticks on the frame or
// within it, and the dots within it.
TEST_P(drawn_picture, puts_each_dot_at_its_place_on_one_scale) {
    ASSERT_GE(picture.across.size(), 2u);
    ASSERT_GE(picture.up.size(), 2u);
    plane_read plane = plane_of(picture);
    EXPECT_GT(plane.scale, 0);
    EXPECT_TRUE(across_sets_the_scale(picture) || picture.bottom - picture.top == 480);
    if (!row.dots.empty()) {
        auto [low_x, high_x] = span_of(row.dots, true);
        auto [low_y, high_y] = span_of(row.dots, false);
        // Where the spans differ in more than their last digits here.
        long double wide = high_x - low_x;
        long double high = high_y - low_y;
        if (std::fabs(wide - high) > std::max(wide, high) * 1e-9) {
            EXPECT_EQ(across_sets_the_scale(picture), wide > high);
        }
    }
    for (const svg_tick& tick : picture.across) {
        double distance = tick.value - plane.across.value;
        EXPECT_NEAR(tick.at, plane.x_at(tick.value), plane.off(distance)) << tick.label;
        EXPECT_TRUE(tick.at >= picture.left && tick.at <= picture.right) << tick.label;
    }
    for (const svg_tick& tick : picture.up) {
        double distance = tick.value - plane.up.value;
        EXPECT_NEAR(tick.at, plane.y_at(tick.value), plane.off(distance)) << tick.label;
        EXPECT_TRUE(tick.at >= picture.top && tick.at <= picture.bottom) << tick.label;
    }
    for (std::size_t k = 0; k < picture.circles.size(); ++k) {
        double cx = number_in(picture.circles[k]["cx"]);
        double cy = number_in(picture.circles[k]["cy"]);
        double x = row.dots[k].x;
        double y = row.dots[k].y;
        EXPECT_NEAR(cx, plane.x_at(x), plane.off(x - plane.across.value)) << "dot " << k;
        EXPECT_NEAR(cy, plane.y_at(y), plane.off(y - plane.up.value)) << "dot " << k;
        EXPECT_TRUE(cx > picture.left && cx < picture.right && cy > picture.top &&
                    cy < picture.bottom)
            << "dot " << k << " at " << cx << ", " << cy;
    }
}

// Each axis's step is its own round one, 1, 2 or 5 times a power of ten, no finer than 2^-24 of
// the largest coordinate, where floats lie farther apart; the shorter side takes the longer's
// step where that frames its dots closely enough (below).
TEST_P(drawn_picture, takes_a_round_step_on_each_axis) {
    float largest = largest_coordinate(row.dots);
    for (const std::vector<svg_tick>* ticks : {&picture.across, &picture.up}) {
        double step = step_of(*ticks);
        double leading = step / std::pow(10.0, std::floor(std::log10(step)));
        EXPECT_TRUE(std::fabs(leading - 1) < 1e-9 || std::fabs(leading - 2) < 1e-9 ||
                    std::fabs(leading - 5) < 1e-9 || std::fabs(leading - 10) < 1e-9)
            << step;
        EXPECT_GE(std::ldexp(step, 24), largest * (1 - 1e-9)) << step;
    }
    if (row.dots.empty()) {
        EXPECT_EQ(step_of(picture.across), 0.5);
        EXPECT_EQ(step_of(picture.up), 0.5);
    }
}

// Each side spans its dots, or what it must hold, where it is flat (a quarter of the longer side,
// 120 pixels) or where the dots all lie on one spot (as much as its largest coordinate, so that
// the ticks read where it lies), and beyond that at either end a margin of a twentieth of the
// longer side's span, 480 / 22 pixels, the same on both ends: so the dots lie in the middle,
// between empty bands alike. Where floats lie far apart, or the numbers need more room, a side
// may be longer still. Each has from 1 to 10 steps.
TEST_P(drawn_picture, fits_the_frame_to_the_data) {
    if (row.dots.empty()) {
        EXPECT_EQ(picture.across.size(), 5u);
        EXPECT_EQ(picture.up.size(), 5u);
        EXPECT_EQ(picture.across[0].at, picture.left);
        EXPECT_EQ(picture.up[0].at, picture.bottom);
        return;
    }
    plane_read plane = plane_of(picture);
    bool one_spot = true;
    for (const dot& d : row.dots) {
        one_spot = one_spot && d.x == row.dots[0].x && d.y == row.dots[0].y;
    }
    float largest = largest_coordinate(row.dots);
    const double margin = 480.0 / 22;
    for (bool across : {true, false}) {
        SCOPED_TRACE(across ? "across" : "up");
        const std::vector<svg_tick>& ticks = across ? picture.across : picture.up;
        bool longer = across == across_sets_the_scale(picture);
        EXPECT_LE(ticks.size() - 1, 10u);
        EXPECT_GE(ticks.size() - 1, 1u);
        auto [low, high] = span_of(row.dots, across);
        // In pixels: where its dots lie, from the frame's end before them to the end after.
        double from = across ? plane.x_at(low) : plane.y_at(low);
        double to = across ? plane.x_at(high) : plane.y_at(high);
        double before = across ? from - picture.left : picture.bottom - from;
        double after = across ? picture.right - to : to - picture.top;
        double held = std::max<double>(std::fabs(to - from), longer ? 0 : 120);
        held = one_spot ? std::max<double>(held, largest * plane.scale) : held;
        double length = across ? picture.right - picture.left : picture.bottom - picture.top;
        EXPECT_NEAR(before, after, 0.05) << low << " to " << high;
        EXPECT_GE(std::min(before, after), margin - 0.05) << low << " to " << high;
        EXPECT_GE(length, held + 2 * margin - 0.05) << low << " to " << high;
        std::size_t longest = 0;
        for (const svg_tick& tick : ticks) {
            longest = std::max(longest, tick.label.size());
        }
        bool floats_apart = std::ldexp(static_cast<double>(largest), -24) * 10 * plane.scale > held;
        if (!floats_apart && (longest <= 9 || !across)) {
            EXPECT_LE(length, held + 2 * margin + 0.05) << low << " to " << high;
        }
    }
}

// Every tick of an axis is written in one notation of the axis's own: scientific where a number
// it writes is ten million or more in size, or smaller than a ten-thousandth; none longer than 9
// characters, each less the axis's offset where it has one; and the rows about ticks name each
// label and offset.
TEST_P(drawn_picture, writes_each_axis_in_one_notation) {
    for (const std::vector<svg_tick>* axis : {&picture.across, &picture.up}) {
        SCOPED_TRACE(axis == &picture.across ? "across" : "up");
        bool scientific_needed = false;
        bool any_scientific = false;
        bool any_fixed = false;
        for (const svg_tick& tick : *axis) {
            EXPECT_LE(tick.label.size(), 9u) << tick.label;
            double size = std::fabs(tick.shown);
            scientific_needed = scientific_needed || (size != 0 && (size >= 1e7 || size < 1e-4));
            bool scientific = tick.label.find('e') != std::string::npos;
            any_scientific = any_scientific || scientific;
            any_fixed = any_fixed || (!scientific && tick.label != "0");
        }
        EXPECT_FALSE(any_scientific && any_fixed);
        EXPECT_EQ(any_scientific, scientific_needed);
    }
    auto labels = [](const std::vector<svg_tick>& ticks) {
        std::vector<std::string> texts;
        for (const svg_tick& tick : ticks) {
            texts.push_back(tick.label);
        }
        return texts;
    };
    if (!row.x_labels.empty()) {
        EXPECT_EQ(labels(picture.across), row.x_labels);
        EXPECT_EQ(labels(picture.up), row.y_labels);
        EXPECT_EQ(picture.x_offset, row.x_offset);
        EXPECT_EQ(picture.y_offset, row.y_offset);
    }
}

// Work 1's line y = -x from edge to edge of the frame where it crosses it, and the part of the
// frame above it shaded: the polygon's corners are the frame's corners on or above the line and
// where the line crosses the frame's edges, each once.
TEST_P(drawn_picture, draws_the_line_y_is_minus_x_and_shades_above_it) {
    if (row.named_class != "counted" || row.dots.empty()) {
        return;
    }
    plane_read plane = plane_of(picture);
    double origin_x = plane.x_at(0);
    double origin_y = plane.y_at(0);
    // Where 0 lies, worked out from the ticks, as far off as that may be.
    double off = plane.off(std::max(std::fabs(plane.across.value), std::fabs(plane.up.value)));
    // In the picture, y = -x is y - origin_y = x - origin_x, and above it y is less.
    auto height = [&](double x, double y) { return (x - origin_x) - (y - origin_y); };
    std::vector<std::pair<double, double>> expected;
    auto add = [&](double x, double y) {
        for (const auto& [x0, y0] : expected) {
            if (std::fabs(x - x0) < 0.01 && std::fabs(y - y0) < 0.01) {
                return;
            }
        }
        expected.emplace_back(std::round(x * 100) / 100, std::round(y * 100) / 100);
    };
    std::vector<std::pair<double, double>> crossings;
    for (double x : {picture.left, picture.right}) {
        double y = origin_y + (x - origin_x);
        if (y >= picture.top - off && y <= picture.bottom + off) {
            crossings.emplace_back(x, y);
        }
    }
    for (double y : {picture.top, picture.bottom}) {
        double x = origin_x + (y - origin_y);
        if (x >= picture.left - off && x <= picture.right + off) {
            crossings.emplace_back(x, y);
        }
    }
    for (double x : {picture.left, picture.right}) {
        for (double y : {picture.top, picture.bottom}) {
            if (height(x, y) > off) {
                add(x, y);
            }
        }
    }
    std::size_t corners_above = expected.size();
    for (const auto& [x, y] : crossings) {
        add(x, y);
    }
    std::vector<std::pair<double, double>> shaded;
    if (!picture.polygons.empty()) {
        std::string points = picture.polygons[0]["points"];
        std::replace(points.begin(), points.end(), ',', ' ');
        std::istringstream read(points);
        for (double x = 0, y = 0; read >> x >> y;) {
            shaded.emplace_back(x, y);
        }
    }
    // A corner that the line only touches is shaded only where some of the frame is above it.
    if (corners_above == 0) {
        expected.clear();
    }
    std::sort(expected.begin(), expected.end());
    std::sort(shaded.begin(), shaded.end());
    // Within what where 0 lies, worked out from the ticks, may be off.
    auto near = [&](const std::vector<std::pair<double, double>>& a,
                    const std::vector<std::pair<double, double>>& b) {
        bool alike = a.size() == b.size();
        for (std::size_t k = 0; alike && k < a.size(); ++k) {
            alike = std::fabs(a[k].first - b[k].first) < 2 * off &&
                    std::fabs(a[k].second - b[k].second) < 2 * off;
        }
        return alike;
    };
    EXPECT_TRUE(near(shaded, expected))
        << testing::PrintToString(shaded) << " and " << testing::PrintToString(expected);
    // The line is drawn where it runs across the frame, from one edge to another.
    bool across = expected.size() - corners_above == 2;
    ASSERT_EQ(picture.lines.size(), across ? 1u : 0u);
    if (across) {
        std::vector<std::pair<double, double>> ends(expected.begin(), expected.end());
        ends.erase(std::remove_if(ends.begin(), ends.end(),
                                  [&](const auto& point) {
                                      return std::fabs(height(point.first, point.second)) > 2 * off;
                                  }),
                   ends.end());
        const svg_element& line = picture.lines[0];
        std::vector<std::pair<double, double>> drawn = {
            {number_in(line["x1"]), number_in(line["y1"])},
            {number_in(line["x2"]), number_in(line["y2"])}};
        std::sort(drawn.begin(), drawn.end());
        EXPECT_TRUE(near(drawn, ends))
            << testing::PrintToString(drawn) << " and " << testing::PrintToString(ends);
    }
}

// The axes x = 0 and y = 0 where they lie in the frame, its edges included, and nowhere else.
TEST_P(drawn_picture, draws_the_axes_where_0_lies_in_the_frame) {
    std::string axes;
    for (const svg_element& element : picture.elements) {
        if (element.name == "path" && element["stroke"] == "#57606a") {
            axes = element["d"];
        }
    }
    plane_read plane = plane_of(picture);
    double x = plane.x_at(0);
    double y = plane.y_at(0);
    double off = plane.off(std::max(std::fabs(plane.across.value), std::fabs(plane.up.value)));
    // Each axis as its path draws it: where it lies, and its two ends.
    std::vector<std::vector<double>> expected;
    if (x >= picture.left - off && x <= picture.right + off) {
        expected.push_back({x, picture.top, picture.bottom});
    }
    if (y >= picture.top - off && y <= picture.bottom + off) {
        expected.push_back({y, picture.left, picture.right});
    }
    std::vector<std::vector<double>> drawn;
    std::replace_if(
        axes.begin(), axes.end(), [](char c) { return c == 'M' || c == 'V' || c == 'H'; }, ' ');
    std::istringstream read(axes);
    for (double a = 0, b = 0, c = 0; read >> a >> b >> c;) {
        // A vertical one starts at its x and the top; a horizontal one at the left and its y.
        drawn.push_back(expected.size() > drawn.size() && expected[drawn.size()][1] == picture.top
                            ? std::vector<double>{a, b, c}
                            : std::vector<double>{b, a, c});
    }
    ASSERT_EQ(drawn.size(), expected.size()) << axes;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        EXPECT_NEAR(drawn[k][0], expected[k][0], 2 * off) << axes;
        EXPECT_EQ(drawn[k][1], expected[k][1]) << axes;
        EXPECT_EQ(drawn[k][2], expected[k][2]) << axes;
    }
}

TEST_P(drawn_picture, joins_the_pair) {
    if (row.named_class != "chosen") {
        return;
    }
    ASSERT_EQ(picture.lines.size(), 1u);
    const svg_element& line = picture.lines[0];
    std::vector<std::string> ends = {line["x1"], line["y1"], line["x2"], line["y2"]};
    std::vector<std::string> chosen;
    for (int k : row.named) {
        chosen.push_back(picture.circles[static_cast<std::size_t>(k)]["cx"]);
        chosen.push_back(picture.circles[static_cast<std::size_t>(k)]["cy"]);
    }
    EXPECT_EQ(ends, chosen);
}

// The chosen pair is drawn again above every other dot, which would otherwise cover it where
// dots share a spot or lie on a line: each of the two, by its id, after the last dot.
TEST_P(drawn_picture, draws_the_pair_above_the_other_dots) {
    std::size_t last_dot = drawing.svg.rfind("<circle class=\"dot");
    for (std::size_t k = 0; k < picture.circles.size(); ++k) {
        bool chosen = row.named_class == "chosen" &&
                      std::count(row.named.begin(), row.named.end(), static_cast<int>(k)) > 0;
        std::string id = "dot-" + std::to_string(k);
        EXPECT_EQ(picture.circles[k]["id"], chosen ? id : "") << k;
        std::size_t drawn_again = drawing.svg.find("<use href=\"#" + id + "\"/>");
        EXPECT_EQ(drawn_again != std::string::npos, chosen) << k;
        if (chosen) {
            EXPECT_GT(drawn_again, last_dot) << k;
        }
    }
}

// The indices of the dots that one spot of the picture holds, as its label lists them.
std::map<std::string, std::string> spots_of(const picture_read& picture) {
    std::map<std::string, std::string> spots;
    for (const svg_element& circle : picture.circles) {
        std::string& indices = spots[circle["cx"] + "," + circle["cy"]];
        indices += (indices.empty() ? "" : ", ") + circle["data-index"];
    }
    return spots;
}

// Each spot has one label, listing the dots there, or none; the caption tells how many have
// none. Each label stands beside its spot.
TEST_P(drawn_picture, labels_each_spot_once_or_says_so) {
    std::map<std::string, std::string> spots = spots_of(picture);
    std::map<std::string, const svg_element*> labelled;
    for (const svg_element& label : picture.labels) {
        auto spot = std::find_if(spots.begin(), spots.end(),
                                 [&](const auto& entry) { return entry.second == label.text; });
        ASSERT_NE(spot, spots.end()) << "no spot holds the dots " << label.text;
        EXPECT_EQ(labelled.count(spot->first), 0u) << label.text;
        labelled[spot->first] = &label;
        double cx = number_in(spot->first);
        double cy = number_in(spot->first.substr(spot->first.find(',') + 1));
        double x = number_in(label["x"]);
        double y = number_in(label["y"]);
        EXPECT_TRUE(std::fabs(x - cx) <= 9 && y - cy >= -10 && y - cy <= 17)
            << label.text << " at " << x << ", " << y << " for a spot at " << spot->first;
    }
    std::size_t left_out = spots.size() - labelled.size();
    std::string told = std::to_string(left_out) + (left_out == 1 ? " label" : " labels") +
                       " left out for want of room: pointing at a dot shows its index.";
    EXPECT_EQ(std::count(picture.caption.begin(), picture.caption.end(), told),
              left_out == 0 ? 0 : 1);
}

// The box a text takes in the widest font a browser takes for sans-serif at 11 pixels, DejaVu
// Sans: 0.64 em a character at most, the line 0.93 em above the baseline and 0.24 below.
struct box {
    double left;
    double top;
    double right;
    double bottom;
};

bool overlap(const box& a, const box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

box label_box(const svg_element& label) {
    double width = 0.64 * 11 * static_cast<double>(label.text.size());
    double x = number_in(label["x"]);
    double left = label["text-anchor"] == "end"      ? x - width
                  : label["text-anchor"] == "middle" ? x - width / 2
                                                     : x;
    double y = number_in(label["y"]);
    return {left, y - 0.93 * 11, left + width, y + 0.24 * 11};
}

TEST_P(drawn_picture, places_labels_clear_of_each_other_and_of_the_dots) {
    for (std::size_t k = 0; k < picture.labels.size(); ++k) {
        box taken = label_box(picture.labels[k]);
        const std::string& text = picture.labels[k].text;
        EXPECT_TRUE(taken.left >= picture.left && taken.right <= picture.right &&
                    taken.top >= picture.top && taken.bottom <= picture.bottom)
            << text << " leaves the frame";
        for (std::size_t j = 0; j < k; ++j) {
            EXPECT_FALSE(overlap(taken, label_box(picture.labels[j])))
                << text << " over " << picture.labels[j].text;
        }
        for (const svg_element& circle : picture.circles) {
            // The circle and its outline.
            double reach = number_in(circle["r"]) + number_in(circle["stroke-width"]) / 2;
            double cx = number_in(circle["cx"]);
            double cy = number_in(circle["cy"]);
            EXPECT_FALSE(overlap(taken, {cx - reach, cy - reach, cx + reach, cy + reach}))
                << text << " over dot " << circle["data-index"];
        }
    }
}

// The caption, line by line, and the title the same: the answer as printed, how many dots there
// are and what the filling means, how many labels found no room, and after failed input why and
// what that means.
TEST_P(drawn_picture, has_the_whole_caption) {
    std::vector<std::string> expected = {row.answer};
    std::string count = row.dots.empty()       ? "No dots."
                        : row.dots.size() == 1 ? "1 dot."
                                               : std::to_string(row.dots.size()) + " dots.";
    if (!row.dots.empty()) {
        count += row.named_class == "counted" ? " Filled: above the line y = -x, and counted."
                                              : " Filled and joined: the pair chosen.";
    }
    expected.push_back(count);
    for (const std::string& line : picture.caption) {
        if (line.find(" left out for want of room") != std::string::npos) {
            expected.push_back(line);
        }
    }
    if (!row.failure.empty()) {
        expected.push_back("The input failed: " + row.failure + ".");
        expected.push_back("Numbers never read were taken as 0.");
    }
    EXPECT_EQ(picture.caption, expected);
    std::string title;
    for (const std::string& line : expected) {
        title += (title.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(picture.title, title);
}

// The description says in words which dots the answer names.
TEST_P(drawn_picture, describes_the_answer) {
    std::string named;
    for (std::size_t k = 0; k < row.named.size(); ++k) {
        named += k == 0 ? "" : k + 1 == row.named.size() ? " and " : ", ";
        named += std::to_string(row.named[k]);
    }
    std::string expected = row.dots.empty()       ? "No dots"
                           : row.dots.size() == 1 ? "1 dot"
                                                  : std::to_string(row.dots.size()) + " dots";
    if (row.named_class == "counted" && row.named.empty()) {
        expected += "; none above the line y = -x";
    } else if (!row.named.empty()) {
        expected +=
            row.named_class == "counted" ? "; above the line y = -x: " : "; farthest apart: ";
        expected += (row.named.size() == 1 ? "dot " : "dots ") + named;
    }
    EXPECT_EQ(picture.description, expected + ".");
}

INSTANTIATE_TEST_SUITE_P(drawn, drawn_picture, testing::ValuesIn(rows), row_name);

class picture : public testing::TestWithParam<picture_row> {};

// With --plot the dialogue is the same, byte for byte, with the same status and standard error.
TEST_P(picture, keeps_the_dialogue) {
    const picture_row& row = GetParam();
    scratch_folder folder;
    dots_run plain = run_dots(row.input);
    dots_run plotted = run_with(row.input, {"--plot", folder.file("dots.svg")});
    EXPECT_EQ(plotted.output, plain.output);
    EXPECT_EQ(plotted.errors, plain.errors);
    EXPECT_EQ(plotted.status, plain.status);
    EXPECT_EQ(plain.status, row.failure.empty() ? 0 : 1);
}

// The same picture, byte for byte, from the program built for another platform, which
// DOTS_PROGRAM names, as from the program these tests were built with; the file named by
// --plot=FILE as by --plot FILE.
TEST_P(picture, has_the_same_bytes_on_every_platform) {
    scratch_folder folder;
    std::string here = folder.file("native.svg");
    std::string there = folder.file("platform.svg");
    run_with(GetParam().input, {"--plot", here}, true);
    dots_run run = run_with(GetParam().input, {"--plot=" + there});
    EXPECT_EQ(run.status, GetParam().failure.empty() ? 0 : 1)
        << "standard error: " << run.errors << "\nstandard output: " << run.output;
    EXPECT_FALSE(contents(here).empty());
    EXPECT_EQ(contents(there), contents(here));
}

INSTANTIATE_TEST_SUITE_P(plot, picture, testing::ValuesIn(rows), row_name);

struct refused_path_row {
    const char* name;
    std::string path;
    std::string reason;
};

// A file that cannot be opened stops the run before its first prompt, and says why.
const refused_path_row refused_paths[] = {
    {"missing_folder", "/nonexistent/dots.svg", "No such file or directory"},
    {"a_folder", "/tmp", "Is a directory"},
    {"no_permission", "/sys/dots.svg", "Permission denied"},
};

void PrintTo(const refused_path_row& row, std::ostream* os) {
    *os << row.name;
}

class unwritable_picture : public testing::TestWithParam<refused_path_row> {};

// The input stays open and silent: a run that asked for its first entry would not end.
TEST_P(unwritable_picture, stops_the_run_before_it_starts) {
    dots_options options;
    options.arguments = {"--plot", GetParam().path};
    dots_process dots(options);
    EXPECT_EQ(dots.finish(), 1);
    EXPECT_EQ(dots.output(), "");
    EXPECT_EQ(dots.errors(),
              "dots: cannot write '" + GetParam().path + "': " + GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(plot, unwritable_picture, testing::ValuesIn(refused_paths),
                         [](const testing::TestParamInfo<refused_path_row>& info) {
                             return std::string(info.param.name);
                         });

// A picture that cannot be written once the answer is known leaves the dialogue to run to its end,
// and fails the run.
TEST(plot_on_a_full_device, is_told_after_the_dialogue) {
    dots_run plain = run_dots("7\n8\n9\n0\n");
    dots_run plotted = run_with("7\n8\n9\n0\n", {"--plot", "/dev/full"});
    EXPECT_EQ(plotted.output, plain.output);
    EXPECT_EQ(plotted.status, 1);
    EXPECT_EQ(plotted.errors, "dots: cannot write '/dev/full': No space left on device\n");
}

// Both lines, when the input fails too: the dialogue's first.
TEST(plot_on_a_full_device, after_failed_input_tells_both) {
    dots_run plotted = run_with("1\nx\n", {"--plot", "/dev/full"});
    EXPECT_EQ(plotted.status, 1);
    EXPECT_EQ(plotted.errors, "dots: not a number: \"x\"\n"
                              "dots: cannot write '/dev/full': No space left on device\n");
}

// The picture is whole once the answer is shown, while the program waits for its last entry,
// so that it can be opened then.
TEST(plot_during_the_final_wait, is_whole) {
    scratch_folder folder;
    std::string path = folder.file("dots.svg");
    dots_options options;
    options.arguments = {"--plot", path};
    dots_process dots(options);
    ASSERT_TRUE(dots.send("1\n1\n1 1\n"));
    ASSERT_TRUE(dots.wait_for("1 dot(s) found.\n"));
    dots.drain(100ms);
    std::string picture = contents(path);
    EXPECT_TRUE(text::ends_with(picture, "</svg>\n")) << picture.size() << " bytes";
    dots.send("0\n");
    dots.close_input();
    EXPECT_EQ(dots.finish(), 0);
    EXPECT_EQ(contents(path), picture);
}

// A picture's file opened and never written, should the run end first, is closed, empty.
TEST(picture_file, opened_and_never_written_is_closed_empty) {
    scratch_folder folder;
    std::string path = folder.file("dots.svg");
    {
        picture_file_t file;
        ASSERT_TRUE(file.open(path));
        EXPECT_TRUE(file.is_open());
    }
    EXPECT_EQ(access(path.c_str(), F_OK), 0);
    EXPECT_EQ(contents(path), "");
}

// --help wins over --plot, which then makes no file.
TEST(plot_with_help, makes_no_file) {
    scratch_folder folder;
    std::string path = folder.file("dots.svg");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--plot", path, "--help"},
          std::vector<std::string>{"--help", "--plot", path}}) {
        dots_options options;
        options.arguments = arguments;
        dots_process dots(options);
        EXPECT_EQ(dots.finish(), 0);
        EXPECT_TRUE(text::starts_with(dots.output(), "Usage: dots"));
        EXPECT_NE(access(path.c_str(), F_OK), 0) << arguments[0];
    }
}

} // namespace
