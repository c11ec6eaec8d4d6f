#include "clock/pages/clockformattext.h"

#include <QStringList>

namespace {

constexpr QChar kRaised(0x81);
constexpr QChar kNormal(0x82);

}  // namespace

QString ClockFormatForEditing(const QString& stored) {
    QString edited;
    edited.reserve(stored.size());
    for (const QChar c : stored) {
        if (c == kRaised) {
            edited += QStringLiteral("%~");
        } else if (c == kNormal) {
            edited += QStringLiteral("%-");
        } else {
            edited += c;
        }
    }
    return edited;
}

QString ClockFormatForStoring(const QString& edited) {
    QString stored = edited;
    stored.replace(QStringLiteral("%~"), QString(kRaised));
    stored.replace(QStringLiteral("%-"), QString(kNormal));
    return stored;
}

QString ClockFormatHelp() {
    // Fixed in English: the codes are the same in every language. The two
    // Cyrillic codes give Russian names whatever the interface language is.
    static const QStringList lines = {
        QStringLiteral("%a - Abbreviated weekday name"),
        QStringLiteral("%A - Full weekday name"),
        QStringLiteral("%b - Abbreviated month name"),
        QStringLiteral("%B - Full month name"),
        QStringLiteral("%c - Date and time representation appropriate for locale"),
        QStringLiteral("%d - Day of month as decimal number (01 - 31)"),
        QStringLiteral("%H - Hour in 24-hour format (00 - 23)"),
        QStringLiteral("%I - Hour in 12-hour format (01 - 12)"),
        QStringLiteral("%j - Day of year as decimal number (001 - 366)"),
        QStringLiteral("%m - Month as decimal number (01 - 12)"),
        QStringLiteral("%M - Minute as decimal number (00 - 59)"),
        QStringLiteral("%p - Current locale's A.M./P.M. indicator for 12-hour clock"),
        QStringLiteral("%S - Second as decimal number (00 - 59)"),
        QStringLiteral("%U - Week of year as decimal number, with Sunday as first day of week "
                       "(00 - 53)"),
        QStringLiteral("%w - Weekday as decimal number (0 - 6; Sunday is 0)"),
        QStringLiteral("%W - Week of year as decimal number, with Monday as first day of week "
                       "(00 - 53)"),
        QStringLiteral("%x - Date representation for current locale"),
        QStringLiteral("%X - Time representation for current locale"),
        QStringLiteral("%y - Year without century, as decimal number (00 - 99)"),
        QStringLiteral("%Y - Year with century, as decimal number"),
        QStringLiteral("%z - Time-zone offset from UTC (+hhmm or -hhmm)"),
        QStringLiteral("%Z - Time-zone name or abbreviation; no characters if time zone is "
                       "unknown"),
        QStringLiteral("%V - Current song in winamp (when plaing or paused)"),
        QStringLiteral("%T - winamp track length(if running)"),
        QStringLiteral("%L - winamp track time elapsed (if running)"),
        QStringLiteral("%l - winamp track time left (if running)"),
        QStringLiteral("%D - Today tip"),
        QStringLiteral("%e\tspan.GetDays()"),
        QStringLiteral("%f\tspan.GetHours()"),
        QStringLiteral("%g\tspan.GetMinutes()"),
        QStringLiteral("%k\tspan.GetSeconds()"),
        QStringLiteral("%E\tspan.GetTotalDays()"),
        QStringLiteral("%F\tspan.GetTotalHours()"),
        QStringLiteral("%G\tspan.GetTotalMinutes()"),
        QStringLiteral("%K\tspan.GetTotalSeconds()"),
        QStringLiteral(" '0x80' - Next symbol is Webding "),
        QStringLiteral(" %~ - start upper text "),
        QStringLiteral(" %- - finish Upper text"),
        QStringLiteral("%м - название месяца (Январь ... Декабрь)"),
        QStringLiteral("%д - название дня недели (Понедельник ... Воскресенье)"),
    };
    return lines.join(QLatin1Char('\n'));
}
