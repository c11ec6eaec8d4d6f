/*
 * Checks that LocaleWeekdayNames gives full weekday names for the interface languages 0, 1 and 2,
 * counting from Monday at 0. It also checks that CDayInfo::GetDateLabel uses those names, or a
 * short date, depending on how the note repeats.
 */
#include "platform/localeweekdaynames.h"

#include <gtest/gtest.h>

#include "model/dayinfo.h"

namespace {

TEST(LocaleWeekdayNames, FullNamesInEachInterfaceLanguage) {
    struct Case {
        int language;
        const char* monday;
        const char* friday;
        const char* sunday;
    } cases[] = {
        {1, "Monday", "Friday", "Sunday"},
        {0, "понедельник", "пятница", "воскресенье"},
        {2, "понеділок", "пʼятниця", "неділя"},
    };
    for (const auto& c : cases) {
        const LocaleWeekdayNames names(c.language);
        EXPECT_EQ(names.FullName(0), c.monday) << c.language;
        EXPECT_EQ(names.FullName(4), c.friday) << c.language;
        EXPECT_EQ(names.FullName(6), c.sunday) << c.language;
        // Only 0 to 6 are days; 7 and -1 give an empty string instead of failing.
        EXPECT_EQ(names.FullName(7), "");
        EXPECT_EQ(names.FullName(-1), "");
    }
}

TEST(LocaleWeekdayNames, WeeklyNoteShowsTheNameOfItsWeekday) {
    // Stored on a Tuesday but set to Friday: the name follows the weekday field.
    CDayInfo note(DateTime(2024, 5, 14));
    note.m_nRepeat = CDayInfo::Weekly;
    // With Monday as 0, weekday 4 is Friday, which the label must follow rather than the date.
    note.m_nWeekDay = 4;
    EXPECT_EQ(note.GetDateLabel(LocaleWeekdayNames(0)), "пятница");
    EXPECT_EQ(note.GetDateLabel(LocaleWeekdayNames(1)), "Friday");
}

TEST(LocaleWeekdayNames, DatedNotesShowTheShortDateOfTheLanguage) {
    struct Case {
        int repeat;
        int language;
        const char* label;
    } const cases[] = {
        {CDayInfo::Once, 1, "12/14/2026"},
        {CDayInfo::Once, 0, "14.12.2026"},
        {CDayInfo::Annual, 2, "14.12.2026"},
        {CDayInfo::Interval, 1, "12/14/2026"},
        // The day of the month alone needs no locale.
        {CDayInfo::Monthly, 1, "14"},
        {CDayInfo::Monthly, 0, "14"},
    };
    // Once, Annual and Interval notes show the language's short date, month first with slashes for
    // 1 and day first with dots for 0 and 2, while Monthly shows just the day number.
    for (const Case& c : cases) {
        CDayInfo note(DateTime(2026, 12, 14));
        note.m_nRepeat = c.repeat;
        EXPECT_EQ(note.GetDateLabel(LocaleWeekdayNames(c.language)), c.label)
            << c.repeat << " " << c.language;
    }
}

}  // namespace
