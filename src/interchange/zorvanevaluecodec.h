#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/datetime.h"

// The values of the program's own iCalendar properties: exact forms of every
// stored field that stay readable where they can. libical writes and reads
// them as plain text; nothing here depends on how it escapes.
class ZorvaneValueCodec {
public:
    // '%', control bytes (C0 and DEL), blanks at either end and bytes
    // outside well-formed UTF-8 as %XX, so that any string, line breaks
    // included, comes back exactly.
    static std::string EncodeText(std::string_view text);
    // The reverse; nothing on a malformed escape.
    static std::optional<std::string> DecodeText(std::string_view value);

    // "STATUS YYYY-MM-DDTHH:MM:SS" when the fields give back the very same
    // value, else "STATUS 0x" and the 16 hex digits of the double.
    static std::string EncodeDateTime(const DateTime& dt);
    static std::optional<DateTime> DecodeDateTime(std::string_view value);

    static std::string EncodeInt(int32_t value);
    static std::optional<int32_t> DecodeInt(std::string_view value);

    // The text as other programs should show it: without the font marks
    // U+0080-U+0082 and control characters other than tab and line feed,
    // malformed bytes as U+FFFD.
    static std::string DisplayText(std::string_view text);
    // Well-formed UTF-8: each malformed byte becomes U+FFFD.
    static std::string ValidUtf8(std::string_view text);
};
