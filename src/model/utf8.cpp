/*
 * Converts between code points, UTF-8 bytes and UTF-16 units, and counts or cuts UTF-8 text by
 * code points. NextUtf8 is the single decoder. The counting, cutting and UTF-16 functions all step
 * through text with it, so they share its rule: a byte that starts no well-formed sequence is one
 * U+FFFD and one code point, and it is consumed alone. AppendUtf8 is the single encoder, and
 * Utf16ToUtf8 feeds it.
 */
#include "model/utf8.h"

#include <cstring>

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

// The range of cp picks the length; e.g. U+00E9 gives 0xC0|(0xE9>>6)=0xC3, then
// 0x80|(0xE9&0x3F)=0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Requires pos < text.size(); every caller here loops only while that holds.
char32_t NextUtf8(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len;
    char32_t cp;
    // The smallest code point each length may carry; anything below is an overlong form, such as
    // C0 80 for NUL, and is rejected below.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        // Stray continuation bytes (80 to BF) and bytes F8 to FF start no sequence.
        ++pos;
        return kReplacement;
    }
    // For a sequence cut off by the end of the text, only its lead byte is consumed, so each byte
    // left after it decodes as U+FFFD too.
    if (pos + len > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Four-byte forms above U+10FFFF pass the lead-byte test but are rejected here, as are
    // surrogate values, which UTF-8 does not carry.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += len;
    return cp;
}

std::string Utf8Truncate(const std::string& text, size_t maxChars) {
    return text.substr(0, Utf8Prefix(text, maxChars));
}

size_t Utf8Prefix(std::string_view text, size_t maxChars) {
    size_t pos = 0;
    // An invalid byte counts as one code point, so the cut never lands inside a well-formed
    // sequence.
    for (size_t n = 0; n < maxChars && pos < text.size(); ++n) {
        NextUtf8(text, pos);
    }
    return pos;
}

size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) {
        NextUtf8(text, pos);
    }
    return n;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = NextUtf8(text, pos);
        // Above the BMP the result is a surrogate pair: U+1F600 gives 0xD800+(0xF600>>10)=0xD83D,
        // then 0xDC00+(0xF600&0x3FF)=0xDE00.
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // One byte per unit is a lower bound; the string grows past it for non-ASCII text.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000+(0x3D<<10)+0x200 = U+1F600, and ++i skips the low
            // half.
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

bool IsAscii(std::string_view text) {
    // Eight bytes at a time: this runs over every string of a document.
    const char* p = text.data();
    size_t n = text.size();
    while (n >= 8) {
        uint64_t w;
        // memcpy reads the eight bytes with no alignment need; the mask holds the top bit of each
        // byte, which is set only in non-ASCII bytes.
        std::memcpy(&w, p, 8);
        if (w & 0x8080808080808080ULL) {
            return false;
        }
        p += 8;
        n -= 8;
    }
    // The last 0 to 7 bytes, one at a time.
    while (n-- > 0) {
        if (static_cast<unsigned char>(*p++) & 0x80) {
            return false;
        }
    }
    return true;
}
