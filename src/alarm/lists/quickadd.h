#pragma once

#include <QString>

#include <cstdint>

#include "model/alarmline.h"
#include "model/datetime.h"
#include "model/reminderexpression.h"

class InterfaceFormat;

// What the quick-add line of the lists window makes of its text, without the
// widgets: what to show beside the line while it is typed, and the reminder
// Enter adds. Texts come in the interface language.
class QuickAdd {
public:
    enum class State {
        Empty,       // nothing typed
        Unreadable,  // `shown` says which words could not be read
        NoMessage,   // the time reads, but there is no message to remind of
        Ready,       // Enter adds `reminder`
    };

    struct Reading {
        State state = State::Empty;
        QString shown;  // the resolved time, or why the line cannot be read
        CAlarmLine reminder{DateTime(), 0};
    };

    // `language`: the interface language (0 Russian, 1 English, 2 Ukrainian);
    // `showSeconds`: the message duration of a new reminder.
    static Reading Read(const QString& line, const DateTime& now, int language,
                        int32_t showSeconds);

    // The resolved time as the interface language writes it: "Thu 3/12/2026
    // 9:00 AM", "Mon, Thu at 7:00 PM", "Timer 0:25:00, until 10:40 AM".
    static QString Describe(const ReminderExpression& expression, const DateTime& now,
                            const InterfaceFormat& format);
    // Why a line cannot be read, naming its words.
    static QString Problem(const ReminderParse& parse);
    // What Enter says on a line with a time and no message.
    static QString NoMessageText();
};
