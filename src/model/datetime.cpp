/*
 * Converts between the stored OLE value and calendar fields, strings, time_t and spans. Reading
 * runs through GetDayAndSeconds, which maps the value onto the linear scale, rounds it to whole
 * seconds and splits it by floor division. GetAsTm runs CivilFromDays on that day number, and
 * every field getter, Format, ToIso and ToTimeT read its tm. Building runs the other way: the
 * fields are checked, DaysFromCivil less kEpochDays gives the day, and FromDayAndSeconds adds the
 * time fraction on the side the OLE form needs. Comparisons and arithmetic work on ToLinear
 * values, so dates before the epoch sit on one continuous scale.
 */
#include "model/datetime.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 of a proleptic Gregorian date (era arithmetic, exact for all years).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the last months of the year before, so a leap day falls at the
    // end of the computed year. Trace 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe
    // 135080, and 4*146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Floor division by 400, so negative years fall into the era below and yoe stays in 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March; (153*mp+2)/5 yields the 31/30/31/30/31 month lengths
    // from March on.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years is 146097 days; subtracting 719468 makes 1970-01-01 day 0, as the trace
    // above shows.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: z is days from 1970-01-01, shifted so that day 0 is 1 March of
// year 0.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days at the 4-, 100- and 400-year marks before dividing by 365, so the last
    // day of a leap year stays in its own year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 belong to the civil year after the March-based one.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Computed while compiling: a DateTime made during static initialisation in another
// file must not see it still zero.
constexpr int64_t kEpochDays = DaysFromCivil(1899, 12, 30);

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12; the constructor checks the month before calling this, so the table index
    // stays in range.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Rounds toward minus infinity, where C++ division truncates toward zero: FloorDiv(-1, 86400) is
// -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// A NaN fails both comparisons, so it counts as out of range.
bool InRange(double ole) {
    return ole >= DateTime::kMinOle && ole <= DateTime::kMaxOle;
}

}  // namespace

// Stores the value as given, with no range check.
DateTime::DateTime(double ole, Status status) : m_dt(ole), m_status(status) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    // The month test comes before DaysInMonth, so that call never sees a month outside 1..12. Year
    // 100 is the year of kMinOle.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        // m_dt keeps its default 0.0.
        m_status = Invalid;
        return;
    }
    *this = FromDayAndSeconds(DaysFromCivil(year, month, day) - kEpochDays,
                              hour * 3600 + minute * 60 + second);
}

DateTime DateTime::FromDayAndSeconds(int64_t day, int seconds) {
    const double time = static_cast<double>(seconds) / kSecondsPerDay;
    // Before the epoch the time is subtracted: day -1 with 21600 seconds gives -1.25, 1899-12-29
    // 06:00.
    const double ole = day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time;
    return InRange(ole) ? DateTime(ole) : MakeInvalid();
}

bool DateTime::GetDayAndSeconds(int64_t& day, int& seconds) const {
    if (m_status != Valid || !InRange(m_dt)) {
        return false;
    }
    // Linear turns -1.25 into -0.75. Then total is -64800, FloorDiv gives day -1, and seconds is
    // -64800 + 86400 = 21600.
    const int64_t total = std::llround(Linear() * kSecondsPerDay);
    day = FloorDiv(total, kSecondsPerDay);
    seconds = static_cast<int>(total - day * kSecondsPerDay);
    return true;
}

