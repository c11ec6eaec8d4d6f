/*
 * Folds typed words into one comparable form and looks them up in tables of English, Russian and
 * Ukrainian time words. SplitWords walks the input one UTF-8 code point at a time and cuts it at
 * white space. It keeps each word's byte range in the input next to its folded text, so callers
 * compare folded text but can still point at the words as typed. Every lookup scans its table for
 * an exact match with folded text and returns the first entry that matches, so table entries must
 * already be in folded form. Number and DayOfMonth read bare decimal digits, with no sign and a
 * bounded length.
 */
#include "model/reminderwords.h"

#include <algorithm>

#include "model/utf8.h"

namespace reminderwords {

namespace {

// Besides ASCII white space, the no-break spaces U+00A0, U+2007 and U+202F and the ideographic
// space U+3000 also end a word. So "at" and "5" joined by a no-break space still come out as two
// words.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' ||
           c == U'\u00A0' || c == U'\u2007' || c == U'\u202F' || c == U'\u3000';
}

// Lowers only ASCII letters, Cyrillic А–Я, Ѐ–Џ and Ґ, and passes anything else through unchanged.
// Example: Я U+042F + 0x20 gives я U+044F, and Ї U+0407 + 0x50 gives ї U+0457.
char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 32;
    }
    if (c >= U'\u0410' && c <= U'\u042F') {  // А ... Я
        return c + 0x20;
    }
    if (c >= U'\u0400' && c <= U'\u040F') {  // Ѐ ... Џ, with Ё, Є, І, Ї
        return c + 0x50;
    }
    if (c == U'\u0490') {  // Ґ
        return U'\u0491';
    }
    return c;
}

// Lowering comes first so that Ё reaches the ё case as well: U+0401 + 0x50 is U+0451, which then
// becomes е. Typographic and look-alike apostrophes all become ASCII ', so "п’ятницю" matches the
// table entry "п'ятницю".
char32_t FoldChar(char32_t c) {
    c = Lower(c);
    switch (c) {
        case U'\u0451':  // ё
            return U'\u0435';
        case U'\u2019':
        case U'\u2018':
        case U'\u02BC':
        case U'\u0060':
        case U'\u00B4':
            return U'\'';
        default:
            return c;
    }
}

// Works on single bytes, which is sound because every mark here is ASCII and UTF-8 continuation
// bytes are 0x80 or above. Only trailing marks are meant, so a leading "(" stays on the word.
bool IsTrailingPunctuation(char c) {
    return c == ',' || c == ';' || c == '.' || c == ':' || c == '!' || c == '?' || c == ')';
}

// day runs from 0 Sunday to 6 Saturday, as in the weekday numbers returned by Weekday.
struct WeekdayEntry {
    std::string_view word;
    int day;
    WeekdayForm form;
};

using F = WeekdayForm;

