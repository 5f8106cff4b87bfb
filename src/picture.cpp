#include "picture.h"

#include "exact_float.h"
#include "exact_integer.h"
#include "quoted.h"
#include "writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The picture's arithmetic is exact: every value, a coordinate or a tick, is held as itself
// times 2^149 times 10^46, a whole number, since every float is a whole multiple of 2^-149 and
// every tick of 10^-46, the smallest step a frame takes. A position is rounded once, from the
// exact quotient, to a hundredth of a pixel.
constexpr int binary_scale = 149;
constexpr int decimal_scale = 46;

// The plot is a square, as many pixels across as up, at most this many steps on a side.
constexpr long long plot_pixels = 480;
constexpr long long most_steps = 6;
// And at least this many, so that one dot, or dots close together, still stand in a frame that
// tells where they lie.
constexpr long long fewest_steps = 4;
constexpr long long top = 16;
constexpr long long right_margin = 24;
constexpr long long caption_top = 544;
constexpr long long caption_line = 20;

// A float as the picture's arithmetic holds it, read from its bits: no floating point at all.
exact_integer_t exact(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    auto biased = static_cast<int>(bits >> 23 & 0xff);
    std::uint32_t fraction = bits & 0x7fffff;
    // A normal float is (2^23 + fraction) times 2^(biased - 150), a subnormal one fraction times
    // 2^-149; the reader gives no infinity.
    exact_integer_t whole = biased == 0
                                ? exact_integer_t(fraction)
                                : exact_integer_t(fraction | 0x800000).shifted_left(biased - 1);
    whole = whole.times_power_of_ten(decimal_scale);
    return bits >> 31 != 0 ? exact_integer_t(0) - whole : whole;
}

exact_integer_t magnitude_of(const exact_integer_t& value) {
    return value.negative() ? exact_integer_t(0) - value : value;
}

// A round step between ticks: 1, 2 or 5 times a power of ten.
struct step_t {
    std::uint32_t digit;
    int exponent;
    exact_integer_t exact;
};

step_t step_of(std::uint32_t digit, int exponent) {
    exact_integer_t decimal = exact_integer_t(digit).times_power_of_ten(exponent + decimal_scale);
    return {digit, exponent, decimal.shifted_left(binary_scale)};
}

// The largest whole number of steps not above `value`: divided by the step's factors one by
// one, which takes the same floor as dividing by them all at once.
exact_integer_t floor_in_steps(const exact_integer_t& value, const step_t& step) {
    exact_integer_t steps = value.floor_shifted_right(binary_scale);
    int exponent = step.exponent + decimal_scale;
    for (; exponent >= 9; exponent -= 9) {
        steps = steps.floor_divided(1000000000);
    }
    std::uint32_t power = 1;
    for (; exponent > 0; --exponent) {
        power *= 10;
    }
    return steps.floor_divided(power).floor_divided(step.digit);
}

// Where the frame lies: as many steps across as up, so that one scale serves both axes, from
// the first tick of each axis on.
struct frame_t {
    step_t step;
    long long first_x;
    long long first_y;
    long long steps;
};

struct span_t {
    exact_integer_t low;
    exact_integer_t high;
};

// The ticks of an axis at this step: the last at or below the low end less a quarter step, and
// the first at or above the high end and a quarter step, so that no dot lies on the frame.
void ticks_around(const span_t& span, const step_t& step, long long& first, long long& last) {
    first = floor_in_steps(span.low.times(4) - step.exact, step).floor_divided(4).to_long_long();
    last = -floor_in_steps(exact_integer_t(0) - span.high.times(4) - step.exact, step)
                .floor_divided(4)
                .to_long_long();
}

