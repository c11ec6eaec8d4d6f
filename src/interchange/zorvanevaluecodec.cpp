#include "interchange/zorvanevaluecodec.h"

#include <bit>
#include <charconv>
#include <cstdio>

#include "model/utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
const char kHex[] = "0123456789ABCDEF";

// The length of the well-formed UTF-8 sequence at `pos`, or 0 when the byte
// there starts none.
size_t SequenceLength(std::string_view text, size_t pos, char32_t& cp) {
    size_t next = pos;
    cp = NextUtf8(text, next);
    const size_t length = next - pos;
    // NextUtf8 steps one byte over a malformed sequence and gives U+FFFD; a
    // real U+FFFD takes three bytes.
    return cp == kReplacement && length == 1 ? 0 : length;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

template <typename T>
bool ParseWhole(std::string_view text, T& out, int base = 10) {
    if (text.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string ZorvaneValueCodec::EncodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto escape = [&](unsigned char byte) {
        out.push_back('%');
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0x0F]);
    };
    // libical trims blanks around a value; those are escaped too.
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            const bool outerBlank = byte == ' ' && (pos < first || pos > last);
            if (byte < 0x20 || byte == 0x7F || byte == '%' || outerBlank) {
                escape(byte);
            } else {
                out.push_back(static_cast<char>(byte));
            }
            ++pos;
            continue;
        }
        char32_t cp = 0;
        const size_t length = SequenceLength(text, pos, cp);
        if (length == 0) {
            escape(byte);
            ++pos;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

std::optional<std::string> ZorvaneValueCodec::DecodeText(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out.push_back(value[i]);
            continue;
        }
        if (i + 2 >= value.size()) {
            return std::nullopt;
        }
        const int high = HexDigit(value[i + 1]);
        const int low = HexDigit(value[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

std::string ZorvaneValueCodec::EncodeDateTime(const DateTime& dt) {
    std::string out = std::to_string(static_cast<int32_t>(dt.status()));
    out.push_back(' ');
    // The fields are the readable form; they are used only when they name
    // exactly the stored value.
    const DateTime value(dt.ole());
    const std::string iso = value.ToIso();
    if (!iso.empty() && DateTime::FromIso(iso).SameAs(value)) {
        return out + iso;
    }
    char bits[24];
    std::snprintf(bits, sizeof bits, "0x%016llX",
                  static_cast<unsigned long long>(std::bit_cast<uint64_t>(dt.ole())));
    return out + bits;
}

std::optional<DateTime> ZorvaneValueCodec::DecodeDateTime(std::string_view value) {
    const size_t blank = value.find(' ');
    int32_t status = 0;
    if (blank == std::string_view::npos || !ParseWhole(value.substr(0, blank), status)) {
        return std::nullopt;
    }
    const std::string_view rest = value.substr(blank + 1);
    if (rest.size() == 18 && rest.starts_with("0x")) {
        uint64_t bits = 0;
        if (!ParseWhole(rest.substr(2), bits, 16)) {
            return std::nullopt;
        }
        return DateTime(std::bit_cast<double>(bits), static_cast<DateTime::Status>(status));
    }
    const DateTime parsed = DateTime::FromIso(std::string(rest));
    if (!parsed.IsValid()) {
        return std::nullopt;
    }
    return DateTime(parsed.ole(), static_cast<DateTime::Status>(status));
}

std::string ZorvaneValueCodec::EncodeInt(int32_t value) {
    return std::to_string(value);
}

std::optional<int32_t> ZorvaneValueCodec::DecodeInt(std::string_view value) {
    int32_t out = 0;
    if (!ParseWhole(value, out)) {
        return std::nullopt;
    }
    return out;
}

std::string ZorvaneValueCodec::DisplayText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = NextUtf8(text, pos);
        const bool control = cp < 0x20 ? cp != '\t' && cp != '\n' : cp == 0x7F;
        const bool fontMark = cp >= 0x80 && cp <= 0x82;
        if (!control && !fontMark) {
            AppendUtf8(out, cp);
        }
    }
    return out;
}

std::string ZorvaneValueCodec::ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        AppendUtf8(out, NextUtf8(text, pos));
    }
    return out;
}
