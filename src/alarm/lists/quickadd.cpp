/*
 * Turns the quick-add line's text into a state, a text to show and a reminder. Read parses the
 * line against the current moment and the language's first weekday. It then either explains the
 * failure through Problem, or describes the resolved time through Describe and builds the reminder
 * with MakeReminder. Texts come from the quickAdd section of the string table, most of them
 * templates filled with the line's words or times.
 */
#include "alarm/lists/quickadd.h"

#include <QDate>

#include "alarm/lists/listtexts.h"
#include "platform/interfaceformat.h"
#include "strings/stringtable.h"

namespace {

constexpr int kEnterReminderText = 23;  // "Please enter reminder text."

QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("quickAdd"), QString::fromLatin1(key));
}

QDate DateOf(const DateTime& moment) {
    return QDate(moment.GetYear(), moment.GetMonth(), moment.GetDay());
}

// The days of a weekday mask (bit 0 Sunday) by their short names, in the
// order of the interface language's week.
QString DayNames(int32_t mask, const InterfaceFormat& format) {
    // Only the seven weekday bits are compared, so a mask with all of them set reads as the
    // every-day word instead of seven names.
    if ((mask & CAlarmLine::kAllWeekDays) == CAlarmLine::kAllWeekDays) {
        return Text("everyDay");
    }
    return ListTexts::WeekDayNames(mask, format);
}

}  // namespace

QString QuickAdd::Describe(const ReminderExpression& expression, const DateTime& now,
                           const InterfaceFormat& format) {
    const DateTime& when = expression.when;
    switch (expression.kind) {
        case ReminderExpression::Kind::Once: {
            const QString weekday = format.Locale().toString(DateOf(when), QStringLiteral("ddd"));
            // Seconds are shown only when the moment has them; a moment on a whole minute keeps
            // the shorter form.
            const QString moment = when.GetSecond() != 0 ? format.DateAndTimeWithSeconds(when)
                                                         : format.DateAndTime(when);
            return weekday + u' ' + moment;
        }
        case ReminderExpression::Kind::Daily:
            return Text("daily").arg(DayNames(expression.weekDays, format), format.Time(when));
        case ReminderExpression::Kind::Timer:
            // The end of the countdown drops its date when it falls on the same day number as now,
            // and carries the date when it runs into another day.
            return Text("timer").arg(InterfaceFormat::Span(expression.timerSeconds),
                                     when.GetDayNumber() == now.GetDayNumber()
                                         ? format.Time(when)
                                         : format.DateAndTime(when));
    }
    return {};
}

QString QuickAdd::Problem(const ReminderParse& parse) {
    const QString words = QString::fromStdString(parse.words);
    switch (parse.problem) {
        case ReminderParse::Problem::None:
        // Read calls this only for a failed parse; both these cases give no text, so nothing shows
        // beside the line.
        case ReminderParse::Problem::Nothing:
            return {};
        case ReminderParse::Problem::NoTime:
            return Text("noTime").arg(words);
        case ReminderParse::Problem::Unreadable:
            return Text("unreadable").arg(words);
        case ReminderParse::Problem::NoSuchDate:
            return Text("noSuchDate").arg(words);
        case ReminderParse::Problem::NoSuchTime:
            return Text("noSuchTime").arg(words);
        case ReminderParse::Problem::Past:
            return Text("past").arg(words);
        case ReminderParse::Problem::Conflict:
            return Text("conflict").arg(QString::fromStdString(parse.otherWords), words);
        case ReminderParse::Problem::NeedsTime:
            return Text("needsTime").arg(words);
        case ReminderParse::Problem::OutOfRange:
            return Text("outOfRange").arg(words);
        case ReminderParse::Problem::Ambiguous:
            return Text("ambiguous").arg(words);
    }
    // Reached only for a problem value outside the cases above; the parser's own error text is
    // shown then.
    return QString::fromStdString(parse.error);
}

QuickAdd::Reading QuickAdd::Read(const QString& line, const DateTime& now, int language,
                                 int32_t showSeconds) {
    Reading reading;
    // Blank or whitespace-only text stays Empty with nothing shown, and the parser is never
    // called.
    if (line.trimmed().isEmpty()) {
        return reading;
    }
    const InterfaceFormat format(language);
    // Qt counts Monday 1 ... Sunday 7; the parser Sunday 1 ... Saturday 7.
    const int firstDay = int(format.FirstDayOfWeek()) % 7 + 1;
    const ReminderParse parse =
        ParseReminderExpression(line.toStdString(), now, firstDay, format.ForTypedReminders());
    if (!parse.ok) {
        reading.state = State::Unreadable;
        reading.shown = Problem(parse);
        return reading;
    }
    reading.shown = Describe(parse.value, now, format);
    if (parse.value.text.empty() && parse.value.kind != ReminderExpression::Kind::Timer) {
        // The editor refuses a reminder without a message; so does this
        // line, but for a countdown, which its expression names.
        reading.state = State::NoMessage;
        return reading;
    }
    reading.state = State::Ready;
    reading.reminder = MakeReminder(parse.value, now, showSeconds);
    return reading;
}

QString QuickAdd::NoMessageText() {
    return StringTable::Instance().Get(kEnterReminderText);
}
