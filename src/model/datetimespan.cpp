/*
 * Keeps a span as a double count of days; whole totals shift half a second away from zero and
 * truncate, so they round to the nearest unit.
 */
#include "model/datetimespan.h"

#include <cmath>

DateTimeSpan::DateTimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds) {
    // Exact in integers first: 1 hour 30 minutes is 5400 s, or 0.0625 days.
    const int64_t total = ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
    m_span = static_cast<double>(total) / 86400.0;
}

double DateTimeSpan::Shifted() const {
    return m_span < 0 ? m_span - kHalfSecond : m_span + kHalfSecond;
}

int64_t DateTimeSpan::GetTotalMinutes() const {
    return IsValid() ? static_cast<int64_t>(std::trunc(Shifted() * 1440.0)) : 0;
}

int64_t DateTimeSpan::GetTotalSeconds() const {
    return IsValid() ? static_cast<int64_t>(std::trunc(Shifted() * 86400.0)) : 0;
}

bool DateTimeSpan::operator==(const DateTimeSpan& o) const {
    return IsValid() && o.IsValid() && m_span == o.m_span;
}

bool DateTimeSpan::operator<(const DateTimeSpan& o) const {
    return IsValid() && o.IsValid() && m_span < o.m_span;
}
