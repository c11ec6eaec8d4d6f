#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/reminderproblem.h"
#include "model/reminderwords.h"

// Words [begin, end) of the input.
struct WordSpan {
    size_t begin = 0;
    size_t end = 0;
    bool empty() const { return begin >= end; }
};

// What the words of a time expression say, before it is resolved against now.
struct ReminderPhrase {
    enum class DateKind { None, Offset, Weekday, NextWeekday, NextWeek, Calendar };

    DateKind dateKind = DateKind::None;
    int dayOffset = 0;  // Offset: days after today (0 today)
    int weekday = 0;    // Weekday, NextWeekday: 0 Sunday ... 6 Saturday
    int year = 0;       // Calendar: 0 when the year was not given
    int month = 0;
    int day = 0;
    WordSpan dateWords;

    bool hasTime = false;
    int timeSeconds = 0;  // since midnight
    WordSpan timeWords;

    bool hasRelative = false;
    int64_t relativeDays = 0;     // calendar days
    int64_t relativeSeconds = 0;  // elapsed seconds
    WordSpan relativeWords;

    int weekMask = 0;  // a daily rule's days, 0 when there is none
    WordSpan repeatWords;

    bool hasTimer = false;
    int64_t timerSeconds = 0;
    WordSpan timerWords;
};

// Reads the parts of a time expression (a moment, a day, a time of day, a
// daily rule, a countdown) as long as they follow one another.
class ReminderPhraseReader {
public:
    explicit ReminderPhraseReader(const std::vector<reminderwords::Word>& words);

    // Reads from word `begin` on; returns the word where reading stopped.
    // After a failure the phrase is not to be used.
    size_t Read(size_t begin);

    const ReminderPhrase& phrase() const { return m_phrase; }
    bool failed() const { return m_problem != ReminderProblem::None; }
    ReminderProblem problem() const { return m_problem; }
    WordSpan problemWords() const { return m_problemWords; }
    WordSpan otherWords() const { return m_otherWords; }
    // Words that began an expression and broke off ("in 15 blah"), if any:
    // what to name when nothing could be read.
    std::optional<WordSpan> brokenOff() const { return m_brokenOff; }

private:
    struct Duration {
        int64_t days = 0;
        int64_t seconds = 0;
        size_t next = 0;
    };
    struct ClockTime {
        int seconds = 0;
        size_t next = 0;
    };

    const std::string& At(size_t i) const;
    bool StartsWithDigit(size_t i) const;
    size_t Component(size_t i);
    size_t Timer(size_t i);
    size_t Repeat(size_t i);
    size_t Relative(size_t i);
    size_t Date(size_t i);
    size_t Time(size_t i);

    std::optional<Duration> ReadDuration(size_t i);
    std::optional<Duration> ReadDurationItem(size_t i, bool first);
    // A list of weekdays from word i on ("monday and thursday"); the first
    // must have one of the forms allowed.
    std::optional<std::pair<int, size_t>> ReadWeekdays(size_t i, bool plainFirst, bool shortFirst,
                                                       bool pluralFirst);
    std::optional<std::pair<int, size_t>> ReadDayGroup(size_t i);
    // A day of the month and a month, either order, an optional year.
    size_t CalendarDate(size_t i, size_t at);
    size_t NumericDate(size_t i, size_t at);
    // A time of day at word i; `from` is where its words start (a word such
    // as "at" before it), `announced` whether there is such a word.
    std::optional<ClockTime> ReadClock(size_t from, size_t i, bool announced);

    bool SetDate(ReminderPhrase::DateKind kind, WordSpan words);
    bool SetTime(int seconds, WordSpan words);
    void Fail(ReminderProblem problem, WordSpan words, WordSpan other = {});
    void BrokeOff(WordSpan words);

    const std::vector<reminderwords::Word>& m_words;
    ReminderPhrase m_phrase;
    ReminderProblem m_problem = ReminderProblem::None;
    WordSpan m_problemWords;
    WordSpan m_otherWords;
    std::optional<WordSpan> m_brokenOff;
};
