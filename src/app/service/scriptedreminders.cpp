#include "app/service/scriptedreminders.h"

#include <cstdio>
#include <utility>

#include "model/alarmdoc.h"
#include "model/alarmline.h"
#include "model/datetime.h"
#include "model/reminderexpression.h"
#include "model/utf8.h"

namespace {

// The weekday mask's bits (0 Sunday ... 6 Saturday) from Monday on.
constexpr int kDayBits[] = {1, 2, 3, 4, 5, 6, 0};
constexpr const char* kDayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string UnreadableMessage(const std::string& expression, const std::string& error) {
    return "Cannot read \"" + expression + "\": " + error;
}

std::string Count(size_t n) {
    return std::to_string(n);
}

// Why a reminder cannot be made of `expression` and `text` for their length;
// empty when they are short enough to be read. Neither is quoted: the answer
// would be as long as they are.
std::string TooLongInput(const std::string& expression, const std::string& text) {
    if (Utf8Prefix(expression, kMaxScriptedExpression) != expression.size()) {
        return "The expression is " + Count(Utf8Length(expression)) + " characters long; at most " +
               Count(kMaxScriptedExpression) + " are read, and a reminder's text holds at most " +
               Count(CAlarmLine::kMaxTextLength);
    }
    if (!CAlarmLine::TextFits(text)) {
        return "The text is " + Count(Utf8Length(text)) +
               " characters long; a reminder's text holds at most " +
               Count(CAlarmLine::kMaxTextLength);
    }
    return {};
}

std::string TooLongText(const std::string& reminderText) {
    if (CAlarmLine::TextFits(reminderText)) {
        return {};
    }
    return "The reminder's text would be " + Count(Utf8Length(reminderText)) +
           " characters long; a reminder's text holds at most " + Count(CAlarmLine::kMaxTextLength);
}

}  // namespace

std::string ReminderDueText(const CAlarmLine& line) {
    if (line.m_bDaily) {
        // The minute it fires at: a daily reminder keeps no seconds.
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:00", line.m_dtTime.GetHour(),
                      line.m_dtTime.GetMinute());
        std::string days;
        for (int i = 0; i < 7; ++i) {
            if ((line.m_nWeekDays >> kDayBits[i]) & 1) {
                days += days.empty() ? "" : ",";
                days += kDayNames[i];
            }
        }
        return "daily " + std::string(time) + (days.empty() ? "" : " " + days);
    }
    if (line.m_bTimer) {
        return "timer " + std::to_string(int64_t(line.m_nTimerMinutes) * 60);
    }
    return line.m_dtTime.ToIso();
}

std::string UnreadableExpression(const std::string& expression, const DateTime& now,
                                 int firstDayOfWeek, ReminderLocale locale) {
    std::string tooLong = TooLongInput(expression, {});
    if (!tooLong.empty()) {
        return tooLong;
    }
    const ReminderParse parsed = ParseReminderExpression(expression, now, firstDayOfWeek, locale);
    if (!parsed.ok) {
        return UnreadableMessage(expression, parsed.error);
    }
    return TooLongText(Trimmed(parsed.value.text));
}

ScriptedAddition AddScriptedReminder(CAlarmDoc& doc, const std::string& expression,
                                     const std::string& text, const DateTime& now,
                                     int firstDayOfWeek, ReminderLocale locale) {
    // Checked before anything is read: a text of megabytes is refused in
    // the time it takes to count it.
    std::string tooLong = TooLongInput(expression, text);
    if (!tooLong.empty()) {
        return {false, {}, std::move(tooLong), true};
    }
    const ReminderParse parsed = ParseReminderExpression(expression, now, firstDayOfWeek, locale);
    if (!parsed.ok) {
        return {false, {}, UnreadableMessage(expression, parsed.error)};
    }
    // Every field but the time rule and the text as a new reminder of the
    // document has it.
    CAlarmLine line = MakeReminder(parsed.value, now, doc.GetDefaultShowSeconds());
    const std::string words = Trimmed(parsed.value.text);
    const std::string extra = Trimmed(text);
    if (!words.empty() || !extra.empty()) {
        line.m_strText = words.empty() ? extra : extra.empty() ? words : words + " " + extra;
    }
    tooLong = TooLongText(line.m_strText);
    if (!tooLong.empty()) {
        return {false, {}, std::move(tooLong), true};
    }
    doc.AddAlarm(line);
    // The record keeps a countdown as the editor does, to the minute and
    // below a day; the answer is the countdown asked for.
    const std::string due = parsed.value.kind == ReminderExpression::Kind::Timer
                                ? "timer " + std::to_string(parsed.value.timerSeconds)
                                : ReminderDueText(line);
    return {true, due, {}};
}
