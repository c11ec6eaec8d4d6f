#pragma once

#include <cstdint>

// A length of time as a double number of days, with the same status rule as
// DateTime (a span that is not valid compares false with everything).
class DateTimeSpan {
public:
    enum Status : int32_t { Valid = 0, Invalid = 1, Null = 2 };

    // Half a second in days: the shift away from zero before truncating to
    // whole minutes or seconds, so 89 min 59.6 s counts as 90 minutes.
    static constexpr double kHalfSecond = 5.787037037037037e-6;

    DateTimeSpan() = default;
    explicit DateTimeSpan(double days, Status status = Valid) : m_span(days), m_status(status) {}
    // Built with integer arithmetic: the total in seconds is exact before the division.
    DateTimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds);

    static DateTimeSpan FromSeconds(int64_t seconds) { return DateTimeSpan(0, 0, 0, seconds); }
    static DateTimeSpan FromMinutes(int64_t minutes) { return DateTimeSpan(0, 0, minutes, 0); }

    double days() const { return m_span; }
    Status status() const { return m_status; }
    bool IsValid() const { return m_status == Valid; }

    // Truncated toward zero after the half-second shift.
    int64_t GetTotalMinutes() const;
    int64_t GetTotalSeconds() const;

    bool operator==(const DateTimeSpan& o) const;
    bool operator<(const DateTimeSpan& o) const;

private:
    double Shifted() const;

    double m_span = 0.0;
    Status m_status = Valid;
};
