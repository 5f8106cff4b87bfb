// Pictures: `dots --plot FILE` holds the dialogue of `dots`, byte for byte, and writes into FILE a
// picture of what the work used and answered. Each row is a dialogue and what its picture must
// show, read as a script reads it: each dot's circle with the float read, counted or chosen as the
// answer says; one scale across and up, read off the ticks, that puts every circle's centre where
// its dot is, inside the frame; the answer in the title; and no more than 40 KiB.
#include "dialogue_text.h"
#include "dots_process.h"
#include "picture.h"
#include "svg_reading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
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
};

// Work 1 on 150 dots, cut to 100: (i - 50, 37 - i / 2), counted where their sum is above 0.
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
std::vector<int> hundred_counted() {
    std::vector<int> counted;
    for (int i = 0; i < 100; ++i) {
        if ((i - 50) + (37 - i / 2) > 0) {
            counted.push_back(i);
        }
    }
    return counted;
}

const picture_row rows[] = {
    {"work_1",
     "1\n3\n1 2\n-5 1\n3 -1\n0\n",
     {{1, 2}, {-5, 1}, {3, -1}},
     "2 dot(s) found.",
     "counted",
     {0, 2}},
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
    // Dots a few thousand apart on a line far out: a frame no finer than the floats there.
    {"on_a_line_far_from_0",
     "2\n2\n-3e38 -3e3\n-3e38 -38\n0\n",
     {{-3e38f, -3000}, {-3e38f, -38}},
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
    {"nothing_counted",
     "1\n2\n-1 -1\n-2 -3\n0\n",
     {{-1, -1}, {-2, -3}},
     "Dots not found.",
     "counted",
     {}},
    {"hundred_dots_after_a_count_of_150", hundred_input(), hundred_dots(),
     std::to_string(hundred_counted().size()) + " dot(s) found.", "counted", hundred_counted()},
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

// A folder of its own for each test's pictures, gone with the test.
class picture_folder {
  public:
    picture_folder() {
        if (mkdtemp(path) == nullptr) {
            throw std::runtime_error("cannot make a folder for the pictures");
        }
    }
    ~picture_folder() {
        for (const std::string& file : files) {
            std::remove(file.c_str());
        }
        rmdir(path);
    }
    picture_folder(const picture_folder&) = delete;
    picture_folder& operator=(const picture_folder&) = delete;

    std::string file(const std::string& name) {
        files.push_back(std::string(path) + "/" + name);
        return files.back();
    }

  private:
    char path[32] = "/tmp/dots_pictures_XXXXXX";
    std::vector<std::string> files;
};

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

dots_run run_with(const std::string& input, std::vector<std::string> arguments,
                  bool native = false) {
    dots_options options;
    options.arguments = std::move(arguments);
    options.native = native;
    dots_process dots(options);
    dots.send(input);
    dots.close_input();
    int status = dots.finish(10s);
    return {dots.output(), dots.errors(), status, 0};
}

struct tick {
    double at;    // pixels
    double value; // as the label reads
};

std::vector<tick> ticks(const std::vector<svg_element>& elements, const char* axis) {
    std::vector<tick> found;
    for (const svg_element& element : elements) {
        if (element.has_class(std::string(axis) + "-tick")) {
            found.push_back({std::strtod(element[axis].c_str(), nullptr),
                             std::strtod(element.text.c_str(), nullptr)});
        }
    }
    return found;
}

bool same_float(float read, float expected) {
    return std::memcmp(&read, &expected, sizeof read) == 0;
}

class picture : public testing::TestWithParam<picture_row> {};

TEST_P(picture, shows_what_the_work_used) {
    const picture_row& row = GetParam();
    picture_folder folder;
    std::string path = folder.file("dots.svg");
    dots_run plain = run_dots(row.input);
    dots_run plotted = run_with(row.input, {"--plot", path});
    EXPECT_EQ(plotted.output, plain.output);
    EXPECT_EQ(plotted.errors, plain.errors);
    EXPECT_EQ(plotted.status, plain.status);

    std::string svg = contents(path);
    EXPECT_LE(svg.size(), 40u * 1024);
    ASSERT_TRUE(text::starts_with(svg, "<svg ") && text::ends_with(svg, "</svg>\n")) << svg;
    if (std::system("xmllint --version >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
    }
    std::vector<svg_element> elements = elements_of(svg);
    const svg_element& root = elements[0];
    EXPECT_EQ(root["role"], "img");
    double width = 0;
    double height = 0;
    ASSERT_EQ(std::sscanf(root["viewBox"].c_str(), "0 0 %lf %lf", &width, &height), 2);

    std::string title;
    std::vector<svg_element> circles;
    for (const svg_element& element : elements) {
        title += element.name == "title" && title.empty() ? element.text : "";
        if (element.name == "circle" && element.has_class("dot")) {
            circles.push_back(element);
        }
    }
    EXPECT_TRUE(text::starts_with(title, row.answer + " ")) << title;
    EXPECT_EQ(title.find("The input failed: " + row.failure + ".") != std::string::npos,
              !row.failure.empty())
        << title;
    EXPECT_EQ(svg.find("The input failed") != std::string::npos, !row.failure.empty());

    // One scale, read off the first and last ticks of each axis; up the picture is up.
    std::vector<tick> across = ticks(elements, "x");
    std::vector<tick> up = ticks(elements, "y");
    ASSERT_GE(across.size(), 2u);
    ASSERT_GE(up.size(), 2u);
    double scale = (across.back().at - across[0].at) / (across.back().value - across[0].value);
    double scale_up = (up[0].at - up.back().at) / (up.back().value - up[0].value);
    EXPECT_GT(scale, 0);
    EXPECT_NEAR(scale_up, scale, scale * 1e-9);

    // From a point of the picture to the plane's, and back.
    auto plane_x = [&](double x) { return across[0].value + (x - across[0].at) / scale; };
    auto plane_y = [&](double y) { return up[0].value + (up[0].at - y) / scale; };
    double step = (across.back().value - across[0].value) / static_cast<double>(across.size() - 1);
    EXPECT_TRUE(across.size() >= 5 && across.size() <= 7) << across.size() - 1 << " steps";
    EXPECT_EQ(up.size(), across.size());
    // Dots all on one spot stand in a frame that tells where it lies: a step of a quarter of
    // their largest coordinate at least.
    bool one_spot = !row.dots.empty();
    float largest = 0;
    for (const dot& d : row.dots) {
        one_spot = one_spot && d.x == row.dots[0].x && d.y == row.dots[0].y;
        largest = std::max({largest, std::fabs(d.x), std::fabs(d.y)});
    }
    if (one_spot) {
        EXPECT_GE(step * 4, largest * (1 - 1e-9)) << step;
    }
    // And other dots a step no finer than 2^-24 of it, where floats lie farther apart.
    EXPECT_GE(std::ldexp(step, 24), largest * (1 - 1e-9)) << step;
    // The step is the smallest round one that frames the dots: the round step below it would
    // need more than 6 steps, or be less than a quarter of one spot's largest coordinate, or
    // finer than 2^-24 of the largest coordinate, where floats lie farther apart.
    if (!row.dots.empty()) {
        // The round step below this one: half of 1 or 2, two fifths of 5.
        double leading = step / std::pow(10.0, std::floor(std::log10(step)));
        long double lower = leading < 3 ? step / 2 : step * 2 / 5;
        auto steps_for = [&](auto coordinate) {
            long double low = coordinate(row.dots[0]);
            long double high = low;
            for (const dot& d : row.dots) {
                low = std::min<long double>(low, coordinate(d));
                high = std::max<long double>(high, coordinate(d));
            }
            return std::ceil((4 * high + lower) / (4 * lower)) -
                   std::floor((4 * low - lower) / (4 * lower));
        };
        long double needed = std::max({steps_for([](const dot& d) { return d.x; }),
                                       steps_for([](const dot& d) { return d.y; }), 4.0L});
        EXPECT_TRUE(needed > 6 || (one_spot && lower * 4 < largest) ||
                    std::ldexp(lower, 24) < largest)
            << "a step of " << lower << " frames the dots too";
    }
    // The axis that needs fewer steps has the dots in its middle: their gaps to its two ends
    // differ by a step at most.
    for (const auto& [ticks, coordinate] : {std::pair{&across, +[](const dot& d) { return d.x; }},
                                            std::pair{&up, +[](const dot& d) { return d.y; }}}) {
        if (row.dots.empty()) {
            break;
        }
        double low = coordinate(row.dots[0]);
        double high = low;
        for (const dot& d : row.dots) {
            low = std::min<double>(low, coordinate(d));
            high = std::max<double>(high, coordinate(d));
        }
        double before = low - ticks->front().value;
        double after = ticks->back().value - high;
        EXPECT_LE(std::fabs(before - after), step * (1 + 1e-9)) << before << " and " << after;
    }

    // Work 1's line y = -x from edge to edge of the frame, with the side above it shaded;
    // work 2's line from one chosen dot to the other.
    std::vector<const svg_element*> lines;
    const svg_element* shade = nullptr;
    for (const svg_element& element : elements) {
        lines.push_back(element.name == "line" ? &element : nullptr);
        shade = element.name == "polygon" ? &element : shade;
    }
    lines.erase(std::remove(lines.begin(), lines.end(), nullptr), lines.end());
    auto number = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
    double tolerance = 0.02 / scale;
    if (row.named_class == "counted" && !lines.empty()) {
        ASSERT_EQ(lines.size(), 1u);
        for (const char* end : {"1", "2"}) {
            double x = plane_x(number((*lines[0])[std::string("x") + end]));
            double y = plane_y(number((*lines[0])[std::string("y") + end]));
            EXPECT_NEAR(x + y, 0, tolerance);
            bool on_the_frame = std::fabs(x - across[0].value) < tolerance ||
                                std::fabs(x - across.back().value) < tolerance ||
                                std::fabs(y - up[0].value) < tolerance ||
                                std::fabs(y - up.back().value) < tolerance;
            EXPECT_TRUE(on_the_frame) << x << ", " << y;
        }
    }
    if (shade != nullptr) {
        std::string points = (*shade)["points"];
        for (char& c : points) {
            c = c == ',' ? ' ' : c;
        }
        std::istringstream read(points);
        for (double x = 0, y = 0; read >> x >> y;) {
            EXPECT_GE(plane_x(x) + plane_y(y), -tolerance) << x << ", " << y;
        }
    }
    if (row.named_class == "chosen") {
        ASSERT_EQ(lines.size(), 1u);
        std::vector<double> ends = {number((*lines[0])["x1"]), number((*lines[0])["y1"]),
                                    number((*lines[0])["x2"]), number((*lines[0])["y2"])};
        std::vector<double> chosen;
        for (const svg_element& circle : circles) {
            if (circle.has_class("chosen")) {
                chosen.push_back(number(circle["cx"]));
                chosen.push_back(number(circle["cy"]));
            }
        }
        EXPECT_EQ(ends, chosen);
    }

    // One label at each spot, which lists the indices of the dots there.
    std::vector<std::string> labels;
    for (const svg_element& element : elements) {
        if (element.name == "text" && !element.has_class("x-tick") &&
            !element.has_class("y-tick") && element["font-size"].empty() &&
            element["fill"].empty()) {
            labels.push_back(element.text);
        }
    }
    std::vector<std::string> spots;
    for (std::size_t i = 0; i < row.dots.size(); ++i) {
        std::string indices;
        bool first = true;
        for (std::size_t j = 0; j < row.dots.size(); ++j) {
            bool same = row.dots[j].x == row.dots[i].x && row.dots[j].y == row.dots[i].y;
            first = first && !(same && j < i);
            indices += same ? (indices.empty() ? "" : ", ") + std::to_string(j) : "";
        }
        if (first) {
            spots.push_back(indices);
        }
    }
    EXPECT_EQ(labels, spots);

    ASSERT_EQ(circles.size(), row.dots.size());
    for (std::size_t k = 0; k < circles.size(); ++k) {
        const svg_element& circle = circles[k];
        const dot& expected = row.dots[k];
        SCOPED_TRACE("dot " + std::to_string(k));
        EXPECT_EQ(circle["data-index"], std::to_string(k));
        float x = std::strtof(circle["data-x"].c_str(), nullptr);
        float y = std::strtof(circle["data-y"].c_str(), nullptr);
        EXPECT_TRUE(same_float(x, expected.x)) << circle["data-x"];
        EXPECT_TRUE(same_float(y, expected.y)) << circle["data-y"];
        bool named =
            std::find(row.named.begin(), row.named.end(), static_cast<int>(k)) != row.named.end();
        EXPECT_EQ(circle.has_class(row.named_class), named) << circle["class"];
        EXPECT_EQ(circle.text, "");
        double cx = std::strtod(circle["cx"].c_str(), nullptr);
        double cy = std::strtod(circle["cy"].c_str(), nullptr);
        // Positions are rounded to a hundredth of a pixel.
        EXPECT_NEAR(cx, across[0].at + scale * (x - across[0].value), 0.006);
        EXPECT_NEAR(cy, up[0].at - scale * (y - up[0].value), 0.006);
        EXPECT_TRUE(cx > 0 && cx < width && cy > 0 && cy < height);
        // Inside the frame, not on it.
        EXPECT_TRUE(cx > across[0].at && cx < across.back().at);
        EXPECT_TRUE(cy < up[0].at && cy > up.back().at);
    }
}

// The same picture, byte for byte, from the program built for another platform, which
// DOTS_PROGRAM names, as from the program these tests were built with.
TEST_P(picture, has_the_same_bytes_on_every_platform) {
    if (std::getenv("DOTS_PROGRAM") == nullptr) {
        GTEST_SKIP() << "no other platform's program: DOTS_PROGRAM names none";
    }
    picture_folder folder;
    std::string here = folder.file("native.svg");
    std::string there = folder.file("platform.svg");
    run_with(GetParam().input, {"--plot", here}, true);
    dots_run run = run_with(GetParam().input, {"--plot=" + there});
    EXPECT_EQ(run.status, GetParam().failure.empty() ? 0 : 1) << run.errors;
    EXPECT_EQ(contents(there), contents(here));
}

INSTANTIATE_TEST_SUITE_P(plot, picture, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<picture_row>& info) {
                             return std::string(info.param.name);
                         });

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
    EXPECT_EQ(dots.finish(2s), 1);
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
    picture_folder folder;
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
    picture_folder folder;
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
    picture_folder folder;
    std::string path = folder.file("dots.svg");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--plot", path, "--help"},
          std::vector<std::string>{"--help", "--plot", path}}) {
        dots_options options;
        options.arguments = arguments;
        dots_process dots(options);
        EXPECT_EQ(dots.finish(2s), 0);
        EXPECT_TRUE(text::starts_with(dots.output(), "Usage: dots"));
        EXPECT_NE(access(path.c_str(), F_OK), 0) << arguments[0];
    }
}

} // namespace
