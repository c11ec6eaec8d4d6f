/*
 * Formats moments and time spans for the interface in the conventions of one language's locale.
 * The constructor derives the date and time formats once, with four-digit years and a variant with
 * seconds, and every method reuses them. Invalid moments bypass the locale and use the DateTime's
 * own %c text.
 */
#include "platform/interfaceformat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/interfacelocale.h"

namespace {

// Example: dd/MM/yy becomes dd/MM/yyyy. A format that already contains yyyy is left alone.
QString FourDigitYears(QString format) {
    if (!format.contains(QStringLiteral("yyyy"))) {
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return format;
}

// Example: h:mm AP becomes h:mm:ss AP.
QString WithSeconds(QString format) {
    if (!format.contains(QStringLiteral("ss"))) {
        format.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    }
    return format;
}

// What the document's own formatting writes for a moment that is not valid.
QString NotValidText(const DateTime& moment) {
    return QString::fromStdString(moment.Format("%c"));
}

QDate DateOf(const DateTime& moment) {
    return QDate(moment.GetYear(), moment.GetMonth(), moment.GetDay());
}

QTime TimeOf(const DateTime& moment) {
    return QTime(moment.GetHour(), moment.GetMinute(), moment.GetSecond());
}

}  // namespace

// These initializers read earlier members, so m_locale must be declared before the formats, and
// m_timeFormat before m_timeSecondsFormat.
InterfaceFormat::InterfaceFormat(int language)
    : m_locale(InterfaceLocale(language)),
      m_dateFormat(FourDigitYears(m_locale.dateFormat(QLocale::ShortFormat))),
      m_timeFormat(m_locale.timeFormat(QLocale::ShortFormat)),
      m_timeSecondsFormat(WithSeconds(m_timeFormat)) {}

QString InterfaceFormat::Date(const DateTime& moment) const {
    if (!moment.IsValid()) {
        return NotValidText(moment);
    }
    return m_locale.toString(DateOf(moment), m_dateFormat);
}

QString InterfaceFormat::Time(const DateTime& moment) const {
    if (!moment.IsValid()) {
        return NotValidText(moment);
    }
    return m_locale.toString(TimeOf(moment), m_timeFormat);
}

QString InterfaceFormat::DateAndTime(const DateTime& moment) const {
    if (!moment.IsValid()) {
        return NotValidText(moment);
    }
    return Date(moment) + u' ' + Time(moment);
}

QString InterfaceFormat::DateAndTimeWithSeconds(const DateTime& moment) const {
    if (!moment.IsValid()) {
        return NotValidText(moment);
    }
    return Date(moment) + u' ' + m_locale.toString(TimeOf(moment), m_timeSecondsFormat);
}

// Hours are not folded into days: -3725 gives -1:02:05, and 90000 gives 25:00:00.
QString InterfaceFormat::Span(int64_t seconds) {
    // Counted as unsigned so that the most negative length has a magnitude.
    const uint64_t magnitude =
        seconds < 0 ? uint64_t(0) - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    return QStringLiteral("%1%2:%3:%4")
        .arg(seconds < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 3600)
        .arg(magnitude / 60 % 60, 2, 10, QChar(u'0'))
        .arg(magnitude % 60, 2, 10, QChar(u'0'));
}

int InterfaceFormat::WeekColumn(int dayOfWeek) const {
    // Qt numbers the weekdays Monday 1 ... Sunday 7.
    const int isoDay = dayOfWeek == 1 ? 7 : dayOfWeek - 1;
    // Input 1 maps to 7, and inputs 2 to 7 map to 1 to 6. Adding 7 keeps the result non-negative:
    // with FirstDayOfWeek 7, input 2 lands in column (1 - 7 + 7) % 7 = 1.
    return (isoDay - int(FirstDayOfWeek()) + 7) % 7;
}

bool InterfaceFormat::MonthBeforeDay() const {
    const qsizetype month = m_dateFormat.indexOf(u'M');
    const qsizetype day = m_dateFormat.indexOf(u'd');
    // MM/dd/yyyy gives true and dd.MM.yyyy gives false. A format missing either letter counts as
    // day first.
    return month >= 0 && day >= 0 && month < day;
}

bool InterfaceFormat::TwelveHourClock() const {
    // The match is case-insensitive, so both the a and AP markers count, as in h:mm AP.
    return m_timeFormat.contains(u'a', Qt::CaseInsensitive);
}

ReminderLocale InterfaceFormat::ForTypedReminders() const {
    ReminderLocale locale;
    locale.dateOrder = MonthBeforeDay() ? NumericDateOrder::MonthFirst : NumericDateOrder::DayFirst;
    locale.twelveHourClock = TwelveHourClock();
    return locale;
}
