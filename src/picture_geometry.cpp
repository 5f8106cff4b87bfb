#include "picture_geometry.h"

namespace {

// The advance of each printable ASCII character, from the space to the tilde, in 200ths of an
// em, the larger of DejaVu Sans's and Liberation Sans's and rounded up; and of their bold faces.
constexpr unsigned char regular_widths[95] = {
    64,  81,  92,  168, 128, 191, 156, 55,  79,  79,  100, 168, 64,  73,  64,  68,  128, 128, 128,
    128, 128, 128, 128, 128, 128, 128, 68,  68,  168, 168, 168, 112, 204, 137, 138, 145, 155, 134,
    123, 156, 151, 59,  100, 134, 112, 173, 150, 158, 134, 158, 145, 134, 123, 147, 137, 198, 138,
    134, 138, 79,  68,  79,  168, 112, 100, 123, 127, 110, 127, 124, 71,  127, 127, 56,  56,  116,
    56,  195, 127, 123, 127, 127, 83,  105, 79,  127, 119, 164, 119, 119, 105, 128, 68,  128, 168,
};
constexpr unsigned char bold_widths[95] = {
    70,  92,  105, 168, 140, 201, 175, 62,  92,  92,  105, 168, 76,  84,  76,  74,  140, 140, 140,
    140, 140, 140, 140, 140, 140, 140, 80,  80,  168, 168, 168, 123, 200, 155, 153, 147, 167, 137,
    137, 165, 168, 75,  112, 155, 128, 200, 168, 171, 147, 171, 155, 145, 137, 163, 155, 221, 155,
    145, 146, 92,  74,  92,  168, 112, 100, 135, 144, 119, 144, 136, 88,  144, 143, 69,  69,  134,
    69,  209, 143, 138, 144, 144, 99,  120, 96,  143, 131, 185, 130, 131, 117, 143, 74,  143, 168,
};

// Any other character, such as a letter of another script, a whole em: a byte that goes on a
// character of UTF-8 takes nothing more.
constexpr unsigned char other_width = 200;

} // namespace

long long text_width(const std::string& text, font_t font) {
    const unsigned char* widths = font.bold ? bold_widths : regular_widths;
    long long parts = 0;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        bool printable = byte >= 0x20 && byte < 0x7f;
        bool continuing = (byte & 0xc0) == 0x80;
        parts += printable ? widths[byte - 0x20] : continuing ? 0 : other_width;
    }
    // Rounded up to a hundredth of a pixel.
    return (parts * font.size + 199) / 200;
}