// The frame of the smallest round step at which it holds every dot in at most most_steps steps
// a side, and at least fewest_steps. Dots all on one spot take a step of at least a quarter of its
// largest coordinate, so that the frame shows where the spot lies; no dots take -1 to 1 in steps of
// 0.5. Other dots take no step finer than 2^-24 of their largest coordinate, where floats lie
// farther apart than that: so no tick lies much more than 2^24 steps from 0, and its label no
// longer than the float's own digits, however near each other dots far from 0 lie.
frame_t frame_for(const std::vector<picture_t::dot_t>& dots) {
    if (dots.empty()) {
        return {step_of(5, -1), -2, -2, 4};
    }
    span_t across{exact(dots[0].x), exact(dots[0].x)};
    span_t up{exact(dots[0].y), exact(dots[0].y)};
    exact_integer_t largest = 0;
    for (const picture_t::dot_t& dot : dots) {
        exact_integer_t x = exact(dot.x);
        exact_integer_t y = exact(dot.y);
        across = {x < across.low ? x : across.low, across.high < x ? x : across.high};
        up = {y < up.low ? y : up.low, up.high < y ? y : up.high};
        exact_integer_t size =
            magnitude_of(x) < magnitude_of(y) ? magnitude_of(y) : magnitude_of(x);
        largest = largest < size ? size : largest;
    }
    exact_integer_t range =
        across.high - across.low < up.high - up.low ? up.high - up.low : across.high - across.low;
    // Four times the smallest step that may be taken.
    exact_integer_t least = range.is_zero() ? (largest.is_zero() ? exact(1) : largest)
                                            : largest.floor_shifted_right(22);
    // The search starts two powers of ten below the range's own, worked out from its bits: the
    // step it finds is never smaller than a sixth of the range.
    exact_integer_t size = range.is_zero() ? least : range;
    int start = (size.bit_length() - binary_scale - 1) * 30103 / 100000 - decimal_scale - 3;
    // It ends by 5e39 at the latest, a step that holds any floats.
    for (int exponent = std::max(start, -decimal_scale);; ++exponent) {
        for (std::uint32_t digit : {1u, 2u, 5u}) {
            step_t step = step_of(digit, exponent);
            if (step.exact.times(4) < least) {
                continue;
            }
            frame_t frame{step, 0, 0, 0};
            long long last_x = 0;
            long long last_y = 0;
            ticks_around(across, step, frame.first_x, last_x);
            ticks_around(up, step, frame.first_y, last_y);
            long long steps_x = last_x - frame.first_x;
            long long steps_y = last_y - frame.first_y;
            frame.steps = std::max({steps_x, steps_y, fewest_steps});
            if (frame.steps <= most_steps) {
                // An axis that needs fewer steps has the dots in its middle.
                frame.first_x -= (frame.steps - steps_x) / 2;
                frame.first_y -= (frame.steps - steps_y) / 2;
                return frame;
            }
        }
    }
}

// A length in hundredths of a pixel, written as short as it can be: 12300 as 123, 12350 as
// 123.5. Everything drawn lies in the picture, so none is below 0.
struct px {
    long long hundredths;
};

writer_t& operator<<(writer_t& out, px length) {
    out << length.hundredths / 100;
    long long part = length.hundredths % 100;
    if (part != 0) {
        out << '.' << static_cast<char>('0' + part / 10);
        if (part % 10 != 0) {
            out << static_cast<char>('0' + part % 10);
        }
    }
    return out;
}

// Text as it may stand in an element or an attribute.
struct escaped {
    const std::string& text;
};

writer_t& operator<<(writer_t& out, escaped shown) {
    for (char c : shown.text) {
        switch (c) {
        case '&':
            out << "&amp;";
            break;
        case '<':
            out << "&lt;";
            break;
        case '>':
            out << "&gt;";
            break;
        case '"':
            out << "&quot;";
            break;
        default:
            out << c;
        }
    }
    return out;
}

// A float as the shortest decimal that reads back as the same float, such as 0.1, -5 or 3e+38.
struct shortest {
    float value;
};

writer_t& operator<<(writer_t& out, shortest number) {
    char text[shortest_decimal_size];
    out.write(text, static_cast<std::size_t>(shortest_decimal(number.value, text) - text));
    return out;
}

// How many places from the units a number's first digit stands: 2 for 150, -3 for 0.005.
int magnitude_of(long long units, int exponent) {
    for (; units % 10 == 0; units /= 10) {
        ++exponent;
    }
    return static_cast<int>(std::to_string(units < 0 ? -units : units).size()) - 1 + exponent;
}

