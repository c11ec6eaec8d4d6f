#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/reminderdayparts.h"
#include "model/reminderproblem.h"
#include "model/reminderwords.h"

// What the words of a time expression say, before it is resolved against now.
struct ReminderPhrase {
    enum class DateKind { None, Offset, Weekday, NextWeekday, NextWeek, Calendar, MonthDay };

    DateKind dateKind = DateKind::None;
    int dayOffset = 0;  // Offset: days after today (0 today)
    int weekday = 0;    // Weekday, NextWeekday: 0 Sunday ... 6 Saturday
    int year = 0;       // Calendar: 0 when the year was not given
    int month = 0;      // Calendar
    int day = 0;        // Calendar, MonthDay
    WordSpan dateWords;
    // The day is read from words a message may hold for other reasons: a
    // weekday or a month and day without "on", an English ordinal ("3rd
    // floor"), numbers with a slash ("24/7").
    bool weakDate = false;

    // A weekday said with a Calendar or MonthDay date ("friday 13 march"):
    // the date must fall on it. -1 when none was said.
    int checkWeekday = -1;
    WordSpan checkWords;

    bool hasTime = false;
    int timeSeconds = 0;      // since midnight
    bool plainHour = false;   // an hour 1 to 12 that a part of the day places
    bool twelveHour = false;  // ... said without minutes or in words ("at 8")
    WordSpan timeWords;

    reminderwords::DayPart dayPart = reminderwords::DayPart::None;
    WordSpan dayPartWords;

    bool hasRelative = false;
    int64_t relativeMonths = 0;   // calendar months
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
// part of the day, a daily rule, a countdown) as long as they follow one
// another. Reading again from a later word adds what it finds to the same
// phrase, so words apart ("tomorrow call mom at 5pm") make one moment.
class ReminderPhraseReader {
public:
    ReminderPhraseReader(const std::vector<reminderwords::Word>& words, ReminderLocale locale);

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
    const std::string& At(size_t i) const;
    bool StartsWithDigit(size_t i) const;
    size_t Component(size_t i);
    size_t Timer(size_t i);
    size_t Repeat(size_t i);
    size_t Relative(size_t i);
    size_t Counted(size_t i);
    size_t Date(size_t i);
    size_t Part(size_t i);
    size_t Time(size_t i);

    // A date in words ("25 december", "the 20th") or in numbers ("25.12",
    // "3/15") at word `at`, its words from i.
    size_t CalendarDate(size_t i, size_t at, bool numeric);
    size_t WeekdayDate(size_t i, size_t j, bool announced);
    // Whether a time of day or a part of the day begins at word i: what lets
    // a short weekday name stand without "on" ("thu 17:00").
    bool TimeFollows(size_t i) const;

    bool SetDate(ReminderPhrase::DateKind kind, WordSpan words);
    bool SetWeekday(ReminderPhrase::DateKind kind, int weekday, WordSpan words);
    bool SetTime(int seconds, bool plainHour, bool twelveHour, WordSpan words);
    bool SetDayPart(reminderwords::DayPart part, WordSpan words);
    bool SetRepeat(int mask, WordSpan words);
    void Fail(ReminderProblem problem, WordSpan words, WordSpan other = {});
    void BrokeOff(WordSpan words);

    const std::vector<reminderwords::Word>& m_words;
    const ReminderLocale m_locale;
    ReminderPhrase m_phrase;
    // Where the last day or daily rule read ended: an English part of the
    // day may follow it without "in the" ("tomorrow morning").
    size_t m_dayEnd = SIZE_MAX;
    ReminderProblem m_problem = ReminderProblem::None;
    WordSpan m_problemWords;
    WordSpan m_otherWords;
    std::optional<WordSpan> m_brokenOff;
};
