#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/reminderdayparts.h"
#include "model/reminderwords.h"

// The daily rules reminders name: "every day", "daily", "every weekday",
// "every monday and thursday", "mon-fri", "every morning", "каждый будний
// день", "по понедельникам и четвергам", "по утрам", "щодня", "щобудня",
// "щопонеділка", "щоранку".
class ReminderRepeatReader {
public:
    struct Rule {
        int weekMask = 0;  // bit 0 Sunday ... bit 6 Saturday
        reminderwords::DayPart part = reminderwords::DayPart::None;  // "every morning"
        size_t next = 0;                                             // the word after the rule
    };

    explicit ReminderRepeatReader(const std::vector<reminderwords::Word>& words);

    // The rule that begins at word i, if any.
    std::optional<Rule> Read(size_t i) const;

private:
    const std::string& At(size_t i) const;
    // A list of weekdays from word i on ("monday and thursday"); the first
    // must have one of the forms allowed.
    std::optional<std::pair<int, size_t>> Weekdays(size_t i, bool plainFirst, bool shortFirst,
                                                   bool pluralFirst) const;
    // "mon-fri", "monday to friday", "с понедельника по пятницу".
    std::optional<std::pair<int, size_t>> WeekdayRange(size_t i) const;
    // "weekdays", "будним дням", "выходные".
    std::optional<std::pair<int, size_t>> DayGroup(size_t i) const;

    const std::vector<reminderwords::Word>& m_words;
};
