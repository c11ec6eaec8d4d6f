/*
 * Turns number words into values by exact lookup in fixed tables: cardinals from one to sixty, the
 * ordinals of the days of a month, and the Russian and Ukrainian hour ordinals. NumberInWords and
 * OrdinalDayInWords read one word, a hyphenated pair or two adjacent words, and return the index
 * after what they used so the caller can go on scanning from there. DecimalThousandths scales a
 * decimal to a whole count of thousandths. Every lookup is linear and compares whole strings, and
 * no function keeps state between calls.
 */
#include "model/remindernumbers.h"

#include <string_view>
#include <utility>

namespace reminderwords {

namespace {

// One to nineteen, and the tens to sixty, in the three languages. Russian
// and Ukrainian have the forms a count of minutes or hours takes ("одну
// минуту", "дві години").
constexpr std::pair<std::string_view, int> kNumberWords[] = {
    {"one", 1},
    {"two", 2},
    {"three", 3},
    {"four", 4},
    {"five", 5},
    {"six", 6},
    {"seven", 7},
    {"eight", 8},
    {"nine", 9},
    {"ten", 10},
    {"eleven", 11},
    {"twelve", 12},
    {"thirteen", 13},
    {"fourteen", 14},
    {"fifteen", 15},
    {"sixteen", 16},
    {"seventeen", 17},
    {"eighteen", 18},
    {"nineteen", 19},
    {"twenty", 20},
    {"thirty", 30},
    {"forty", 40},
    {"fourty", 40},
    {"fifty", 50},
    {"sixty", 60},
    // Russian
    {"один", 1},
    {"одна", 1},
    {"одну", 1},
    {"два", 2},
    {"две", 2},
    {"три", 3},
    {"четыре", 4},
    {"пять", 5},
    {"шесть", 6},
    {"семь", 7},
    {"восемь", 8},
    {"девять", 9},
    {"десять", 10},
    {"одиннадцать", 11},
    {"двенадцать", 12},
    {"тринадцать", 13},
    {"четырнадцать", 14},
    {"пятнадцать", 15},
    {"шестнадцать", 16},
    {"семнадцать", 17},
    {"восемнадцать", 18},
    {"девятнадцать", 19},
    {"двадцать", 20},
    {"тридцать", 30},
    {"сорок", 40},
    {"пятьдесят", 50},
    {"шестьдесят", 60},
    // Ukrainian
    {"дві", 2},
    {"чотири", 4},
    {"п'ять", 5},
    {"шість", 6},
    {"сім", 7},
    {"вісім", 8},
    {"дев'ять", 9},
    {"одинадцять", 11},
    {"дванадцять", 12},
    {"тринадцять", 13},
    {"чотирнадцять", 14},
    {"п'ятнадцять", 15},
    {"шістнадцять", 16},
    {"сімнадцять", 17},
    {"вісімнадцять", 18},
    {"дев'ятнадцять", 19},
    {"двадцять", 20},
    {"тридцять", 30},
    {"п'ятдесят", 50},
    {"шістдесят", 60},
};

// Ukrainian locative hour ordinals, ordered so that index hour minus one holds that hour;
// OrdinalHourAt relies on this order and on there being twelve entries, and kOrdinalHoursOfHalf
// keeps the same order.
constexpr std::string_view kOrdinalHoursAt[] = {
    "першій", "другій",  "третій",   "четвертій", "п'ятій",      "шостій",
    "сьомій", "восьмій", "дев'ятій", "десятій",   "одинадцятій", "дванадцятій",
};

// The hour a half hour leads to, in the Russian genitive and the Ukrainian
// accusative.
constexpr std::string_view kOrdinalHoursOfHalf[][2] = {
    {"первого", "першу"},
    {"второго", "другу"},
    {"третьего", "третю"},
    {"четвертого", "четверту"},
    {"пятого", "п'яту"},
    {"шестого", "шосту"},
    {"седьмого", "сьому"},
    {"восьмого", "восьму"},
    {"девятого", "дев'яту"},
    {"десятого", "десяту"},
    {"одиннадцатого", "одинадцяту"},
    {"двенадцатого", "дванадцяту"},
};

// The ordinals of the days of a month: 1 to 20 and 30 as one word, the
// others as tens and one of the first nine.
constexpr std::pair<std::string_view, int> kOrdinalDays[] = {
    {"first", 1},
    {"second", 2},
    {"third", 3},
    {"fourth", 4},
    {"fifth", 5},
    {"sixth", 6},
    {"seventh", 7},
    {"eighth", 8},
    {"ninth", 9},
    {"tenth", 10},
    {"eleventh", 11},
    {"twelfth", 12},
    {"thirteenth", 13},
    {"fourteenth", 14},
    {"fifteenth", 15},
    {"sixteenth", 16},
    {"seventeenth", 17},
    {"eighteenth", 18},
    {"nineteenth", 19},
    {"twentieth", 20},
    {"thirtieth", 30},
    // Russian
    {"первого", 1},
    {"второго", 2},
    {"третьего", 3},
    {"четвертого", 4},
    {"пятого", 5},
    {"шестого", 6},
    {"седьмого", 7},
    {"восьмого", 8},
    {"девятого", 9},
    {"десятого", 10},
    {"одиннадцатого", 11},
    {"двенадцатого", 12},
    {"тринадцатого", 13},
    {"четырнадцатого", 14},
    {"пятнадцатого", 15},
    {"шестнадцатого", 16},
    {"семнадцатого", 17},
    {"восемнадцатого", 18},
    {"девятнадцатого", 19},
    {"двадцатого", 20},
    {"тридцатого", 30},
    // Ukrainian
    {"першого", 1},
    {"другого", 2},
    {"третього", 3},
    {"п'ятого", 5},
    {"шостого", 6},
    {"сьомого", 7},
    {"дев'ятого", 9},
    {"одинадцятого", 11},
    {"дванадцятого", 12},
    {"тринадцятого", 13},
    {"чотирнадцятого", 14},
    {"п'ятнадцятого", 15},
    {"шістнадцятого", 16},
    {"сімнадцятого", 17},
    {"вісімнадцятого", 18},
    {"дев'ятнадцятого", 19},
    {"двадцятого", 20},
    {"тридцятого", 30},
};

// Exact whole-word match against kOrdinalDays, and the first hit wins. The values are 1 to 20 and
// 30, so a result below 10 is one of the first nine ordinals, which is what both compound readings
// test for.
std::optional<int> OrdinalDay(std::string_view word) {
    for (const auto& [text, value] : kOrdinalDays) {
        if (text == word) {
            return value;
        }
    }
    return std::nullopt;
}

// Exact match against kNumberWords, giving 1 to 19 or a multiple of ten up to 60; several
// spellings share a value ("fourty", "две", "дві").
std::optional<int> OneWord(std::string_view word) {
    for (const auto& [text, value] : kNumberWords) {
        if (text == word) {
            return value;
        }
    }
    return std::nullopt;
}

// 10 is left out, so "ten five" is never joined into fifteen.
bool IsTens(int value) {
    return value >= 20 && value % 10 == 0;
}

}  // namespace

std::optional<NumberReading> NumberInWords(const std::vector<Word>& words, size_t i) {
    if (i >= words.size()) {
        return std::nullopt;
    }
    const std::string& w = words[i].text;
    // "twenty-five"
    if (const size_t dash = w.find('-'); dash != std::string::npos) {
        // A word holding a dash is read only as tens, dash, units, split at the first dash; when
        // it does not fit, nothing is returned and the word is not looked up whole.
        const auto tens = OneWord(std::string_view(w).substr(0, dash));
        const auto units = OneWord(std::string_view(w).substr(dash + 1));
        // Tens from 20, units 1 to 9, sum at most 60: "twenty-five" gives 25, while "sixty-one"
        // (61) and "ten-five" are refused.
        if (tens && units && IsTens(*tens) && *units < 10 && *tens + *units <= 60) {
            return NumberReading{*tens + *units, i + 1};
        }
        return std::nullopt;
    }
    const auto value = OneWord(w);
    if (!value) {
        return std::nullopt;
    }
    // Sixty is never joined with a following unit, so "sixty five" reads as 60 with "five" left at
    // next; "twenty ten" reads as 20 because ten is not below 10.
    if (IsTens(*value) && *value < 60 && i + 1 < words.size()) {
        if (const auto units = OneWord(words[i + 1].text); units && *units < 10) {
            return NumberReading{*value + *units, i + 2};
        }
    }
    return NumberReading{*value, i + 1};
}

std::optional<NumberReading> OrdinalDayInWords(const std::vector<Word>& words, size_t i) {
    if (i >= words.size()) {
        return std::nullopt;
    }
    const std::string& w = words[i].text;
    // "twenty-first"
    if (const size_t dash = w.find('-'); dash != std::string::npos) {
        const auto tens = OneWord(std::string_view(w).substr(0, dash));
        const auto units = OrdinalDay(std::string_view(w).substr(dash + 1));
        // Tens of 20 or 30 with an ordinal unit of 1 to 9, capped at 31: "thirty-first" gives 31,
        // "thirty-second" (32) is refused.
        if (tens && units && (*tens == 20 || *tens == 30) && *units < 10 && *tens + *units <= 31) {
            return NumberReading{*tens + *units, i + 1};
        }
        return std::nullopt;
    }
    if (const auto day = OrdinalDay(w)) {
        return NumberReading{*day, i + 1};
    }
    // "twenty first", "двадцать первого"
    const auto tens = OneWord(w);
    // The same rule over two words: "двадцать первого" gives 21 with next at i + 2, and "twenty"
    // alone gives nothing.
    if (tens && (*tens == 20 || *tens == 30) && i + 1 < words.size()) {
        const auto units = OrdinalDay(words[i + 1].text);
        if (units && *units < 10 && *tens + *units <= 31) {
            return NumberReading{*tens + *units, i + 2};
        }
    }
    return std::nullopt;
}

std::optional<int64_t> DecimalThousandths(const std::string& word) {
    const size_t mark = word.find_first_of(".,");
    // The first point or comma is the mark. It may not open the word, and the whole part before it
    // has at most six characters.
    if (mark == std::string::npos || mark == 0 || mark > 6) {
        return std::nullopt;
    }
    const size_t decimals = word.size() - mark - 1;
    // One to three digits after the mark: "1." and "1.2345" are refused, and a plain whole number
    // has no mark and was already refused above.
    if (decimals == 0 || decimals > 3) {
        return std::nullopt;
    }
    const auto whole = Number(std::string_view(word).substr(0, mark));
    const auto fraction = Number(std::string_view(word).substr(mark + 1));
    if (!whole || !fraction) {
        return std::nullopt;
    }
    int64_t thousandths = *fraction;
    // Pads the fraction to three places: "1.5" has fraction 5, scaled twice to 500, so the result
    // is 1 * 1000 + 500 = 1500; "0,25" gives 25 * 10 = 250.
    for (size_t d = decimals; d < 3; ++d) {
        thousandths *= 10;
    }
    return *whole * 1000 + thousandths;
}

std::optional<int> OrdinalHourAt(const std::string& word) {
    for (int hour = 1; hour <= 12; ++hour) {
        if (kOrdinalHoursAt[hour - 1] == word) {
            return hour;
        }
    }
    return std::nullopt;
}

// Either language's form in a row gives that row's hour: "восьмого" and "восьму" both return 8,
// the hour the half leads to. "первого" is also in kOrdinalDays, but the lookups are separate, so
// the function the caller asks decides the reading.
std::optional<int> OrdinalHourOfHalf(const std::string& word) {
    for (int hour = 1; hour <= 12; ++hour) {
        for (std::string_view form : kOrdinalHoursOfHalf[hour - 1]) {
            if (form == word) {
                return hour;
            }
        }
    }
    return std::nullopt;
}

}  // namespace reminderwords
