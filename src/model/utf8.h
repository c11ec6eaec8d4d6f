#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 helpers for text held in memory. Malformed input never fails: each
// byte that does not start a well-formed sequence decodes as U+FFFD.

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);
// Decodes the code point at `pos` and moves `pos` past it.
char32_t NextUtf8(std::string_view text, size_t& pos);
// At most maxChars code points of text.
std::string Utf8Truncate(const std::string& text, size_t maxChars);
// How many code points `text` holds.
size_t Utf8Length(std::string_view text);
// Where the first maxChars code points of `text` end (its size when it holds
// no more); reads no further.
size_t Utf8Prefix(std::string_view text, size_t maxChars);
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
bool IsAscii(std::string_view text);
