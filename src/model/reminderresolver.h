#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/datetime.h"
#include "model/reminderparse.h"
#include "model/reminderphrasereader.h"
#include "model/reminderwords.h"

// `seconds` of real time after `moment`, whatever the clocks do meanwhile.
DateTime MomentAfter(const DateTime& moment, int64_t seconds);

// Turns what the words of a line say into the moment or rule they mean at
// `now`, or into the reason they mean none, naming the words as typed.
class ReminderResolver {
public:
    ReminderResolver(const std::string& input, const std::vector<reminderwords::Word>& words);

    // The words of a span as typed, blanks between them made single.
    std::string Text(WordSpan span) const;
    ReminderParse Error(ReminderProblem problem, WordSpan words, WordSpan other = {}) const;

    // `firstDayOfWeek` 1 Sunday ... 7 Saturday (other values count as Monday).
    ReminderParse Resolve(const ReminderPhrase& phrase, const DateTime& now,
                          int firstDayOfWeek) const;

private:
    struct TimeOfDay {
        bool given = false;
        int seconds = 0;
        WordSpan words;
        // A time in the night after midnight that belongs to the evening
        // before it ("friday night at 1"): one day later than the day said.
        int nextDay = 0;
    };
    // The time of day with the part of the day said along with it.
    bool Place(const ReminderPhrase& phrase, TimeOfDay& time, ReminderParse& error) const;

    const std::string& m_input;
    const std::vector<reminderwords::Word>& m_words;
};