// Every case a weekday takes after the words that announce it: "в пятницу",
// "у п'ятницю", "наступного понеділка", "по понедельникам", "по понеділках".
constexpr WeekdayEntry kWeekdays[] = {
    {"sunday", 0, F::Full},
    {"sun", 0, F::Short},
    {"sundays", 0, F::Plural},
    {"monday", 1, F::Full},
    {"mon", 1, F::Short},
    {"mondays", 1, F::Plural},
    {"tuesday", 2, F::Full},
    {"tue", 2, F::Short},
    {"tues", 2, F::Short},
    {"tuesdays", 2, F::Plural},
    {"tuseday", 2, F::Full},
    {"tusday", 2, F::Full},
    {"wednesday", 3, F::Full},
    {"wed", 3, F::Short},
    {"wednesdays", 3, F::Plural},
    {"wensday", 3, F::Full},
    {"wednsday", 3, F::Full},
    {"wendsday", 3, F::Full},
    {"thursday", 4, F::Full},
    {"thu", 4, F::Short},
    {"thur", 4, F::Short},
    {"thurs", 4, F::Short},
    {"thursdays", 4, F::Plural},
    {"thurday", 4, F::Full},
    {"thursay", 4, F::Full},
    {"friday", 5, F::Full},
    {"fri", 5, F::Short},
    {"fridays", 5, F::Plural},
    {"saturday", 6, F::Full},
    {"sat", 6, F::Short},
    {"saturdays", 6, F::Plural},
    {"saterday", 6, F::Full},
    // Russian
    {"воскресенье", 0, F::Full},
    {"воскресенья", 0, F::Full},
    {"вс", 0, F::Short},
    {"воскресеньям", 0, F::Plural},
    {"понедельник", 1, F::Full},
    {"понедельника", 1, F::Full},
    {"пн", 1, F::Short},
    {"понедельникам", 1, F::Plural},
    {"вторник", 2, F::Full},
    {"вторника", 2, F::Full},
    {"вт", 2, F::Short},
    {"вторникам", 2, F::Plural},
    {"среда", 3, F::Full},
    {"среду", 3, F::Full},
    {"среды", 3, F::Full},
    {"ср", 3, F::Short},
    {"средам", 3, F::Plural},
    {"четверг", 4, F::Full},
    {"четверга", 4, F::Full},
    {"чт", 4, F::Short},
    {"четвергам", 4, F::Plural},
    {"пятница", 5, F::Full},
    {"пятницу", 5, F::Full},
    {"пятницы", 5, F::Full},
    {"пт", 5, F::Short},
    {"пятницам", 5, F::Plural},
    {"суббота", 6, F::Full},
    {"субботу", 6, F::Full},
    {"субботы", 6, F::Full},
    {"сб", 6, F::Short},
    {"субботам", 6, F::Plural},
    // Ukrainian
    {"неділя", 0, F::Full},
    {"неділю", 0, F::Full},
    {"неділі", 0, F::Full},
    {"нд", 0, F::Short},
    {"неділях", 0, F::Plural},
    {"понеділок", 1, F::Full},
    {"понеділка", 1, F::Full},
    {"понеділках", 1, F::Plural},
    {"вівторок", 2, F::Full},
    {"вівторка", 2, F::Full},
    {"вівторках", 2, F::Plural},
    {"середа", 3, F::Full},
    {"середу", 3, F::Full},
    {"середи", 3, F::Full},
    {"середах", 3, F::Plural},
    {"четвер", 4, F::Full},
    {"четверах", 4, F::Plural},
    {"четвергах", 4, F::Plural},
    {"п'ятниця", 5, F::Full},
    {"п'ятницю", 5, F::Full},
    {"п'ятниці", 5, F::Full},
    {"п'ятницях", 5, F::Plural},
    // ... and as often typed without the apostrophe
    {"пятниця", 5, F::Full},
    {"пятницю", 5, F::Full},
    {"пятниці", 5, F::Full},
    {"субота", 6, F::Full},
    {"суботу", 6, F::Full},
    {"суботи", 6, F::Full},
    {"суботах", 6, F::Plural},
};

// The values are weekday numbers as in kWeekdays, and "щопятниці" is the spelling without the
// apostrophe.
constexpr std::pair<std::string_view, int> kEveryWeekday[] = {
    {"щонеділі", 0},   {"щопонеділка", 1}, {"щовівторка", 2}, {"щосереди", 3},
    {"щочетверга", 4}, {"щоп'ятниці", 5},  {"щосуботи", 6},   {"щопятниці", 5},
};

