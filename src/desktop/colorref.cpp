/*
 * Converts between 0x00BBGGRR values and QColor: red sits in the low byte, and the top byte and
 * the alpha are dropped.
 */
#include "desktop/colorref.h"

namespace {

// One byte of the value: shift 8 of 0x00336699 gives 0x66.
int Component(std::uint32_t colorref, int shift) {
    return static_cast<int>((colorref >> shift) & 0xFF);
}

}  // namespace

QColor ColorFromRef(std::uint32_t colorref) {
    return QColor(Component(colorref, 0), Component(colorref, 8), Component(colorref, 16));
}

std::uint32_t ColorRefFrom(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) |
           static_cast<std::uint32_t>(color.green()) << 8 |
           static_cast<std::uint32_t>(color.blue()) << 16;
}
