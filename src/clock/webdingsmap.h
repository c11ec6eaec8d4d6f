#pragma once

// The symbol font of the on-screen texts is Webdings, which Linux desktops do
// not have. Unicode 7.0 encoded every Webdings picture, so a Webdings code is
// drawn as the Unicode character that stands for its picture, in a font that
// has it.

// The character for Webdings code `code` (0x20-0xFF); 0 when the code has no
// picture (control codes, 0x7F, anything above 0xFF).
char32_t WebdingsToUnicode(char32_t code);
