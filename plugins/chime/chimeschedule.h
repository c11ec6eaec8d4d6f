#pragma once

#include <bitset>
#include <chrono>
#include <ctime>
#include <optional>

// When the chime sounds: once at each chosen full hour of local time. A full
// hour found more than kLateness after it began (the computer slept through
// it, the clock was set forward) is let go in silence rather than chimed late.
class ChimeSchedule {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr std::chrono::seconds kLateness{59};

    void SetHours(const std::bitset<24>& hours) { m_hours = hours; }
    const std::bitset<24>& Hours() const { return m_hours; }

    // True once for each chosen full hour, when `now` lies within kLateness
    // of its start; the same hour never twice.
    bool Due(TimePoint now);

    // How long from `now` to the next full hour of local time (never zero:
    // at a full hour it is the one after).
    static std::chrono::nanoseconds UntilNextFullHour(TimePoint now);

private:
    std::bitset<24> m_hours;
    std::optional<std::time_t> m_lastChimed;  // the start of the hour chimed last
};
