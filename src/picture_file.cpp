#include "picture_file.h"

#include "exact_float.h"
#include "picture_layout.h"
#include "quoted.h"
#include "writer.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

// The picture's markup: the layout (picture_layout.h) written out as SVG, with its colours and
// its words for assistive technology. Nothing here works out where anything lies.
namespace {

const char ink[] = "#1f2328";
const char grid_colour[] = "#d8dee4";
const char frame_colour[] = "#57606a";
const char shade_colour[] = "#e6effa";
const char counted_colour[] = "#0b5cad";
const char chosen_colour[] = "#b3261e";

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

class svg_writer_t {
  public:
    svg_writer_t(const picture_t& picture, const picture_layout_t& layout, writer_t& out)
        : picture(picture), layout(layout), out(out) {}

    void write() {
        write_head();
        out << "<g aria-hidden=\"true\">\n";
        if (!layout.shade.empty()) {
            out << "<polygon points=\"";
            write_points(layout.shade, ",", " ");
            out << "\" fill=\"" << shade_colour << "\"/>\n";
        }
        write_grid();
        out << "</g>\n";
        if (!layout.line.empty()) {
            bool pair = picture.work == picture_t::kind::pair_finder;
            out << "<line x1=\"" << px{layout.line[0].x} << "\" y1=\"" << px{layout.line[0].y}
                << "\" x2=\"" << px{layout.line[1].x} << "\" y2=\"" << px{layout.line[1].y}
                << "\" stroke=\"" << (pair ? chosen_colour : counted_colour) << "\" stroke-width=\""
                << px{layout.line_width} << "\" aria-hidden=\"true\"/>\n";
        }
        write_dots();
        write_labels();
        write_caption();
        out << "</svg>\n";
    }

  private:
    // The root, which scales down to a narrow window while it keeps its own size for an editor,
    // and the words for assistive technology: the caption as the title, and the description.
    void write_head() {
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << px{layout.width}
            << "\" height=\"" << px{layout.height} << "\" viewBox=\"0 0 " << px{layout.width} << ' '
            << px{layout.height}
            << "\" style=\"max-width: 100%; height: auto\" role=\"img\""
               " aria-labelledby=\"dots-title\" aria-describedby=\"dots-desc\""
               " font-family=\"sans-serif\" font-size=\""
            << px{layout.tick_font.size} << "\">\n<title id=\"dots-title\">";
        for (std::size_t k = 0; k < layout.caption.size(); ++k) {
            out << (k == 0 ? "" : " ") << escaped{layout.caption[k]};
        }
        out << "</title>\n<desc id=\"dots-desc\">" << escaped{layout.description}
            << "</desc>\n<rect width=\"" << px{layout.width} << "\" height=\"" << px{layout.height}
            << "\" fill=\"#ffffff\"/>\n";
    }

    void write_points(const std::vector<point_t>& points, const char* within, const char* between) {
        for (std::size_t k = 0; k < points.size(); ++k) {
            out << (k == 0 ? "" : between) << px{points[k].x} << within << px{points[k].y};
        }
    }

    void write_grid() {
        const box_t& plot = layout.plot;
        out << "<path d=\"";
        for (const tick_t& tick : layout.x_ticks) {
            out << 'M' << px{tick.at} << ' ' << px{plot.top} << 'V' << px{plot.bottom};
        }
        for (const tick_t& tick : layout.y_ticks) {
            out << 'M' << px{plot.left} << ' ' << px{tick.at} << 'H' << px{plot.right};
        }
        out << "\" stroke=\"" << grid_colour << "\" fill=\"none\"/>\n";
        if (layout.has_y_axis || layout.has_x_axis) {
            out << "<path d=\"";
            if (layout.has_y_axis) {
                out << 'M' << px{layout.y_axis_at} << ' ' << px{plot.top} << 'V' << px{plot.bottom};
            }
            if (layout.has_x_axis) {
                out << 'M' << px{plot.left} << ' ' << px{layout.x_axis_at} << 'H' << px{plot.right};
            }
            out << "\" stroke=\"" << frame_colour << "\" fill=\"none\"/>\n";
        }
        out << "<rect x=\"" << px{plot.left} << "\" y=\"" << px{plot.top} << "\" width=\""
            << px{plot.right - plot.left} << "\" height=\"" << px{plot.bottom - plot.top}
            << "\" stroke=\"" << frame_colour << "\" fill=\"none\"/>\n";
        for (const tick_t& tick : layout.x_ticks) {
            out << "<text class=\"x-tick\" x=\"" << px{tick.label_at.x} << "\" y=\""
                << px{tick.label_at.y} << "\" text-anchor=\"middle\" fill=\"" << ink << "\">"
                << tick.label << "</text>\n";
        }
        for (const tick_t& tick : layout.y_ticks) {
            out << "<text class=\"y-tick\" x=\"" << px{tick.label_at.x} << "\" y=\""
                << px{tick.label_at.y}
                << "\" text-anchor=\"end\" dominant-baseline=\"central\" fill=\"" << ink << "\">"
                << tick.label << "</text>\n";
        }
        if (!layout.x_offset.empty()) {
            out << "<text class=\"x-offset\" x=\"" << px{layout.x_offset_at.x} << "\" y=\""
                << px{layout.x_offset_at.y} << "\" text-anchor=\"end\" fill=\"" << ink << "\">"
                << layout.x_offset << "</text>\n";
        }
        if (!layout.y_offset.empty()) {
            out << "<text class=\"y-offset\" x=\"" << px{layout.y_offset_at.x} << "\" y=\""
                << px{layout.y_offset_at.y} << "\" fill=\"" << ink << "\">" << layout.y_offset
                << "</text>\n";
        }
    }

