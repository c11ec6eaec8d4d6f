#pragma once

#include <cstddef>
#include <string>

#include "model/reminderwords.h"

class CAlarmDoc;
class CAlarmLine;
class DateTime;

// The reminders side of the scripting service, on the document alone.

// When `line` falls due, as scripts read it: "YYYY-MM-DDTHH:MM:SS" for a
// one-time reminder, "daily HH:MM:SS Mon,Tue,..." for a daily one (its days
// from Monday to Sunday; none without days) and "timer SECONDS" for a
// countdown (the length the record keeps).
std::string ReminderDueText(const CAlarmLine& line);

// The longest expression read, in characters: the words of a time take a
// few dozen, the rest is the reminder's text (CAlarmLine::kMaxTextLength at
// most). Longer ones are refused before they are read.
inline constexpr size_t kMaxScriptedExpression = 4256;

// Why `expression` cannot be read at `now`, in the words the service
// answers with; empty when it can be read. `firstDayOfWeek`: 1 Sunday ...
// 7 Saturday, as the time parser takes it. An expression longer than
// kMaxScriptedExpression, or whose text would be longer than a reminder
// holds, cannot be read either. `locale` as for AddScriptedReminder.
std::string UnreadableExpression(const std::string& expression, const DateTime& now,
                                 int firstDayOfWeek, ReminderLocale locale = {});

struct ScriptedAddition {
    bool ok = false;
    std::string due;  // ReminderDueText of the reminder added; a countdown's own length
    // When not ok: why, in the words the service answers with (for an
    // expression that cannot be read, UnreadableExpression's message).
    std::string error;
    // Not ok because the expression or the text is longer than a reminder
    // holds; the error says how long each is and may be.
    bool tooLong = false;
};

// Reads `expression` at `now` and adds the reminder it describes, with every
// other field as a new reminder of the document has it. Its text is the
// words the expression leaves over followed by `text` (either alone when the
// other is empty; a countdown with neither is named by its expression).
// Nothing is added when the expression cannot be read, or when the
// reminder's text would be longer than CAlarmLine::kMaxTextLength.
// `locale`: how the interface language writes dates with slashes ("3/4")
// and times ("4:30").
ScriptedAddition AddScriptedReminder(CAlarmDoc& doc, const std::string& expression,
                                     const std::string& text, const DateTime& now,
                                     int firstDayOfWeek, ReminderLocale locale = {});
