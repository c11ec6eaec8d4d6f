#pragma once

#include <optional>
#include <string>

// The parts of the day that reminders name instead of an hour ("tomorrow
// morning", "сегодня вечером", "у п'ятницю ввечері"), the hour each stands
// for, and the hours it spans, which place an hour said without am or pm
// ("вечером в 8" is 20:00).
namespace reminderwords {

enum class DayPart { None, Morning, Afternoon, Evening, Night };

struct DayPartHours {
    int hour;   // the time of day the part stands for alone
    int first;  // the hours it spans: [first, end), across midnight when end <= first
    int end;
};

// Morning 9:00 (1:00 to 11:59), afternoon 15:00 (11:00 to 17:59), evening
// 19:00 (16:00 to 23:59), night 22:00 (21:00 to 5:59).
DayPartHours HoursOf(DayPart part);

// Words that name a part of the day wherever they stand: "утром", "днём",
// "вечером", "ночью", "вранці", "зранку", "вдень", "ввечері", "вночі".
DayPart DayPartAdverb(const std::string& word);
// Nouns that name one after a word that leads them: "morning", "evening"
// ("tomorrow morning", "in the evening", "every night"), "утро", "вечер"
// ("каждое утро"), "ранку", "вечора" ("кожного ранку").
DayPart DayPartNoun(const std::string& word);
// Plural forms after "по": "по утрам", "по вечерам".
DayPart DayPartPlural(const std::string& word);
// Ukrainian "every ..." compounds: "щоранку", "щовечора", "щоночі".
DayPart EveryDayPart(const std::string& word);
// The words after an hour that place it in the day: "утра", "дня",
// "вечера", "ночи", "ранку", "вечора", "ночі".
DayPart HourDayPart(const std::string& word);

// The hour a clock shows as `hour` (1 to 12) within `part`, 0 to 23;
// nothing when the part has no such hour ("12 вечера", "7 ночи").
std::optional<int> HourIn(DayPart part, int hour);
// Whether an hour 0 to 23 falls within `part`.
bool Within(DayPart part, int hour);

}  // namespace reminderwords
