/*
 * Builds the spoken texts of the calendar in the interface language: a day's full name, a weekday
 * header and the shown month. Dates and names are formatted with the locale that InterfaceFormat
 * gives for the language number. Fixed words such as "today" or "notes" come from the string
 * table's accessibility section through AccessibilityText.
 */
#include "view/calendardaytext.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

#include "platform/interfaceformat.h"
#include "strings/stringtable.h"
#include "view/monthgrid.h"

namespace {

// Only year, month and day are carried over, so the time of day plays no part in the name.
QDate ToQDate(const DateTime& date) {
    return QDate(date.GetYear(), date.GetMonth(), date.GetDay());
}

QString Capitalized(const QLocale& locale, const QString& text) {
    // Only the first letter is uppercased, in the locale's rules, because some locales give
    // standalone day and month names in lower case. An empty text is returned as is.
    return text.isEmpty() ? text : locale.toUpper(text.left(1)) + text.mid(1);
}

}  // namespace

QString AccessibilityText(const QString& key) {
    return StringTable::Instance().Dialog(QStringLiteral("accessibility"), key);
}

QString CalendarDayName(const DateTime& date, int kind, bool dayOff, bool anniversary,
                        const QString& notes, int language) {
    if (!date.IsValid()) {
        return QString();
    }
    const InterfaceFormat format(language);
    QStringList parts{format.Locale().toString(ToQDate(date), QLocale::LongFormat)};
    // Today and another month's day exclude each other; a plain day of the shown month adds no
    // kind word.
    if (kind == MonthGrid::Today) {
        parts.append(AccessibilityText(QStringLiteral("today")));
    } else if (kind == MonthGrid::OtherMonth) {
        parts.append(AccessibilityText(QStringLiteral("otherMonth")));
    }
    if (dayOff) {
        parts.append(AccessibilityText(QStringLiteral("dayOff")));
    }
    if (anniversary) {
        parts.append(AccessibilityText(QStringLiteral("anniversary")));
    }
    // A name is read as one line: the notes' own lines become "; ".
    QStringList lines = notes.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines) {
        line = line.trimmed();
    }
    // SkipEmptyParts drops only truly empty lines, so lines of spaces, empty after trimming, are
    // removed here. For example, "a\n  \nb" reads "a; b".
    lines.removeAll(QString());
    if (!lines.isEmpty()) {
        // arg fills the lowest-numbered placeholder in the table's notes text with the joined
        // lines.
        parts.append(
            AccessibilityText(QStringLiteral("notes")).arg(lines.join(QStringLiteral("; "))));
    }
    return parts.join(QStringLiteral(", "));
}

QString CalendarWeekdayName(int column, bool sundayFirst, int language) {
    const InterfaceFormat format(language);
    // Qt numbers the weekdays Monday 1 ... Sunday 7.
    const int day = sundayFirst ? (column == 0 ? 7 : column) : column + 1;
    return Capitalized(format.Locale(),
                       format.Locale().standaloneDayName(day, QLocale::LongFormat));
}

QString CalendarMonthName(const DateTime& month, int language) {
    if (!month.IsValid()) {
        // An invalid month gives an empty description rather than a name with a bogus year.
        return QString();
    }
    const InterfaceFormat format(language);
    const QLocale& locale = format.Locale();
    return Capitalized(locale, locale.standaloneMonthName(month.GetMonth(), QLocale::LongFormat)) +
           QLatin1Char(' ') + QString::number(month.GetYear());
}