// The value of a tick, units times 10^exponent, as a person writes it: 0.5, -20 or 1500, or in
// scientific notation, 2e+38, as every tick of a frame is written where one's size needs it.
std::string tick_text(long long units, int exponent, bool scientific) {
    if (units == 0) {
        return "0";
    }
    for (; units % 10 == 0; units /= 10) {
        ++exponent;
    }
    std::string digits = std::to_string(units < 0 ? -units : units);
    auto count = static_cast<int>(digits.size());
    std::string text = units < 0 ? "-" : "";
    if (scientific) {
        int magnitude = count - 1 + exponent;
        text += digits[0];
        if (count > 1) {
            text += '.';
            text.append(digits, 1, std::string::npos);
        }
        text += magnitude < 0 ? "e-" : "e+";
        text += magnitude > -10 && magnitude < 10 ? "0" : "";
        text += std::to_string(magnitude < 0 ? -magnitude : magnitude);
    } else if (exponent >= 0) {
        text += digits;
        text.append(static_cast<std::size_t>(exponent), '0');
    } else if (count > -exponent) {
        int point = count + exponent;
        text.append(digits, 0, static_cast<std::size_t>(point));
        text += '.';
        text.append(digits, static_cast<std::size_t>(point), std::string::npos);
    } else {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - count), '0');
        text += digits;
    }
    return text;
}

// "dot 3", "dots 0 and 2", "dots 0, 1 and 4".
void name_dots(writer_t& out, const std::vector<int>& indices) {
    out << (indices.size() == 1 ? "dot " : "dots ");
    for (std::size_t k = 0; k < indices.size(); ++k) {
        out << (k == 0 ? "" : k + 1 == indices.size() ? " and " : ", ") << indices[k];
    }
}

void how_many(writer_t& out, std::size_t count) {
    if (count == 0) {
        out << "No dots";
    } else {
        out << static_cast<long long>(count) << (count == 1 ? " dot" : " dots");
    }
}

// The caption's lines after the answer: how many dots there are, and, after failed input, why
// and what that means for the dots shown. Each line goes to `line`, which writes it.
template <class Line> void caption_after_answer(const picture_t& picture, Line line) {
    line([&](writer_t& out) {
        how_many(out, picture.dots.size());
        out << '.';
        if (picture.work == picture_t::kind::dot_counter && !picture.dots.empty()) {
            out << " Filled: above the line y = -x, and counted.";
        } else if (picture.work == picture_t::kind::pair_finder && !picture.dots.empty()) {
            out << " Filled and joined: the pair chosen.";
        }
    });
    if (!picture.input_failure.empty()) {
        line([&](writer_t& out) {
            out << "The input failed: " << escaped{picture.input_failure} << '.';
        });
        line([](writer_t& out) { out << "Numbers never read were taken as 0."; });
    }
}

// What the picture shows, in words.
void describe(writer_t& out, const picture_t& picture) {
    std::vector<int> named;
    for (std::size_t i = 0; i < picture.dots.size(); ++i) {
        if (picture.dots[i].named) {
            named.push_back(static_cast<int>(i));
        }
    }
    how_many(out, picture.dots.size());
    if (picture.work == picture_t::kind::dot_counter && named.empty()) {
        out << "; none above the line y = -x";
    } else if (picture.work == picture_t::kind::dot_counter) {
        out << "; above the line y = -x: ";
        name_dots(out, named);
    } else if (picture.work == picture_t::kind::pair_finder && !named.empty()) {
        out << "; farthest apart: ";
        name_dots(out, named);
    }
    out << '.';
}

// Draws the picture, line by line.
class drawing_t {
  public:
    drawing_t(const picture_t& picture, writer_t& out)
        : picture(picture), out(out), frame(frame_for(picture.dots)) {
        // Numbers past a million, or below a ten-thousandth, are written in scientific notation,
        // and then every tick of the frame is, so that an axis reads in one way.
        for (long long tick = 0; tick <= frame.steps; ++tick) {
            for (long long first : {frame.first_x, frame.first_y}) {
                long long units = (first + tick) * frame.step.digit;
                int magnitude = units == 0 ? 0 : magnitude_of(units, frame.step.exponent);
                scientific = scientific || magnitude > 6 || magnitude < -4;
            }
        }
        // Room on the left for the longest of the up axis's numbers, and on the right for half
        // the last of the across axis's, which stands under the frame's corner.
        std::size_t widest = 0;
        for (long long tick = 0; tick <= frame.steps; ++tick) {
            widest = std::max(widest, label(frame.first_y + tick).size());
        }
        left = std::max<long long>(48, 16 + 7 * static_cast<long long>(widest));
        auto last = static_cast<long long>(label(frame.first_x + frame.steps).size());
        width = left + plot_pixels + std::max<long long>(right_margin, 8 + 7 * last / 2);
        long long lines = 1;
        caption_after_answer(picture, [&](auto) { ++lines; });
        height = caption_top + caption_line * lines;
        // Each dot's place, once the plot's edge is known: its circle, its label and the pair's
        // line use it.
        for (const picture_t::dot_t& dot : picture.dots) {
            places.push_back(position(dot));
        }
    }

