/*
 * Maps a Webdings code to the character the on-screen text draws for it, and builds the text to
 * paste.
 */
#include "app/tools/symbolpictures.h"

#include "clock/textlayout.h"
#include "clock/webdingsmap.h"

QString SymbolPicture(int code) {
    const char32_t mapped = WebdingsToUnicode(static_cast<char32_t>(code));
    // A zero from the map means the code has no picture, so the code's own character is drawn.
    const char32_t shown = mapped != 0 ? mapped : static_cast<char32_t>(code);
    return QString::fromUcs4(&shown, 1);
}

QString SymbolClipboardText(int code) {
    return QString(QChar(kSymbolMark)) + QChar(static_cast<char16_t>(code));
}