    // Each dot as a circle, filled if the answer names it, hollow if not, with its index and
    // coordinates for the pointer and for scripts.
    void write_dots() {
        bool pair = picture.work == picture_t::kind::pair_finder;
        const char* named_class = pair ? " chosen" : " counted";
        const char* named_colour = pair ? chosen_colour : counted_colour;
        out << "<g>\n";
        for (std::size_t i = 0; i < picture.dots.size(); ++i) {
            const picture_t::dot_t& dot = picture.dots[i];
            auto index = static_cast<long long>(i);
            out << "<circle class=\"dot" << (dot.named ? named_class : "") << '"';
            if (pair && dot.named) {
                out << " id=\"dot-" << index << '"';
            }
            out << " cx=\"" << px{layout.dots[i].x} << "\" cy=\"" << px{layout.dots[i].y}
                << "\" r=\"" << px{layout.dot_radius} << "\" data-index=\"" << index
                << "\" data-x=\"" << shortest{dot.x} << "\" data-y=\"" << shortest{dot.y}
                << "\" fill=\"" << (dot.named ? named_colour : "#ffffff") << "\" stroke=\""
                << (dot.named ? named_colour : frame_colour) << "\" stroke-width=\""
                << px{layout.dot_outline} << "\"><title>dot " << index
                << ": X = " << shortest{dot.x} << ", Y = " << shortest{dot.y}
                << "</title></circle>\n";
        }
        out << "</g>\n";
        if (pair) {
            // The pair again, above every other dot, which would cover it where dots share a
            // spot or lie on a line; the dots stay in their order, once, for assistive
            // technology.
            out << "<g aria-hidden=\"true\">\n";
            for (std::size_t i = 0; i < picture.dots.size(); ++i) {
                if (picture.dots[i].named) {
                    out << "<use href=\"#dot-" << static_cast<long long>(i) << "\"/>\n";
                }
            }
            out << "</g>\n";
        }
    }

    void write_labels() {
        out << "<g class=\"labels\" aria-hidden=\"true\" font-size=\"" << px{layout.label_font.size}
            << "\" fill=\"" << ink << "\">\n";
        for (const dot_label_t& label : layout.labels) {
            out << "<text x=\"" << px{label.at.x} << "\" y=\"" << px{label.at.y} << '"'
                << (label.side == dot_label_t::anchor::end      ? " text-anchor=\"end\""
                    : label.side == dot_label_t::anchor::middle ? " text-anchor=\"middle\""
                                                                : "")
                << '>' << label.text << "</text>\n";
        }
        out << "</g>\n";
    }

    void write_caption() {
        for (std::size_t k = 0; k < layout.caption.size(); ++k) {
            const font_t& font = caption_font_of(layout, k);
            out << "<text x=\"" << px{layout.caption_at[k].x} << "\" y=\""
                << px{layout.caption_at[k].y} << "\" font-size=\"" << px{font.size} << '"'
                << (font.bold ? " font-weight=\"bold\"" : "") << " fill=\"" << ink << "\">"
                << escaped{layout.caption[k]} << "</text>\n";
        }
    }

    const picture_t& picture;
    const picture_layout_t& layout;
    writer_t& out;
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
    svg_writer_t(picture, layout_of(picture), out).write();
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
