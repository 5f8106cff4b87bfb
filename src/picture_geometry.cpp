#include "picture_geometry.h"

namespace {

// The advance of each printable ASCII character, from the space to the tilde, in thousandths of
// an em, the larger of DejaVu Sans's and Liberation Sans's and rounded up; and of their bold
// faces.
constexpr unsigned short regular_widths[95] = {
    318, 401, 460, 838, 637, 951, 780, 275, 391, 391, 500, 838, 318, 361,  318, 337, 637, 637, 637,
    637, 637, 637, 637, 637, 637, 637, 337, 337, 838, 838, 838, 557, 1016, 685, 687, 723, 771, 667,
    611, 778, 752, 295, 500, 667, 558, 863, 749, 788, 667, 788, 723, 667,  611, 732, 685, 989, 686,
    667, 686, 391, 337, 391, 838, 557, 500, 613, 635, 550, 635, 616, 353,  635, 634, 278, 278, 580,
    278, 975, 634, 612, 635, 635, 412, 521, 393, 634, 592, 818, 592, 592,  525, 637, 337, 637, 838,
};
constexpr unsigned short bold_widths[95] = {
    349,  457, 521, 838, 696, 1002, 873, 307,  458, 458, 523, 838, 380, 416,  380, 366,
    696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 611,
    1000, 774, 763, 734, 831, 684,  684, 821,  837, 373, 557, 775, 638, 996,  837, 851,
    733,  851, 771, 721, 683, 813,  774, 1104, 771, 725, 726, 458, 366, 458,  838, 557,
    500,  675, 716, 593, 716, 679,  436, 716,  712, 343, 343, 666, 343, 1042, 712, 688,
    716,  716, 494, 596, 479, 712,  652, 924,  646, 652, 583, 712, 366, 712,  838,
};

// Any other character, such as a letter of another script, a whole em: a byte that goes on a
// character of UTF-8 takes nothing more.
constexpr unsigned short other_width = 1000;

} // namespace

long long text_width(const std::string& text, font_t font) {
    const unsigned short* widths = font.bold ? bold_widths : regular_widths;
    long long thousandths = 0;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        bool printable = byte >= 0x20 && byte < 0x7f;
        bool continuing = (byte & 0xc0) == 0x80;
        thousandths += printable ? widths[byte - 0x20] : continuing ? 0 : other_width;
    }
    // Rounded up to a hundredth of a pixel.
    return (thousandths * font.size + 999) / 1000;
}
