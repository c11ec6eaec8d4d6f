/*
 * Reads a date from a list of words in two ways. Calendar takes a day and a month in words or
 * ordinals, in either order, with an optional year, or a day of the month alone. Numeric splits
 * one word at a dot or a slash into day, month and optional year. Both take the index of a
 * possible leading word (i) and of the date itself (at), mark the date weak unless a date
 * announcer stands at i, and return the index after the date. A date that cannot exist goes
 * through Refuse, which records its words and sets the flag behind failed().
 */
#include "model/reminderdatereader.h"

#include <string_view>
#include <utility>

#include "model/datetime.h"
#include "model/remindernumbers.h"

using namespace reminderwords;

namespace {

const std::string kNoWord;

int DaysInMonthOfAnyYear(int month) {
    // February has 29 days so that a day and month can be checked without a year; 29 february is
    // refused only once a year is given and ValidDate rejects it.
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12; Numeric and ValidDayAndMonth check this before calling.
    return kDays[month - 1];
}

bool IsDateAnnouncer(const std::string& w) {
    return IsOneOf(w, {"on", "в", "во", "у", "на"});
}

bool ValidDate(int year, int month, int day) {
    return DateTime(year, month, day).IsValid();
}

bool ValidDayAndMonth(int64_t day, int64_t month) {
    return month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonthOfAnyYear(static_cast<int>(month));
}

}  // namespace

ReminderDateReader::ReminderDateReader(const std::vector<Word>& words, ReminderLocale locale)
    : m_words(words), m_locale(locale) {}

const std::string& ReminderDateReader::At(size_t i) const {
    // An index past the end reads as an empty word, so lookaheads such as At(m) after the last
    // word need no bounds check.
    return i < m_words.size() ? m_words[i].text : kNoWord;
}

std::optional<ReminderDateReader::Reading> ReminderDateReader::Refuse(WordSpan words) {
    // The span is cut at the last word so it never names words that do not exist.
    if (words.end > m_words.size()) {
        words.end = m_words.size();
    }
    // The flag is never cleared, so once a date is refused failed() stays true for this reader.
    m_failed = true;
    m_problemWords = words;
    return std::nullopt;
}

std::optional<ReminderDateReader::Reading> ReminderDateReader::Calendar(size_t i, size_t at) {
    size_t j = at;
    // A skipped "the" is remembered: after a date announcer it lets a day stand alone without a
    // suffix ("on the 20").
    const bool the = At(j) == "the";
    if (the) {
        ++j;
    }
    int day = 0;
    int month = 0;
    size_t next = 0;
    // When i equals at, the date itself stands at i and no announcer precedes it, so the date is
    // weak.
    bool weak = !IsDateAnnouncer(At(i));
    // The day in digits ("20", "20th", "20-го") or in words ("twentieth",
    // "двадцатого").
    const auto dayAt = [this](size_t k, bool& inWords) -> std::optional<NumberReading> {
        inWords = false;
        if (const auto d = DayOfMonth(At(k))) {
            return NumberReading{*d, k + 1};
        }
        inWords = true;
        return OrdinalDayInWords(m_words, k);
    };
    bool inWords = false;
    // A day read first is followed by an optional "of" and a month, or by "числа", or stands alone
    // only when its digits carry a suffix that Number does not accept ("20th", "20-го") or "the"
    // follows a date announcer; otherwise day stays 0 and nothing is read.
    if (const auto d = dayAt(j, inWords)) {
        size_t m = d->next;
        if (At(m) == "of") {
            ++m;
        }
        if (const auto mo = Month(At(m))) {
            day = d->value;
            month = *mo;
            next = m + 1;
        } else if (IsOneOf(At(d->next), {"числа", "число"})) {
            // "20 числа", "двадцатого числа": the day of this month or the next.
            day = d->value;
            next = d->next + 1;
            weak = false;
        } else if ((!inWords && !Number(At(j))) || (the && IsDateAnnouncer(At(i)))) {
            // "the 20th", "20th", "on the 20", "on the fifth", "20-го"
            day = d->value;
            next = d->next;
            // An English ordinal is as often a floor or a grade ("3rd floor").
            weak = At(j).find("-го") == std::string::npos;
        }
    } else if (const auto mo = Month(At(j))) {
        // The month first: "december 25th", "december the 25th".
        size_t k = j + 1;
        if (At(k) == "the") {
            ++k;
        }
        if (const auto dd = dayAt(k, inWords)) {
            day = dd->value;
            month = *mo;
            next = dd->next;
        }
    }
    // Day 0 means no branch above matched.
    if (day == 0) {
        return std::nullopt;
    }
    if (month == 0) {
        const WordSpan words{i, next};
        // With no month to check against, only days past 31 are refused.
        if (day > 31) {
            return Refuse(words);
        }
        return Reading{true, 0, 0, day, weak, next};
    }
    int year = 0;
    // The following word is a year only when it is exactly four characters: "25 декабря 2027 года"
    // gives 2027 and next after "года".
    if (const auto y = Number(At(next), 4); y && At(next).size() == 4) {
        year = static_cast<int>(*y);
        ++next;
        if (IsOneOf(At(next), {"года", "г", "року", "р"})) {
            ++next;
        }
    }
    const WordSpan words{i, next};
    // "29 february 2027" fails the full check and is refused, while "29 february" passes the check
    // against the longest month.
    if (day > DaysInMonthOfAnyYear(month) || (year != 0 && !ValidDate(year, month, day))) {
        return Refuse(words);
    }
    return Reading{false, year, month, day, weak, next};
}