// English "mar" and Russian "мар" look alike but are different strings, one Latin and one
// Cyrillic, so each needs its own entry.
constexpr std::pair<std::string_view, int> kMonths[] = {
    {"january", 1},
    {"jan", 1},
    {"february", 2},
    {"feb", 2},
    {"march", 3},
    {"mar", 3},
    {"april", 4},
    {"apr", 4},
    {"may", 5},
    {"june", 6},
    {"jun", 6},
    {"july", 7},
    {"jul", 7},
    {"august", 8},
    {"aug", 8},
    {"september", 9},
    {"sep", 9},
    {"sept", 9},
    {"october", 10},
    {"oct", 10},
    {"november", 11},
    {"nov", 11},
    {"december", 12},
    {"dec", 12},
    // Russian: the genitive of dates ("25 декабря") and the nominative
    {"января", 1},
    {"январь", 1},
    {"янв", 1},
    {"февраля", 2},
    {"февраль", 2},
    {"фев", 2},
    {"марта", 3},
    {"март", 3},
    {"мар", 3},
    {"апреля", 4},
    {"апрель", 4},
    {"апр", 4},
    {"мая", 5},
    {"май", 5},
    {"июня", 6},
    {"июнь", 6},
    {"июн", 6},
    {"июля", 7},
    {"июль", 7},
    {"июл", 7},
    {"августа", 8},
    {"август", 8},
    {"авг", 8},
    {"сентября", 9},
    {"сентябрь", 9},
    {"сен", 9},
    {"сент", 9},
    {"октября", 10},
    {"октябрь", 10},
    {"окт", 10},
    {"ноября", 11},
    {"ноябрь", 11},
    {"ноя", 11},
    {"декабря", 12},
    {"декабрь", 12},
    {"дек", 12},
    // Ukrainian
    {"січня", 1},
    {"січень", 1},
    {"лютого", 2},
    {"лютий", 2},
    {"березня", 3},
    {"березень", 3},
    {"квітня", 4},
    {"квітень", 4},
    {"травня", 5},
    {"травень", 5},
    {"червня", 6},
    {"червень", 6},
    {"липня", 7},
    {"липень", 7},
    {"серпня", 8},
    {"серпень", 8},
    {"вересня", 9},
    {"вересень", 9},
    {"жовтня", 10},
    {"жовтень", 10},
    {"листопада", 11},
    {"листопад", 11},
    {"грудня", 12},
    {"грудень", 12},
};

// Here "m" is minutes, never months; months are named only by longer words. Russian "год" is
// absent, so a number followed by "год" finds the Ukrainian hour. Russian years come as "года" and
// "лет".
constexpr std::pair<std::string_view, Unit> kUnits[] = {
    {"s", Unit::Second},
    {"sec", Unit::Second},
    {"secs", Unit::Second},
    {"second", Unit::Second},
    {"seconds", Unit::Second},
    {"m", Unit::Minute},
    {"min", Unit::Minute},
    {"mins", Unit::Minute},
    {"minute", Unit::Minute},
    {"minutes", Unit::Minute},
    {"minuts", Unit::Minute},
    {"mns", Unit::Minute},
    {"h", Unit::Hour},
    {"hr", Unit::Hour},
    {"hrs", Unit::Hour},
    {"hour", Unit::Hour},
    {"hours", Unit::Hour},
    {"d", Unit::Day},
    {"day", Unit::Day},
    {"days", Unit::Day},
    {"w", Unit::Week},
    {"wk", Unit::Week},
    {"wks", Unit::Week},
    {"week", Unit::Week},
    {"weeks", Unit::Week},
    {"month", Unit::Month},
    {"months", Unit::Month},
    {"year", Unit::Year},
    {"years", Unit::Year},
    {"yr", Unit::Year},
    {"yrs", Unit::Year},
    // Russian
    {"с", Unit::Second},
    {"сек", Unit::Second},
    {"секунда", Unit::Second},
    {"секунду", Unit::Second},
    {"секунды", Unit::Second},
    {"секунд", Unit::Second},
    {"м", Unit::Minute},
    {"мин", Unit::Minute},
    {"минута", Unit::Minute},
    {"минуту", Unit::Minute},
    {"минуты", Unit::Minute},
    {"минут", Unit::Minute},
    {"ч", Unit::Hour},
    {"час", Unit::Hour},
    {"часа", Unit::Hour},
    {"часов", Unit::Hour},
    {"д", Unit::Day},
    {"день", Unit::Day},
    {"дня", Unit::Day},
    {"дней", Unit::Day},
    {"нед", Unit::Week},
    {"неделя", Unit::Week},
    {"неделю", Unit::Week},
    {"недели", Unit::Week},
    {"недель", Unit::Week},
    {"мес", Unit::Month},
    {"месяц", Unit::Month},
    {"месяца", Unit::Month},
    {"месяцев", Unit::Month},
    {"года", Unit::Year},
    {"лет", Unit::Year},
    // Ukrainian ("с", "сек", "секунду", "секунд", "день", "дня" as in Russian)
    {"секунди", Unit::Second},
    {"хв", Unit::Minute},
    {"хвилина", Unit::Minute},
    {"хвилину", Unit::Minute},
    {"хвилини", Unit::Minute},
    {"хвилин", Unit::Minute},
    {"год", Unit::Hour},
    {"година", Unit::Hour},
    {"годину", Unit::Hour},
    {"години", Unit::Hour},
    {"годин", Unit::Hour},
    {"дні", Unit::Day},
    {"днів", Unit::Day},
    {"тиж", Unit::Week},
    {"тиждень", Unit::Week},
    {"тижні", Unit::Week},
    {"тижнів", Unit::Week},
    {"тижня", Unit::Week},
    {"місяць", Unit::Month},
    {"місяця", Unit::Month},
    {"місяці", Unit::Month},
    {"місяців", Unit::Month},
    {"рік", Unit::Year},
    {"роки", Unit::Year},
    {"років", Unit::Year},
    {"року", Unit::Year},
};