    void draw() {
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
            << height << "\" viewBox=\"0 0 " << width << ' ' << height
            << "\" role=\"img\" aria-labelledby=\"dots-title\" aria-describedby=\"dots-desc\""
               " font-family=\"sans-serif\" font-size=\"12\">\n"
            << "<title id=\"dots-title\">" << escaped{picture.answer};
        caption_after_answer(picture, [&](auto line) {
            out << ' ';
            line(out);
        });
        out << "</title>\n<desc id=\"dots-desc\">";
        describe(out, picture);
        out << "</desc>\n<rect width=\"" << width << "\" height=\"" << height
            << "\" fill=\"#ffffff\"/>\n<g aria-hidden=\"true\">\n";
        if (picture.work == picture_t::kind::dot_counter) {
            shade_above_the_line();
        }
        draw_grid();
        out << "</g>\n";
        if (picture.work == picture_t::kind::dot_counter) {
            draw_the_line();
        } else if (picture.work == picture_t::kind::pair_finder) {
            join_the_pair();
        }
        draw_dots();
        long long line = 0;
        out << "<text x=\"16\" y=\"" << caption_top
            << "\" font-size=\"15\" font-weight=\"bold\" fill=\"#1f2328\">"
            << escaped{picture.answer} << "</text>\n";
        caption_after_answer(picture, [&](auto write) {
            out << "<text x=\"16\" y=\"" << caption_top + caption_line * ++line
                << "\" font-size=\"13\" fill=\"#1f2328\">";
            write(out);
            out << "</text>\n";
        });
        out << "</svg>\n";
    }

  private:
    // A point in hundredths of a pixel.
    struct point_t {
        long long x;
        long long y;
    };

    std::string label(long long tick) const {
        return tick_text(tick * frame.step.digit, frame.step.exponent, scientific);
    }
    // Where a tick of either axis lies along it, from the plot's left or bottom edge.
    long long along(long long ticks_from_first) const {
        return ticks_from_first * plot_pixels * 100 / frame.steps;
    }
    long long plot_left() const {
        return left * 100;
    }
    long long plot_right() const {
        return (left + plot_pixels) * 100;
    }
    long long plot_top() const {
        return top * 100;
    }
    long long plot_bottom() const {
        return (top + plot_pixels) * 100;
    }

    // How far `distance` goes across the plot, rounded to the nearest hundredth of a pixel.
    long long scaled(const exact_integer_t& distance) const {
        constexpr auto doubled_hundredths = static_cast<std::uint32_t>(plot_pixels * 200);
        exact_integer_t doubled = distance.times(doubled_hundredths) +
                                  frame.step.exact.times(static_cast<std::uint32_t>(frame.steps));
        return floor_in_steps(doubled, frame.step)
            .floor_divided(static_cast<std::uint32_t>(2 * frame.steps))
            .to_long_long();
    }
    point_t position(const picture_t::dot_t& dot) const {
        exact_integer_t left_edge = frame.step.exact * exact_integer_t(frame.first_x);
        exact_integer_t top_edge = frame.step.exact * exact_integer_t(frame.first_y + frame.steps);
        return {plot_left() + scaled(exact(dot.x) - left_edge),
                plot_top() + scaled(top_edge - exact(dot.y))};
    }
    // Where 0, 0 lies, on the plot or off it.
    point_t origin() const {
        return {plot_left() - along(frame.first_x), plot_bottom() + along(frame.first_y)};
    }

