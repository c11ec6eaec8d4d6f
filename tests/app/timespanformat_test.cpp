#include "app/timespanformat.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Case {
    int64_t seconds;
    const char* format;
    const char* expected;
};

const Case kCases[] = {
    {0, "%H:%M:%S", "00:00:00"},
    {3723, "%H:%M:%S", "01:02:03"},
    // The hours are those within the day: 25 hours read "01".
    {25 * 3600, "%H:%M:%S", "01:00:00"},
    {25 * 3600, "%D %H", "1 01"},
    {2 * 86400 + 59, "%D:%H:%M:%S", "2:00:00:59"},
    {86399, "%D %H:%M:%S", "0 23:59:59"},
    // Days are not limited to two digits or 32 bits.
    {1'000'000'000'000, "%D", "11574074"},
    {61, "100%% %S", "100% 01"},
    {61, "%%S", "%S"},
    // Unknown codes vanish together with their "%".
    {3723, "%X%H%y:%M", "01:02"},
    {5, "%d%S", "05"},
    // A "%" at the very end is dropped, not read past.
    {5, "%S%", "05"},
    {5, "%", ""},
    {5, "abc%", "abc"},
    // UTF-8 text is copied whole; a Cyrillic letter after "%" goes entirely.
    {7, "Время %S", "Время 07"},
    {7, "%дa%S", "a07"},
    {7, "%д", ""},
    {7, "", ""},
};

TEST(FormatTimeSpan, Codes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.format) + " with " + std::to_string(c.seconds));
        EXPECT_EQ(FormatTimeSpan(c.seconds, c.format), c.expected);
    }
}

}  // namespace
