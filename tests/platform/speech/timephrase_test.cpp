/*
 * Table-driven checks of TimePhrase, which turns a language index, an hour and a minute into the
 * sentence given to the speech voice, and of VoiceName, which picks that language's voice. Each
 * case fixes the exact expected string, so any change in wording, spacing or punctuation fails.
 */
#include "platform/speech/timephrase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One spoken moment. Languages 0, 1 and 2 are the Russian, English and Ukrainian wordings seen in
// the table; any other value is expected to fall back to English.
struct Case {
    int language;
    int hour;
    int minute;
    const char* expected;
};

// The number forms are where the wording goes wrong: 1 and 21 against 11,
// 2-4 against 12-14, and the feminine "one" and "two" espeak-ng would not
// make by itself.
const Case kCases[] = {
    {0, 0, 0, "Сейчас ровно 0 часов."},
    {0, 1, 1, "Сейчас 1 час одна минута."},
    {0, 2, 2, "Сейчас 2 часа две минуты."},
    {0, 4, 24, "Сейчас 4 часа 24 минуты."},
    {0, 5, 25, "Сейчас 5 часов 25 минут."},
    {0, 11, 11, "Сейчас 11 часов 11 минут."},
    {0, 12, 12, "Сейчас 12 часов 12 минут."},
    {0, 14, 14, "Сейчас 14 часов 14 минут."},
    {0, 20, 40, "Сейчас 20 часов 40 минут."},
    {0, 21, 21, "Сейчас 21 час 20 одна минута."},
    {0, 22, 52, "Сейчас 22 часа 50 две минуты."},
    {0, 23, 0, "Сейчас ровно 23 часа."},
    {2, 0, 0, "Зараз рівно 0 годин."},
    {2, 1, 1, "Зараз одна година одна хвилина."},
    {2, 2, 2, "Зараз дві години дві хвилини."},
    {2, 3, 13, "Зараз 3 години 13 хвилин."},
    {2, 11, 41, "Зараз 11 годин 40 одна хвилина."},
    {2, 12, 32, "Зараз 12 годин 30 дві хвилини."},
    {2, 21, 0, "Зараз рівно 20 одна година."},
    {2, 22, 5, "Зараз 20 дві години 5 хвилин."},
    {2, 23, 44, "Зараз 23 години 44 хвилини."},
    {1, 0, 0, "It is midnight."},
    {1, 0, 15, "It is 12 15 in the morning."},
    {1, 7, 5, "It is 7 oh 5 in the morning."},
    {1, 11, 59, "It is 11 59 in the morning."},
    {1, 12, 0, "It is noon."},
    {1, 12, 30, "It is 12 30 in the afternoon."},
    {1, 13, 0, "It is 1 o'clock in the afternoon."},
    {1, 17, 10, "It is 5 10 in the afternoon."},
    {1, 18, 0, "It is 6 o'clock in the evening."},
    {1, 23, 9, "It is 11 oh 9 in the evening."},
    // An interface language the program does not have speaks English.
    {7, 9, 0, "It is 9 o'clock in the morning."},
    {-1, 9, 0, "It is 9 o'clock in the morning."},
};

// In the English rows, hours run on a twelve-hour clock and minutes under ten take "oh". The part
// of day turns from morning to afternoon at 12 and to evening at 18, so 17:10 is still afternoon.
TEST(TimePhraseTest, Wording) {
    for (const Case& c : kCases) {
        EXPECT_EQ(TimePhrase(c.language, c.hour, c.minute), c.expected)
            << "language " << c.language << " at " << c.hour << ":" << c.minute;
    }
}

TEST(TimePhraseTest, VoiceOfTheLanguage) {
    EXPECT_STREQ(VoiceName(0), "ru");
    EXPECT_STREQ(VoiceName(1), "en");
    EXPECT_STREQ(VoiceName(2), "uk");
    // Index 3 has no voice of its own and gets the English one.
    EXPECT_STREQ(VoiceName(3), "en");
}

}  // namespace
