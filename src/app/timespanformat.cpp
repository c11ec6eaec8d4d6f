/*
 * Turns a count of seconds into text in one pass over the format, copying plain bytes and
 * replacing each "%" code with a part of the span. All four parts are worked out up front from the
 * same count, so each code costs only a lookup.
 */
#include "app/timespanformat.h"

#include <cstdio>

namespace {

// Pads to two digits only; longer values, such as 123, are written whole.
std::string TwoDigits(int64_t value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(value));
    return buf;
}

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string FormatTimeSpan(int64_t seconds, const std::string& format) {
    // Each part is the count at its unit minus what the larger unit already holds. For 90061 s:
    // days 1, hours 25-24 = 1, minutes 1501-1500 = 1, seconds 90061-90060 = 1. Division truncates
    // toward zero, so a negative count gives negative parts, such as -61 s giving minutes -1 and
    // seconds -1.
    const int64_t days = seconds / 86400;
    const int64_t hours = seconds / 3600 - days * 24;
    const int64_t minutes = seconds / 60 - seconds / 3600 * 60;
    const int64_t secs = seconds - seconds / 60 * 60;

    std::string out;
    out.reserve(format.size() + 8);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (++i == format.size()) {
            break;  // a lone "%" at the end has nothing to name
        }
        switch (format[i]) {
            case '%':
                out += '%';
                break;
            case 'D':
                out += std::to_string(days);
                break;
            case 'H':
                out += TwoDigits(hours);
                break;
            case 'M':
                out += TwoDigits(minutes);
                break;
            case 'S':
                out += TwoDigits(secs);
                break;
            default:
                // Drop the whole character after the "%", not just its first byte,
                // so the text stays valid UTF-8.
                while (i + 1 < format.size() && IsContinuationByte(format[i + 1])) {
                    ++i;
                }
                break;
        }
    }
    return out;
}
