/*
 * Builds the sentence spoken for a time of day and picks the matching speech voice. TimePhrase and
 * VoiceName both go through LanguageOf, so the text and the voice always agree on the language.
 * The Russian and Ukrainian builders share NounForm for the noun's number agreement and
 * FeminineNumber for a feminine one or two, while English uses a twelve-hour clock with a part of
 * the day.
 */
#include "platform/speech/timephrase.h"

namespace {

enum Language { kRussian = 0, kEnglish = 1, kUkrainian = 2 };

Language LanguageOf(int language) {
    // Any code other than 0 or 2 falls back to English, so 7 or -1 both give kEnglish.
    return language == kRussian || language == kUkrainian ? static_cast<Language>(language)
                                                          : kEnglish;
}

// Slavic noun forms after a number: 1, 21 take the first; 2-4, 22-24 the
// second; 0, 5-20, 25-30 the third.
const char* NounForm(int n, const char* one, const char* few, const char* many) {
    const int lastTwo = n % 100;
    const int last = n % 10;
    // Numbers ending in 11 to 14 take the "many" form despite their last digit: 12 gives many, 22
    // gives few, 111 gives many.
    if (lastTwo >= 11 && lastTwo <= 14) {
        return many;
    }
    if (last == 1) {
        return one;
    }
    if (last >= 2 && last <= 4) {
        return few;
    }
    return many;
}

// A number before a feminine noun: the tens as digits, the feminine word for
// a last digit of 1 or 2 (not in 11, 12).
std::string FeminineNumber(int n, const char* one, const char* two) {
    const int last = n % 10;
    const int lastTwo = n % 100;
    if ((last != 1 && last != 2) || lastTwo == 11 || lastTwo == 12) {
        return std::to_string(n);
    }
    // The tens are kept as digits and only the last digit becomes a word: 21 gives "20 " plus the
    // word for one, while 1 has no tens and gives the word alone.
    const int tens = n - last;
    std::string text = tens > 0 ? std::to_string(tens) + " " : std::string();
    return text + (last == 1 ? one : two);
}

std::string Russian(int hour, int minute) {
    // Russian hours stay plain digits because their noun is masculine, so 21 gives "21" with the
    // form for one.
    const std::string hours = std::to_string(hour) + " " + NounForm(hour, "час", "часа", "часов");
    if (minute == 0) {
        return "Сейчас ровно " + hours + ".";
    }
    return "Сейчас " + hours + " " + FeminineNumber(minute, "одна", "две") + " " +
           NounForm(minute, "минута", "минуты", "минут") + ".";
}

std::string Ukrainian(int hour, int minute) {
    // The Ukrainian hour noun is feminine, so hours also go through FeminineNumber, unlike the
    // Russian hours.
    const std::string hours =
        FeminineNumber(hour, "одна", "дві") + " " + NounForm(hour, "година", "години", "годин");
    if (minute == 0) {
        return "Зараз рівно " + hours + ".";
    }
    return "Зараз " + hours + " " + FeminineNumber(minute, "одна", "дві") + " " +
           NounForm(minute, "хвилина", "хвилини", "хвилин") + ".";
}

// The twelve-hour clock English speakers use aloud.
std::string English(int hour, int minute) {
    if (minute == 0 && hour == 0) {
        return "It is midnight.";
    }
    if (minute == 0 && hour == 12) {
        return "It is noon.";
    }
    // Hour 0 gives 12, 13 gives 1 and 12 gives 12.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    // At 12:30 the hour is 12, which gives "in the afternoon"; from 18:00 on it is "in the
    // evening".
    const char* period = hour < 12   ? "in the morning"
                         : hour < 18 ? "in the afternoon"
                                     : "in the evening";
    std::string time = std::to_string(hour12);
    if (minute == 0) {
        time += " o'clock";
    } else if (minute < 10) {
        time += " oh " + std::to_string(minute);
    } else {
        time += " " + std::to_string(minute);
    }
    return "It is " + time + " " + period + ".";
}

}  // namespace

std::string TimePhrase(int language, int hour, int minute) {
    switch (LanguageOf(language)) {
        case kRussian:
            return Russian(hour, minute);
        case kUkrainian:
            return Ukrainian(hour, minute);
        case kEnglish:
            break;
    }
    return English(hour, minute);
}

const char* VoiceName(int language) {
    switch (LanguageOf(language)) {
        case kRussian:
            return "ru";
        case kUkrainian:
            return "uk";
        case kEnglish:
            break;
    }
    return "en";
}
