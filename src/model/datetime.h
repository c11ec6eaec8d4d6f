#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "model/datetimespan.h"

// A point in local wall-clock time as an OLE automation date: days since
// 1899-12-30 00:00 with the time of day as the fraction, plus a status.
// Dates before the epoch keep the time of day as a positive fraction of a
// negative day number (-1.25 is 1899-12-29 06:00), so they are mapped onto a
// linear scale before any comparison or arithmetic.
class DateTime {
public:
    enum Status : int32_t { Valid = 0, Invalid = 1, Null = 2 };

    // Smallest and largest representable dates: 0100-01-01 and 9999-12-31 23:59:59.
    static constexpr double kMinOle = -657434.0;
    static constexpr double kMaxOle = 2958465.99999;

    DateTime() = default;  // 0.0, valid: 1899-12-30 00:00:00
    explicit DateTime(double ole, Status status = Valid);
    // Invalid when any field is out of range or the day does not exist in the month.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static DateTime FromTm(const std::tm& tm);  // fields only; isdst ignored
    // Local time of the C library, whole seconds.
    static DateTime FromTimeT(std::time_t t);
    static DateTime MakeInvalid() { return DateTime(0.0, Invalid); }
    static DateTime MakeNull() { return DateTime(0.0, Null); }

    double ole() const { return m_dt; }
    Status status() const { return m_status; }
    bool IsValid() const { return m_status == Valid; }

    // Calendar fields, rounded to the nearest second. Zero/false when not valid.
    bool GetAsTm(std::tm& out) const;
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 Sunday ... 7 Saturday, 0 when not valid
    // Whole days since the epoch of the calendar date (time of day ignored).
    int64_t GetDayNumber() const;
    // The date split without calendar work: day number and second of the day,
    // rounded to the nearest second. False when not valid.
    bool GetDayAndSeconds(int64_t& day, int& seconds) const;
    // The moment `seconds` after the start of day `day` (0 <= seconds < 86400).
    static DateTime FromDayAndSeconds(int64_t day, int seconds);

    // Local time_t of the fields through mktime (-1 when not valid).
    std::time_t ToTimeT() const;

    // strftime over the calendar fields. "Invalid DateTime" when invalid, "" when null.
    std::string Format(const char* format) const;
    std::string Format(const std::string& format) const { return Format(format.c_str()); }
    // ISO 8601 "YYYY-MM-DDTHH:MM:SS", or "" when not valid.
    std::string ToIso() const;
    // Parses "YYYY-MM-DDTHH:MM:SS" (or with a blank instead of T); invalid when it does not parse.
    static DateTime FromIso(const std::string& text);

    // Linear day value: equal to ole() from the epoch on, continuous before it.
    double Linear() const { return ToLinear(m_dt); }
    static double ToLinear(double ole);
    static double FromLinear(double linear);

    // A comparison involving a value that is not valid is false. Values compare
    // to the millisecond, so a moment reached by adding seconds equals the same
    // moment built from its fields.
    bool operator==(const DateTime& o) const;
    bool operator!=(const DateTime& o) const;
    bool operator<(const DateTime& o) const;
    bool operator<=(const DateTime& o) const;
    bool operator>(const DateTime& o) const;
    bool operator>=(const DateTime& o) const;

    DateTime operator+(const DateTimeSpan& span) const;
    DateTime operator-(const DateTimeSpan& span) const;
    DateTimeSpan operator-(const DateTime& o) const;

    // Exact representation: same bits and status (for storage round trips).
    bool SameAs(const DateTime& o) const;

private:
    bool Comparable(const DateTime& o) const;
    int64_t Millis() const;

    double m_dt = 0.0;
    Status m_status = Valid;
};
