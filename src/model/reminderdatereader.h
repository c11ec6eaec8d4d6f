#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/reminderwords.h"

// Dates as reminders write them: "25 december", "december 25th", "25
// декабря 2027 года", "пятого марта", a day of the month alone ("the 20th",
// "on the fifth", "20 числа", "20-го"), and in numbers ("25.12",
// "25.12.2026", "3/15", "3/15/26").
class ReminderDateReader {
public:
    struct Reading {
        bool monthDay = false;  // a day of the month alone
        int year = 0;           // 0 when not given
        int month = 0;
        int day = 0;
        // Words a message may hold for other reasons: a month and day
        // without "on", an English ordinal ("3rd floor"), numbers ("24/7").
        bool weak = false;
        size_t next = 0;  // the word after the date
    };

    ReminderDateReader(const std::vector<reminderwords::Word>& words, ReminderLocale locale);

    // A date in words at word `at`; its words begin at i (a word such as
    // "on" before it). Nothing when none stands there; failed() then tells
    // a date that does not exist ("31 april").
    std::optional<Reading> Calendar(size_t i, size_t at);
    // A date in numbers at word `at`, likewise: dotted ones day first,
    // those with slashes in the locale's order.
    std::optional<Reading> Numeric(size_t i, size_t at);

    bool failed() const { return m_failed; }
    WordSpan problemWords() const { return m_problemWords; }

private:
    const std::string& At(size_t i) const;
    std::optional<Reading> Refuse(WordSpan words);

    const std::vector<reminderwords::Word>& m_words;
    const ReminderLocale m_locale;
    bool m_failed = false;
    WordSpan m_problemWords;
};
