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
        EXPECT_EQ(names.FullName(7), "");
        EXPECT_EQ(names.FullName(-1), "");
    }
}

TEST(LocaleWeekdayNames, WeeklyNoteShowsTheNameOfItsWeekday) {
    // Stored on a Tuesday but set to Friday: the name follows the weekday field.
    CDayInfo note(DateTime(2024, 5, 14));
    note.m_nRepeat = CDayInfo::Weekly;
    note.m_nWeekDay = 4;
    EXPECT_EQ(note.GetDateLabel(LocaleWeekdayNames(0)), "пятница");
    EXPECT_EQ(note.GetDateLabel(LocaleWeekdayNames(1)), "Friday");
}

}  // namespace
