#pragma once

#include <cstdint>
#include <string>

// "HH:MM:SS.mmm" for a count of milliseconds: the hours within the day, so 25
// hours read "01". A negative count reads as zero.
std::string FormatStopwatchTime(int64_t elapsedMs);

// The count of the stopwatch without its window: when it started, what the
// display showed last, and whether the display is frozen. Times are readings
// of a StopwatchClock, 64-bit milliseconds.
class StopwatchState {
public:
    // Opening and reset alike: counting from `nowMs`, at zero, not frozen.
    void Reset(int64_t nowMs);
    // Freezes the display or releases it; the count goes on either way.
    void ToggleFreeze() { StopwatchFrozen = !StopwatchFrozen; }
    bool IsFrozen() const { return StopwatchFrozen; }

    // The display's update at `nowMs`: takes the count and returns true when
    // the display should show it (false while frozen).
    bool Tick(int64_t nowMs);
    // The count at the last Tick, as the display writes it.
    std::string Text() const { return FormatStopwatchTime(StopwatchElapsed); }

    int64_t StopwatchStart = 0;
    int64_t StopwatchElapsed = 0;
    bool StopwatchFrozen = false;
};
