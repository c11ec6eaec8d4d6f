#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "model/reminderproblem.h"
#include "model/reminderwords.h"

// A time of day as reminders write it: "9:30", "9.30", "9pm", "at 9 o'clock",
// "в 9 вечера", "о 9 годині ранку", in words "at seven thirty", "half past
// seven", "в половине восьмого", "о сьомій", "о пів на восьму".
class ReminderClockReader {
public:
    struct Reading {
        int seconds = 0;  // since midnight
        size_t next = 0;  // the word after the time
        // An hour 1 to 12 with nothing to say which half of the day
        // ("at 8", "в 8:30"): a part of the day said with it places it.
        bool plainHour = false;
        // ... said as a clock face says it, without minutes or in words
        // ("at 8", "half past eight", "о восьмій"), not as 24-hour time.
        bool twelveHour = false;
    };

    explicit ReminderClockReader(const std::vector<reminderwords::Word>& words);

    // The time at word i; its words begin at `from` (a word such as "at"
    // before i), and `announced` says whether there is such a word. A time
    // right after a day (`afterDay`) may be written with a dot, "завтра
    // 10.30", as an announced one may. Nothing when no time stands there;
    // failed() then tells a time that cannot be ("25:00", "13 pm").
    std::optional<Reading> Read(size_t from, size_t i, bool announced, bool afterDay = false);

    bool failed() const { return m_problem != ReminderProblem::None; }
    ReminderProblem problem() const { return m_problem; }
    WordSpan problemWords() const { return m_problemWords; }

    // The words after which a bare number is an hour: "at 9", "в 9", "о 9".
    static bool IsAnnouncer(const std::string& word);

private:
    const std::string& At(size_t i) const;
    std::optional<Reading> Digits(size_t from, size_t i, bool announced, bool afterDay);
    std::optional<Reading> InWords(size_t from, size_t i, bool announced);
    // The hour, minutes and seconds read, then what follows them: an hour
    // word, am or pm, or a word of a part of the day ("утра").
    std::optional<Reading> Finish(size_t from, size_t next, int hour, int minute, int second,
                                  bool withMinutes, int meridiem, bool announced, bool inWords);
    std::optional<Reading> Refuse(WordSpan words);

    const std::vector<reminderwords::Word>& m_words;
    ReminderProblem m_problem = ReminderProblem::None;
    WordSpan m_problemWords;
};