DateTime DateTime::FromTm(const std::tm& tm) {
    return DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

DateTime DateTime::FromTimeT(std::time_t t) {
    std::tm tm{};
    // On failure of the POSIX local-time conversion the result is invalid rather than a zeroed
    // date.
    if (localtime_r(&t, &tm) == nullptr) {
        return MakeInvalid();
    }
    return FromTm(tm);
}

double DateTime::ToLinear(double ole) {
    if (ole >= 0) {
        return ole;
    }
    // For -1.25, day is -1 and the result is -1 + 0.25 = -0.75, so later values are larger.
    const double day = std::trunc(ole);
    return day + (day - ole);
}

double DateTime::FromLinear(double linear) {
    if (linear >= 0) {
        return linear;
    }
    // The inverse of ToLinear: -0.75 floors to -1 with fraction 0.25 and returns -1.25. A whole
    // negative number stays as it is.
    const double day = std::floor(linear);
    const double frac = linear - day;
    return frac == 0 ? day : day - frac;
}

bool DateTime::GetAsTm(std::tm& out) const {
    out = std::tm{};
    int64_t day = 0;
    int secs = 0;
    if (!GetDayAndSeconds(day, secs)) {
        return false;
    }
    int y = 0, m = 0, d = 0;
    // CivilFromDays counts from 1970, so the epoch offset is added back.
    CivilFromDays(day + kEpochDays, y, m, d);
    // Rounding to the second can carry a value near kMaxOle into the year after 9999, which the
    // fields may not show.
    if (y > 9999) {
        return false;
    }
    out.tm_year = y - 1900;
    out.tm_mon = m - 1;
    out.tm_mday = d;
    out.tm_hour = static_cast<int>(secs / 3600);
    out.tm_min = static_cast<int>(secs / 60 % 60);
    out.tm_sec = static_cast<int>(secs % 60);
    // 1899-12-30 was a Saturday.
    out.tm_wday = static_cast<int>(((day + 6) % 7 + 7) % 7);
    out.tm_yday = static_cast<int>(DaysFromCivil(y, m, d) - DaysFromCivil(y, 1, 1));
    // -1 lets mktime work out for itself whether daylight saving time applies.
    out.tm_isdst = -1;
    return true;
}

namespace {
// Each getter returns 0 when the value has no calendar fields.
template <typename F>
int Field(const DateTime& dt, F f) {
    std::tm tm;
    return dt.GetAsTm(tm) ? f(tm) : 0;
}
}  // namespace

int DateTime::GetYear() const {
    return Field(*this, [](const std::tm& t) { return t.tm_year + 1900; });
}
int DateTime::GetMonth() const {
    return Field(*this, [](const std::tm& t) { return t.tm_mon + 1; });
}
int DateTime::GetDay() const {
    return Field(*this, [](const std::tm& t) { return t.tm_mday; });
}
int DateTime::GetHour() const {
    return Field(*this, [](const std::tm& t) { return t.tm_hour; });
}
int DateTime::GetMinute() const {
    return Field(*this, [](const std::tm& t) { return t.tm_min; });
}
int DateTime::GetSecond() const {
    return Field(*this, [](const std::tm& t) { return t.tm_sec; });
}
int DateTime::GetDayOfWeek() const {
    // Turns the 0-based Sunday count of tm into 1 Sunday ... 7 Saturday.
    return Field(*this, [](const std::tm& t) { return t.tm_wday + 1; });
}

int64_t DateTime::GetDayNumber() const {
    int64_t day = 0;
    int seconds = 0;
    // Rounds like the fields, so 23:59:59.6 counts as the next day.
    return GetDayAndSeconds(day, seconds) ? day : 0;
}

std::time_t DateTime::ToTimeT() const {
    std::tm tm;
    if (!GetAsTm(tm)) {
        return -1;
    }
    // mktime reads the fields as local time and returns -1 when it cannot represent them.
    return std::mktime(&tm);
}

std::string DateTime::Format(const char* format) const {
    // Null is tested before GetAsTm, which also fails for null, so null gives "" and only invalid
    // gives the message.
    if (m_status == Null) {
        return {};
    }
    std::tm tm;
    if (!GetAsTm(tm)) {
        return "Invalid DateTime";
    }
    if (format == nullptr || *format == '\0') {
        return {};
    }
    // strftime gives 0 both for an empty result and a short buffer; grow a few times.
    std::vector<char> buf(256);
    // Buffers of 256, 2048 ... 256*8^5 bytes. A format whose output really is empty also uses up
    // all six attempts and returns "".
    for (int attempt = 0; attempt < 6; ++attempt) {
        const size_t n = std::strftime(buf.data(), buf.size(), format, &tm);
        if (n > 0) {
            return std::string(buf.data(), n);
        }
        buf.resize(buf.size() * 8);
    }
    return {};
}

std::string DateTime::ToIso() const {
    std::tm tm;
    if (!GetAsTm(tm)) {
        return {};
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

DateTime DateTime::FromIso(const std::string& text) {
    int y, mo, d, h = 0, mi = 0, s = 0, used = 0;
    char sep = 0;
    // %n stores how many characters were read without counting as a conversion. Requiring it to
    // equal the length rejects trailing text. The date-only form is tried first.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &used) == 3 &&
        used == static_cast<int>(text.size())) {
        return DateTime(y, mo, d);
    }
    used = 0;
    // %c takes the single separator, which must be T or a blank.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &s,
                    &used) == 7 &&
        (sep == 'T' || sep == ' ') && used == static_cast<int>(text.size())) {
        return DateTime(y, mo, d, h, mi, s);
    }
    return MakeInvalid();
}

// Out of the calendar's range (or not a number) a value has no place on the scale.
bool DateTime::Comparable(const DateTime& o) const {
    // A Null or Invalid value, or one out of range or NaN, is never comparable.
    return IsValid() && o.IsValid() && InRange(m_dt) && InRange(o.m_dt);
}

int64_t DateTime::Millis() const {
    // Rounding to milliseconds removes the tiny double errors left when seconds are added, so
    // equal moments get equal counts.
    return std::llround(Linear() * kSecondsPerDay * 1000.0);
}

bool DateTime::operator==(const DateTime& o) const {
    return Comparable(o) && Millis() == o.Millis();
}
bool DateTime::operator!=(const DateTime& o) const {
    // Also false when the values are not comparable, so == and != can both be false.
    return Comparable(o) && Millis() != o.Millis();
}
bool DateTime::operator<(const DateTime& o) const {
    return Comparable(o) && Millis() < o.Millis();
}
bool DateTime::operator<=(const DateTime& o) const {
    return Comparable(o) && Millis() <= o.Millis();
}
bool DateTime::operator>(const DateTime& o) const {
    return Comparable(o) && Millis() > o.Millis();
}
bool DateTime::operator>=(const DateTime& o) const {
    return Comparable(o) && Millis() >= o.Millis();
}

DateTime DateTime::operator+(const DateTimeSpan& span) const {
    if (!IsValid() || !span.IsValid()) {
        return MakeInvalid();
    }
    // The span is added on the linear scale and the sum is turned back into the OLE form; a result
    // out of range is invalid.
    const double ole = FromLinear(Linear() + span.days());
    return InRange(ole) ? DateTime(ole) : MakeInvalid();
}

DateTime DateTime::operator-(const DateTimeSpan& span) const {
    // Negating the days keeps the span's status, so a span that is not valid still gives an
    // invalid result.
    return *this + DateTimeSpan(-span.days(), span.status());
}

DateTimeSpan DateTime::operator-(const DateTime& o) const {
    if (!IsValid() || !o.IsValid()) {
        return DateTimeSpan(0.0, DateTimeSpan::Invalid);
    }
    // The difference is taken on the linear scale and has no range check.
    return DateTimeSpan(Linear() - o.Linear());
}

bool DateTime::SameAs(const DateTime& o) const {
    // Compares bits rather than values: -0.0 and 0.0 differ, and a NaN matches the same NaN.
    return m_status == o.m_status && std::memcmp(&m_dt, &o.m_dt, sizeof m_dt) == 0;
}
