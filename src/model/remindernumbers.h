#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/reminderwords.h"

// Numbers as reminders write them besides digits: in words up to sixty
// ("twenty-five", "двадцать пять", "п'ять"), with a decimal fraction
// ("1.5", "1,5"), and the ordinal hours of Russian and Ukrainian ("в половине
// восьмого", "о сьомій", "о пів на восьму").
namespace reminderwords {

struct NumberReading {
    int value = 0;
    size_t next = 0;  // the word after the number
};

// A number from one to sixty in words at word i: one word ("five",
// "twenty-five", "пятнадцать") or tens and units ("twenty five",
// "двадцать пять", "двадцять п'ять").
std::optional<NumberReading> NumberInWords(const std::vector<Word>& words, size_t i);

// Digits with one decimal point or comma and at most three decimals ("1.5",
// "0,25"), in thousandths: 1500, 250. Whole numbers are not taken.
std::optional<int64_t> DecimalThousandths(const std::string& word);

// A day of the month in words at word i: "fifth", "twenty-first", "twenty
// first", Russian "пятого", "двадцать первого", Ukrainian "п'ятого",
// "двадцять першого" (the genitive a date takes).
std::optional<NumberReading> OrdinalDayInWords(const std::vector<Word>& words, size_t i);

// The hours 1 to 12 as the ordinal of Ukrainian "о сьомій" (the locative).
std::optional<int> OrdinalHourAt(const std::string& word);
// ... and of the half hour before them: Russian "в половине восьмого" (the
// genitive), Ukrainian "о пів на восьму" (the accusative).
std::optional<int> OrdinalHourOfHalf(const std::string& word);

}  // namespace reminderwords
