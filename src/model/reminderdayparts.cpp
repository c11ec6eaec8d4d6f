/*
 * Maps day-part words to a DayPart and converts between parts and hours. HoursOf gives each part a
 * default hour and a span [first, end); Within tests an hour against that span, wrapping past
 * midnight when first is not below end; HourIn uses Within to turn a clock-face hour into a
 * 24-hour one. Each word function covers one grammatical use and returns None for any other word.
 */
#include "model/reminderdayparts.h"

#include "model/reminderwords.h"

namespace reminderwords {

DayPartHours HoursOf(DayPart part) {
    switch (part) {
        case DayPart::Morning:
            return {9, 1, 12};
        case DayPart::Afternoon:
            return {15, 11, 18};
        case DayPart::Evening:
            return {19, 16, 24};
        case DayPart::Night:
            // Night runs from 21:00 across midnight to 6:00, so its end lies below its first hour.
            return {22, 21, 6};
        case DayPart::None:
            break;
    }
    // None spans the whole day, so Within(None, h) holds for every hour 0 to 23.
    return {0, 0, 24};
}

bool Within(DayPart part, int hour) {
    const DayPartHours hours = HoursOf(part);
    if (hours.first < hours.end) {
        return hour >= hours.first && hour < hours.end;
    }
    // The wrapping case: for night, 23 and 3 fall within and 12 does not.
    return hour >= hours.first || hour < hours.end;
}

std::optional<int> HourIn(DayPart part, int hour) {
    // An hour outside 1 to 12 is already a 24-hour time, with nothing for a part of the day to
    // place.
    if (hour < 1 || hour > 12) {
        return std::nullopt;
    }
    // Both readings of a clock face; the parts do not overlap so far that
    // both could fit.
    for (const int candidate : {hour % 12, hour % 12 + 12}) {
        if (Within(part, candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

DayPart DayPartAdverb(const std::string& w) {
    if (IsOneOf(w, {"утром", "поутру", "вранці", "зранку", "уранці", "вранци"})) {
        return DayPart::Morning;
    }
    if (IsOneOf(w, {"днем", "вдень", "удень"})) {
        return DayPart::Afternoon;
    }
    if (IsOneOf(w, {"вечером", "ввечері", "увечері", "вечором"})) {
        return DayPart::Evening;
    }
    if (IsOneOf(w, {"ночью", "вночі", "уночі"})) {
        return DayPart::Night;
    }
    return DayPart::None;
}

DayPart DayPartNoun(const std::string& w) {
    if (IsOneOf(w, {"morning", "утро", "ранок", "ранку"})) {
        return DayPart::Morning;
    }
    if (IsOneOf(w, {"afternoon"})) {
        return DayPart::Afternoon;
    }
    if (IsOneOf(w, {"evening", "вечер", "вечір", "вечора"})) {
        return DayPart::Evening;
    }
    if (IsOneOf(w, {"night", "ночь", "ніч", "ночі"})) {
        return DayPart::Night;
    }
    return DayPart::None;
}

DayPart DayPartPlural(const std::string& w) {
    if (IsOneOf(w, {"утрам", "ранках"})) {
        return DayPart::Morning;
    }
    if (IsOneOf(w, {"вечерам", "вечорах"})) {
        return DayPart::Evening;
    }
    if (IsOneOf(w, {"ночам", "ночах"})) {
        return DayPart::Night;
    }
    return DayPart::None;
}

DayPart EveryDayPart(const std::string& w) {
    if (w == "щоранку") {
        return DayPart::Morning;
    }
    if (w == "щовечора") {
        return DayPart::Evening;
    }
    if (w == "щоночі") {
        return DayPart::Night;
    }
    return DayPart::None;
}

DayPart HourDayPart(const std::string& w) {
    if (IsOneOf(w, {"утра", "ранку"})) {
        return DayPart::Morning;
    }
    if (w == "дня") {
        return DayPart::Afternoon;
    }
    if (IsOneOf(w, {"вечера", "вечора"})) {
        return DayPart::Evening;
    }
    if (IsOneOf(w, {"ночи", "ночі"})) {
        return DayPart::Night;
    }
    return DayPart::None;
}

}  // namespace reminderwords