std::optional<ReminderDateReader::Reading> ReminderDateReader::Numeric(size_t i, size_t at) {
    // "25.12" and "25.12.2026" day first, as Russian and Ukrainian write
    // them; "3/15" and "3/15/2026" in the order of the interface language.
    const std::string& w = At(at);
    // The first dot or slash sets the separator; the second mark is looked for only among marks of
    // the same kind.
    const size_t mark = w.find_first_of("./");
    if (mark == std::string::npos) {
        return std::nullopt;
    }
    const char separator = w[mark];
    const size_t mark2 = w.find(separator, mark + 1);
    const auto first = Number(std::string_view(w).substr(0, mark), 2);
    const auto second =
        Number(std::string_view(w).substr(
                   mark + 1, mark2 == std::string::npos ? std::string::npos : mark2 - mark - 1),
               2);
    std::optional<int64_t> year;
    if (mark2 != std::string::npos) {
        const size_t digits = w.size() - mark2 - 1;
        year = Number(std::string_view(w).substr(mark2 + 1), 4);
        // A dotted date needs a four-digit year; a slashed one may use two digits, so "3/15/26"
        // gives 2026.
        if (!year || (digits != 4 && !(separator == '/' && digits == 2))) {
            return std::nullopt;
        }
        if (digits == 2) {
            *year += 2000;
        }
    }
    // A dotted date has two digits for the month ("1.05"): "1.5" is a count.
    const size_t monthDigits = (mark2 == std::string::npos ? w.size() : mark2) - mark - 1;
    // For "1.05" the mark is at 1 and monthDigits is 4 − 1 − 1 = 2, so it passes; "1.5" gives 1
    // and is no date.
    if (!first || !second || (separator == '.' && monthDigits != 2)) {
        return std::nullopt;
    }
    int64_t day = *first;
    int64_t month = *second;
    if (separator == '.') {
        // A month out of range means the word is no date at all; a real month with too many days,
        // as in "31.04", is a date that cannot be and is refused.
        if (month < 1 || month > 12 || day < 1) {
            return std::nullopt;
        }
        if (day > DaysInMonthOfAnyYear(static_cast<int>(month))) {
            return Refuse({i, at + 1});
        }
    } else {
        if (m_locale.dateOrder == NumericDateOrder::MonthFirst) {
            std::swap(day, month);
        }
        // Where only the other order makes a date ("3/15" with the day
        // first), there is nothing to choose.
        if (!ValidDayAndMonth(day, month)) {
            // With the day first, "3/15" gives day 3 of month 15; that fails, the reverse (15
            // march) fits, so the two are swapped.
            if (!ValidDayAndMonth(month, day)) {
                return std::nullopt;
            }
            std::swap(day, month);
        }
    }
    const WordSpan words{i, at + 1};
    // Only with a year is the full date checked, so a leap day passes when no year is given.
    if (year &&
        !ValidDate(static_cast<int>(*year), static_cast<int>(month), static_cast<int>(day))) {
        return Refuse(words);
    }
    // Numbers with a dot or a slash are as often a price, a room or a share.
    return Reading{false,
                   year ? static_cast<int>(*year) : 0,
                   static_cast<int>(month),
                   static_cast<int>(day),
                   !IsDateAnnouncer(At(i)),
                   at + 1};
}