    void draw_grid() {
        out << "<path d=\"";
        for (long long tick = 0; tick <= frame.steps; ++tick) {
            out << 'M' << px{plot_left() + along(tick)} << ' ' << px{plot_top()} << 'V'
                << px{plot_bottom()} << 'M' << px{plot_left()} << ' '
                << px{plot_bottom() - along(tick)} << 'H' << px{plot_right()};
        }
        out << "\" stroke=\"#d8dee4\" fill=\"none\"/>\n";
        // The axes themselves, where they cross the frame.
        point_t zero = origin();
        bool vertical = frame.first_x <= 0 && 0 <= frame.first_x + frame.steps;
        bool horizontal = frame.first_y <= 0 && 0 <= frame.first_y + frame.steps;
        if (vertical || horizontal) {
            out << "<path d=\"";
            if (vertical) {
                out << 'M' << px{zero.x} << ' ' << px{plot_top()} << 'V' << px{plot_bottom()};
            }
            if (horizontal) {
                out << 'M' << px{plot_left()} << ' ' << px{zero.y} << 'H' << px{plot_right()};
            }
            out << "\" stroke=\"#57606a\" fill=\"none\"/>\n";
        }
        out << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << plot_pixels
            << "\" height=\"" << plot_pixels << "\" stroke=\"#57606a\" fill=\"none\"/>\n";
        for (long long tick = 0; tick <= frame.steps; ++tick) {
            out << "<text class=\"x-tick\" x=\"" << px{plot_left() + along(tick)} << "\" y=\""
                << top + plot_pixels + 18 << "\" text-anchor=\"middle\" fill=\"#1f2328\">"
                << label(frame.first_x + tick) << "</text>\n"
                << "<text class=\"y-tick\" x=\"" << left - 6 << "\" y=\""
                << px{plot_bottom() - along(tick)}
                << "\" text-anchor=\"end\" dominant-baseline=\"central\" fill=\"#1f2328\">"
                << label(frame.first_y + tick) << "</text>\n";
        }
    }

    // The line y = -x in hundredths of a pixel: y - x is the same all along it, as it is at 0, 0.
    long long line_offset() const {
        point_t zero = origin();
        return zero.y - zero.x;
    }
    bool above_the_line(point_t point) const {
        return point.y < point.x + line_offset();
    }
    point_t on_the_line_at_x(long long x) const {
        return {x, x + line_offset()};
    }
    point_t on_the_line_at_y(long long y) const {
        return {y - line_offset(), y};
    }

    // The part of the plot above y = -x, cut from the square one edge at a time.
    void shade_above_the_line() {
        const point_t corners[] = {{plot_left(), plot_top()},
                                   {plot_right(), plot_top()},
                                   {plot_right(), plot_bottom()},
                                   {plot_left(), plot_bottom()}};
        // A square cut by a line keeps at most five of its corners and cuts.
        point_t points[8];
        int count = 0;
        for (int k = 0; k < 4; ++k) {
            point_t from = corners[k];
            point_t to = corners[(k + 1) % 4];
            if (above_the_line(from)) {
                points[count++] = from;
            }
            if (above_the_line(from) != above_the_line(to)) {
                points[count++] =
                    from.x == to.x ? on_the_line_at_x(from.x) : on_the_line_at_y(from.y);
            }
        }
        if (count > 0) {
            out << "<polygon points=\"";
            for (int k = 0; k < count; ++k) {
                out << (k == 0 ? "" : " ") << px{points[k].x} << ',' << px{points[k].y};
            }
            out << "\" fill=\"#e6effa\"/>\n";
        }
    }

    void draw_segment(point_t from, point_t to, const char* colour, const char* thickness) {
        out << "<line x1=\"" << px{from.x} << "\" y1=\"" << px{from.y} << "\" x2=\"" << px{to.x}
            << "\" y2=\"" << px{to.y} << "\" stroke=\"" << colour << "\" stroke-width=\""
            << thickness << "\" aria-hidden=\"true\"/>\n";
    }

    // The line y = -x from where it enters the plot to where it leaves it, if it crosses it.
    void draw_the_line() {
        point_t ends[2];
        int found = 0;
        point_t candidates[] = {on_the_line_at_x(plot_left()), on_the_line_at_y(plot_top()),
                                on_the_line_at_y(plot_bottom()), on_the_line_at_x(plot_right())};
        for (point_t point : candidates) {
            bool inside = point.x >= plot_left() && point.x <= plot_right() &&
                          point.y >= plot_top() && point.y <= plot_bottom();
            bool again = found > 0 && ends[0].x == point.x && ends[0].y == point.y;
            if (inside && !again && found < 2) {
                ends[found++] = point;
            }
        }
        if (found == 2) {
            draw_segment(ends[0], ends[1], "#0b5cad", "1.5");
        }
    }

