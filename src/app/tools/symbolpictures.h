#pragma once

#include <QString>

// The symbols: the Webdings codes 32 to 255. The on-screen text draws
// the character after U+0080 as the picture of its Webdings code.
inline constexpr int kFirstSymbolCode = 32;
inline constexpr int kLastSymbolCode = 255;
inline constexpr int kSymbolCount = kLastSymbolCode - kFirstSymbolCode + 1;

// What the on-screen text draws for `code`: the character that stands for its
// Webdings picture, or the code's own character when it has none.
QString SymbolPicture(int code);

// The text that shows as the picture of `code` in a reminder's message: the
// symbol mark U+0080 followed by the code's own character.
QString SymbolClipboardText(int code);
