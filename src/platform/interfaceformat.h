#pragma once

#include <cstdint>

#include <QLocale>
#include <QString>

#include "model/datetime.h"
#include "model/reminderwords.h"

// Dates, times and spans as the interface language writes them, taken from
// Qt's own locale data so that no system locale has to be installed. Every
// date and time the program writes for the user (outside the formats the user
// chose) comes from here, so they all look alike.
class InterfaceFormat {
public:
    // language: the interface language setting, 0 Russian, 1 English,
    // 2 Ukrainian (anything else English).
    explicit InterfaceFormat(int language);

    const QLocale& Locale() const { return m_locale; }

    // The locale's short date with a four-digit year ("M/d/yyyy",
    // "dd.MM.yyyy"): two digits cannot tell 1926 from 2026.
    const QString& DateFormat() const { return m_dateFormat; }
    // The locale's short time ("h:mm AP", "HH:mm").
    const QString& TimeFormat() const { return m_timeFormat; }
    // The short time with seconds, for moments kept to the second.
    const QString& TimeWithSecondsFormat() const { return m_timeSecondsFormat; }

    // The date, the time of day, or both (date first, a blank between). A
    // null moment gives "", one that is not valid "Invalid DateTime", as the
    // document's own formatting does.
    QString Date(const DateTime& moment) const;
    QString Time(const DateTime& moment) const;
    QString DateAndTime(const DateTime& moment) const;
    // The date and the time with seconds, for moments kept to the second.
    QString DateAndTimeWithSeconds(const DateTime& moment) const;

    // A length of time as hours:minutes:seconds, hours unpadded and not
    // wrapped at a day: 120 s is "0:02:00", 90000 s "25:00:00"; a negative
    // length gets a "-".
    static QString Span(int64_t seconds);

    // The first day of the week: Sunday in English, Monday in Russian and
    // Ukrainian. The calendar and the editors follow this one rule.
    Qt::DayOfWeek FirstDayOfWeek() const { return m_locale.firstDayOfWeek(); }
    bool WeekStartsOnSunday() const { return FirstDayOfWeek() == Qt::Sunday; }

    // Whether the locale's short date puts the month before the day
    // ("M/d/yyyy"): how a date typed as "3/4" reads.
    bool MonthBeforeDay() const;
    // Whether the locale's clock says am and pm ("h:mm AP").
    bool TwelveHourClock() const;
    // How a reminder typed in a line reads its dates and times here.
    ReminderLocale ForTypedReminders() const;

    // A weekday's place in a week row that starts on FirstDayOfWeek():
    // dayOfWeek 1 Sunday ... 7 Saturday gives 0 ... 6.
    int WeekColumn(int dayOfWeek) const;

private:
    QLocale m_locale;
    QString m_dateFormat;
    QString m_timeFormat;
    QString m_timeSecondsFormat;
};
