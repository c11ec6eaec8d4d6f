#pragma once

#include <cstdint>
#include <string>

// Formats a count of seconds for the stopwatch. Codes: "%D" whole days, "%H"
// hours within the day, "%M" minutes within the hour, "%S" seconds within the
// minute (each of the last three with at least two digits), "%%" a percent
// sign. A "%" followed by any other character drops both, and a "%" at the very
// end is dropped. So 25 hours with "%H:%M:%S" read "01:00:00".
std::string FormatTimeSpan(int64_t seconds, const std::string& format);