    void join_the_pair() {
        point_t ends[2];
        int found = 0;
        for (std::size_t i = 0; i < picture.dots.size(); ++i) {
            if (picture.dots[i].named && found < 2) {
                ends[found++] = places[i];
            }
        }
        if (found == 2) {
            draw_segment(ends[0], ends[1], "#b3261e", "2");
        }
    }

    // Each dot as a circle, filled if the answer names it, hollow if not, with its index and
    // coordinates for the pointer and for scripts; then the labels, one for each spot.
    void draw_dots() {
        const char* named_class =
            picture.work == picture_t::kind::pair_finder ? " chosen" : " counted";
        const char* named_colour =
            picture.work == picture_t::kind::pair_finder ? "#b3261e" : "#0b5cad";
        out << "<g>\n";
        for (std::size_t i = 0; i < picture.dots.size(); ++i) {
            const picture_t::dot_t& dot = picture.dots[i];
            point_t at = places[i];
            auto index = static_cast<long long>(i);
            out << "<circle class=\"dot" << (dot.named ? named_class : "") << "\" cx=\"" << px{at.x}
                << "\" cy=\"" << px{at.y} << "\" r=\"4.5\" data-index=\"" << index << "\" data-x=\""
                << shortest{dot.x} << "\" data-y=\"" << shortest{dot.y} << "\" fill=\""
                << (dot.named ? named_colour : "#ffffff") << "\" stroke=\""
                << (dot.named ? named_colour : "#57606a") << "\" stroke-width=\"1.5\"><title>dot "
                << index << ": X = " << shortest{dot.x} << ", Y = " << shortest{dot.y}
                << "</title></circle>\n";
        }
        out << "</g>\n<g aria-hidden=\"true\" font-size=\"11\" fill=\"#1f2328\">\n";
        for (std::size_t i = 0; i < picture.dots.size(); ++i) {
            if (!first_at_its_spot(i)) {
                continue;
            }
            point_t at = places[i];
            // On the side of the dot that faces the middle, so that it stays on the picture.
            bool on_the_left = at.x > plot_left() + plot_pixels * 50;
            out << "<text x=\"" << px{at.x + (on_the_left ? -700 : 700)} << "\" y=\""
                << px{at.y - 700} << '"' << (on_the_left ? " text-anchor=\"end\"" : "") << '>';
            const char* separator = "";
            for (std::size_t j = i; j < picture.dots.size(); ++j) {
                if (same_spot(i, j)) {
                    out << separator << static_cast<long long>(j);
                    separator = ", ";
                }
            }
            out << "</text>\n";
        }
        out << "</g>\n";
    }

    bool same_spot(std::size_t i, std::size_t j) const {
        return picture.dots[i].x == picture.dots[j].x && picture.dots[i].y == picture.dots[j].y;
    }
    bool first_at_its_spot(std::size_t i) const {
        for (std::size_t j = 0; j < i; ++j) {
            if (same_spot(i, j)) {
                return false;
            }
        }
        return true;
    }

    const picture_t& picture;
    writer_t& out;
    frame_t frame;
    std::vector<point_t> places;
    bool scientific = false;
    long long left = 0;
    long long width = 0;
    long long height = 0;
};

} // namespace

picture_file_t::~picture_file_t() {
    if (file != nullptr) {
        // A file opened but never written, should the run end first: nothing is lost if it fails.
        static_cast<void>(std::fclose(file));
    }
}

void picture_file_t::fail(const std::string& why) {
    // The whole path, escaped: the one to mend may differ from another only at its end.
    reason = "cannot write " + quoted(path, '\'', path.size()) + ": " + why;
}

bool picture_file_t::open(const std::string& where) {
    path = where;
    file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        fail(std::strerror(errno));
    }
    return file != nullptr;
}

bool picture_file_t::write(const picture_t& picture) {
    file_sink_t sink(file);
    writer_t out(sink);
    drawing_t(picture, out).draw();
    out.flush();
    std::FILE* written = file;
    file = nullptr;
    // Each write is sent to the system at once, so a close fails only where the system loses
    // what it took, as a network's file system may.
    bool closed = std::fclose(written) == 0;
    if (out.failed() || !closed) {
        fail(out.failed() ? out.error() : std::strerror(errno));
    }
    return !out.failed() && closed;
}
