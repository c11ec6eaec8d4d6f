#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Words [begin, end) of the input.
struct WordSpan {
    size_t begin = 0;
    size_t end = 0;
    bool empty() const { return begin >= end; }
};

// Which number comes first in a date written with slashes, as the interface
// language writes dates: "3/15" in American English, "15/3" elsewhere.
enum class NumericDateOrder { DayFirst, MonthFirst };

// What the interface language settles that a typed line leaves open.
struct ReminderLocale {
    NumericDateOrder dateOrder = NumericDateOrder::DayFirst;
    // Its clock says am and pm: a time from 1:00 to 5:59 without them
    // ("4:30") is in the afternoon, as an hour said alone is anywhere.
    bool twelveHourClock = false;
};

// The words of time expressions in English, Russian and Ukrainian, and the
// folded form in which typed words are compared with them: lower case, "ё"
// as "е", every kind of apostrophe as ', and trailing punctuation dropped.
namespace reminderwords {

struct Word {
    size_t begin = 0;  // where the word stands in the input, in bytes
    size_t end = 0;
    std::string text;  // folded
};

// The words of the input, split at white space.
std::vector<Word> SplitWords(std::string_view input);
std::string Fold(std::string_view word);

bool IsOneOf(const std::string& word, std::initializer_list<std::string_view> words);

// A weekday: 0 Sunday ... 6 Saturday. Short forms ("mon", "пн") are easily
// part of a message ("SAT exam"), so they count only after a word that
// announces a day.
enum class WeekdayForm { Full, Short, Plural };
struct WeekdayWord {
    int day = 0;
    WeekdayForm form = WeekdayForm::Full;
};
std::optional<WeekdayWord> Weekday(const std::string& word);
// A Ukrainian "every ..." compound: "щопонеділка", "щоп'ятниці".
std::optional<int> EveryWeekday(const std::string& word);

// 1 January ... 12 December.
std::optional<int> Month(const std::string& word);

// Seconds, minutes and hours are elapsed time; days and weeks count on the
// calendar, months and years too.
enum class Unit { Second, Minute, Hour, Day, Week, Month, Year };
std::optional<Unit> UnitWord(const std::string& word);
// The unit a word names on its own, as one of it ("hour", "час", "годину").
std::optional<Unit> SingleUnitWord(const std::string& word);
// Seconds, minutes and hours in seconds; a day and a week in the seconds of
// a day without a change of clocks; months and years 0.
int64_t UnitSeconds(Unit unit);

// Words that join the items of a list: "and", "и", "і", "й", "та".
bool IsAnd(const std::string& word);

// "am" / "pm" and the Russian and Ukrainian words for the parts of the day
// that say the same: 0 none, 1 before noon, 2 after noon.
int Meridiem(const std::string& word);

// Unsigned decimal digits only, at most `maxDigits` of them.
std::optional<int64_t> Number(std::string_view text, size_t maxDigits = 6);
// A day of the month as written before or after the month: "25", "25th", "1st".
std::optional<int> DayOfMonth(const std::string& word);

}  // namespace reminderwords
