/*
 * Reads the five colours of the lists window from the skin's Lists section, each key falling back
 * to a colour of the given system palette. It also converts between QColor and the packed
 * red-green-blue integers the profile stores. Read packs each fallback with ToColorRef before
 * handing it to the profile and unpacks what comes back with FromColorRef.
 */
#include "alarm/lists/listsskincolors.h"

#include "skin/profile.h"

namespace {

const char kSection[] = "Lists";

}  // namespace

ListsSkinColors ListsSkinColors::Read(CProfile& store, const QPalette& system) {
    const auto read = [&store](const char* key, const QColor& fallback) {
        return FromColorRef(store.GetColor(kSection, key, ToColorRef(fallback)));
    };
    const QColor buttonFace = system.color(QPalette::Active, QPalette::Button);
    ListsSkinColors colors;
    colors.dialogBackground = read("DialogBackground", buttonFace);
    colors.listBackground = read("ListBackground", buttonFace);
    colors.highlightBackground = read("HighlightBackground", buttonFace);
    colors.text = read("TextColor", system.color(QPalette::Active, QPalette::WindowText));
    colors.highlightText =
        read("TextHighlightColor", system.color(QPalette::Active, QPalette::HighlightedText));
    return colors;
}

// Red is the low byte: 0x00563412 gives red 0x12, green 0x34 and blue 0x56; the top byte is
// ignored and the colour is opaque.
QColor ListsSkinColors::FromColorRef(uint32_t value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

uint32_t ListsSkinColors::ToColorRef(const QColor& color) {
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}