// The forms that stand for one unit without a number: "через час",
// "за годину", "in an hour" (the article is read by the caller). Without a
// number "год" is the Russian year; after one it is the Ukrainian hour.
constexpr std::pair<std::string_view, Unit> kSingleUnits[] = {
    {"second", Unit::Second}, {"minute", Unit::Minute},  {"hour", Unit::Hour},
    {"day", Unit::Day},       {"week", Unit::Week},      {"month", Unit::Month},
    {"year", Unit::Year},     {"секунду", Unit::Second}, {"минуту", Unit::Minute},
    {"час", Unit::Hour},      {"день", Unit::Day},       {"неделю", Unit::Week},
    {"месяц", Unit::Month},   {"год", Unit::Year},       {"хвилину", Unit::Minute},
    {"годину", Unit::Hour},   {"тиждень", Unit::Week},   {"місяць", Unit::Month},
    {"рік", Unit::Year},
};

// Works for any table of pairs whose first member compares with a std::string. It returns a
// pointer to the first matching entry, or nullptr when none matches. The return type is a pointer
// to a const table element, so callers read ->second directly.
template <typename Table>
auto Find(const Table& table, const std::string& word) -> decltype(&table[0]) {
    for (const auto& entry : table) {
        if (entry.first == word) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

// Decodes, folds and re-encodes one code point at a time. The reserve is only a hint, since
// folding can shorten a character: ’ takes 3 bytes but ' takes 1. Trailing marks are dropped last,
// one byte at a time, so "Пятницу," gives "пятницу" and "5pm.)" gives "5pm". A word made only of
// marks, such as "...", folds to an empty string.
std::string Fold(std::string_view word) {
    std::string out;
    out.reserve(word.size());
    size_t pos = 0;
    while (pos < word.size()) {
        AppendUtf8(out, FoldChar(NextUtf8(word, pos)));
    }
    while (!out.empty() && IsTrailingPunctuation(out.back())) {
        out.pop_back();
    }
    return out;
}

// start holds the byte offset of the current word's first code point, or npos between words. at
// remembers where c began, so a word ends before the first byte of even a multi-byte space.
// Example: "at  5pm" gives {0,2,"at"} and {4,7,"5pm"}; runs of spaces make no words. A lone ","
// still makes a word, with empty text.
std::vector<Word> SplitWords(std::string_view input) {
    std::vector<Word> words;
    size_t pos = 0;
    size_t start = std::string_view::npos;
    while (pos < input.size()) {
        const size_t at = pos;
        const char32_t c = NextUtf8(input, pos);
        if (IsSpace(c)) {
            if (start != std::string_view::npos) {
                words.push_back({start, at, Fold(input.substr(start, at - start))});
                start = std::string_view::npos;
            }
        } else if (start == std::string_view::npos) {
            start = at;
        }
    }
    // The last word has no space after it, so it is closed here, at the end of the input.
    if (start != std::string_view::npos) {
        words.push_back({start, input.size(), Fold(input.substr(start))});
    }
    return words;
}

// Compares exactly, so the listed words must be given in folded form.
bool IsOneOf(const std::string& word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Weekday entries are structs, not pairs, so this scan is written out instead of using Find. The
// form is returned as is; whether a Short form counts is left to the caller.
std::optional<WeekdayWord> Weekday(const std::string& word) {
    for (const WeekdayEntry& entry : kWeekdays) {
        if (entry.word == word) {
            return WeekdayWord{entry.day, entry.form};
        }
    }
    return std::nullopt;
}

std::optional<int> EveryWeekday(const std::string& word) {
    const auto* entry = Find(kEveryWeekday, word);
    return entry ? std::optional<int>(entry->second) : std::nullopt;
}

std::optional<int> Month(const std::string& word) {
    const auto* entry = Find(kMonths, word);
    return entry ? std::optional<int>(entry->second) : std::nullopt;
}

// UnitWord and SingleUnitWord can differ for one word: "год" has no entry in kUnits and is the
// year in kSingleUnits.
std::optional<Unit> UnitWord(const std::string& word) {
    const auto* entry = Find(kUnits, word);
    return entry ? std::optional<Unit>(entry->second) : std::nullopt;
}

std::optional<Unit> SingleUnitWord(const std::string& word) {
    const auto* entry = Find(kSingleUnits, word);
    return entry ? std::optional<Unit>(entry->second) : std::nullopt;
}

// A week is 604800 seconds. Months and years return 0 because they have no fixed length. The final
// return is reached only by a value outside the enumerators.
int64_t UnitSeconds(Unit unit) {
    switch (unit) {
        case Unit::Second:
            return 1;
        case Unit::Minute:
            return 60;
        case Unit::Hour:
            return 3600;
        case Unit::Day:
            return 86400;
        case Unit::Week:
            return 7 * 86400;
        case Unit::Month:
        case Unit::Year:
            return 0;
    }
    return 0;
}

// "&" survives Fold because it is not one of the trailing marks.
bool IsAnd(const std::string& word) {
    return IsOneOf(word, {"and", "&", "и", "і", "й", "та"});
}

// "a.m" and "p.m" have no final dot because Fold has already stripped it from "a.m." and "p.m.".
// "дня" is also a day unit in kUnits; this function knows nothing of which reading applies.
int Meridiem(const std::string& word) {
    if (IsOneOf(word, {"am", "a.m", "утра", "ночи", "ранку", "ночі"})) {
        return 1;
    }
    if (IsOneOf(word, {"pm", "p.m", "вечера", "дня", "вечора"})) {
        return 2;
    }
    return 0;
}

// The length check comes before parsing, which bounds the value: with the default of 6 digits it
// is at most 999999, far below the int64_t limit. Leading zeros pass, so "007" gives 7. Empty
// text, a sign or any other character gives nullopt.
std::optional<int64_t> Number(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Only the first matching suffix is removed, and only if something is left before it, so "th"
// alone is not read as a number. "-го" is matched byte by byte, ASCII hyphen included. The suffix
// is not checked against the number, so "1th" gives 1. At most 2 digits are read and 0 is refused,
// so values from 1 to 99 pass.
std::optional<int> DayOfMonth(const std::string& word) {
    std::string_view digits(word);
    for (std::string_view suffix : {"st", "nd", "rd", "th", "-го"}) {
        if (digits.size() > suffix.size() && digits.ends_with(suffix)) {
            digits.remove_suffix(suffix.size());
            break;
        }
    }
    const std::optional<int64_t> n = Number(digits, 2);
    if (!n || *n < 1) {
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

}  // namespace reminderwords
