#pragma once

#include <QString>

// Words counted by a number, by the rules of the interface languages.
class PluralForms {
public:
    // The texts (dialog "units") that hold the forms of each unit.
    static constexpr const char* kUnitsDialog = "units";

    // Which form a count takes. English has two, "one" (1) and "other" (0, 2,
    // 5...); Russian and Ukrainian three, "one" (1, 21, 101...), "few" (2-4,
    // 22-24...) and "many" (0, 5-20, 25-30, 111-114...). A negative count
    // takes the form of its magnitude.
    static int FormIndex(int language, long long count);
    // The form of `forms` (the forms in that order, separated by ";": "day;days",
    // "день;дня;дней") that `count` takes; when `forms` has fewer, the last one.
    static QString Word(int language, long long count, const QString& forms);
    // The count, a blank and its word: "1 day", "2 дня", "5 днів".
    static QString Count(int language, long long count, const QString& forms);
    // The word of unit `unit` ("seconds", "days"...) for `count` in the current
    // interface language.
    static QString UnitWord(long long count, const QString& unit);
};
