/*
 * Tests DayEditorForm, the widget-free logic of the day-note editor. Load fills Fields from a
 * CDayInfo, Check reports an Error for them, and Store writes them back. Three enable rules say
 * which of date, week day and interval a repetition uses. Unlike the reminder form, Store takes no
 * current moment and keeps the note's own time of day.
 */
#include "alarm/lists/dayeditorform.h"

#include <gtest/gtest.h>

#include "model/dayinfo.h"

namespace {

using Form = DayEditorForm;

DateTime Now() {
    return DateTime(2024, 5, 15, 10, 15, 42);
}

// Fields that Check accepts; an interval of "1" keeps them valid even for the Interval repetition.
Form::Fields Valid() {
    Form::Fields f;
    f.note = "Pay day";
    f.date = QDate(2024, 5, 31);
    f.interval = "1";
    return f;
}

// For a note that is not weekly, the week day is worked out from the date with Monday as 0, so
// Tuesday 14 May gives 1. The sticker box is ticked because the sticker has a name, while the
// empty wallpaper leaves its box clear.
TEST(DayEditorForm, LoadsTheNote) {
    CDayInfo day(DateTime(2024, 5, 14, 9, 0, 0));  // a Tuesday
    day.m_strText = "Gym";
    day.m_nRepeat = CDayInfo::Interval;
    day.m_nInterval = 14;
    day.m_nType = CDayInfo::ToDo;
    day.m_strSticker = "Pin";
    day.m_bBlockWallpaper = true;
    const Form::Fields f = Form::Load(day, Now());
    EXPECT_EQ(f.note, "Gym");
    EXPECT_EQ(f.date, QDate(2024, 5, 14));
    EXPECT_EQ(f.weekDay, 1);
    EXPECT_EQ(f.repeat, CDayInfo::Interval);
    EXPECT_EQ(f.interval, "14");
    EXPECT_EQ(f.type, CDayInfo::ToDo);
    EXPECT_TRUE(f.stickerOn);
    EXPECT_EQ(f.sticker, "Pin");
    EXPECT_FALSE(f.wallpaperOn);
    EXPECT_TRUE(f.blockWallpaper);
}

// A weekly note shows its stored m_nWeekDay, 4, rather than the day of its date.
TEST(DayEditorForm, AWeeklyNoteShowsItsOwnWeekday) {
    CDayInfo day(DateTime(2024, 5, 14));  // a Tuesday
    day.m_nRepeat = CDayInfo::Weekly;
    day.m_nWeekDay = 4;
    EXPECT_EQ(Form::Load(day, Now()).weekDay, 4);
}

// Blank text counts as empty. A zero interval is refused only for the Interval repetition, yet an
// empty interval field is refused whatever the repetition, as the weekly case shows. The
// four-digit 9999 is accepted.
TEST(DayEditorForm, WhatOkRefuses) {
    struct Case {
        const char* what;
        const char* note;
        int repeat;
        const char* interval;
        Form::Error error;
    } const cases[] = {
        {"a valid note", "Pay day", CDayInfo::Monthly, "1", Form::Error::None},
        {"blanks only", "   ", CDayInfo::Annual, "1", Form::Error::EmptyText},
        {"no text", "", CDayInfo::Annual, "1", Form::Error::EmptyText},
        {"interval 0", "Gym", CDayInfo::Interval, "0", Form::Error::ZeroInterval},
        {"interval left empty", "Gym", CDayInfo::Interval, "", Form::Error::IntervalNotANumber},
        {"interval left empty on a weekly note", "Gym", CDayInfo::Weekly, "",
         Form::Error::IntervalNotANumber},
        {"interval 0 of a weekly note", "Gym", CDayInfo::Weekly, "0", Form::Error::None},
        {"interval 0 of a once note", "Gym", CDayInfo::Once, "0", Form::Error::None},
        {"interval 9999", "Gym", CDayInfo::Interval, "9999", Form::Error::None},
    };
    for (const Case& c : cases) {
        Form::Fields f = Valid();
        f.note = c.note;
        f.repeat = c.repeat;
        f.interval = c.interval;
        EXPECT_EQ(Form::Check(f), c.error) << c.what;
    }
}

// Store replaces only the date part: 31 May comes from the form and 09:30:15 is kept from the
// note. The text keeps its blanks, and the interval and week day are stored even where the
// repetition does not use them.
TEST(DayEditorForm, StoresTheFieldsAndKeepsTheTimeOfDay) {
    CDayInfo day(DateTime(2024, 5, 14, 9, 30, 15));
    Form::Fields f = Valid();
    f.note = " Pay day ";
    f.repeat = CDayInfo::Once;
    f.interval = "0";
    f.type = CDayInfo::Holiday;
    f.weekDay = 6;
    f.blockWallpaper = true;
    Form::Store(f, day);
    EXPECT_EQ(day.m_strText, " Pay day ");
    EXPECT_EQ(day.m_dtDate.ToIso(), "2024-05-31T09:30:15");
    EXPECT_EQ(day.m_nRepeat, CDayInfo::Once);
    EXPECT_EQ(day.m_nInterval, 0);
    EXPECT_EQ(day.m_nType, CDayInfo::Holiday);
    EXPECT_EQ(day.m_nWeekDay, 6);
    EXPECT_TRUE(day.m_bBlockWallpaper);
}

// Clearing either box takes its effect away from the note's days.
TEST(DayEditorForm, AClearedBoxStoresNoWallpaperAndNoSticker) {
    CDayInfo day(Now());
    day.m_strWallpaper = "/pictures/sea.jpg";
    day.m_strSticker = "Pin";
    Form::Fields f = Form::Load(day, Now());
    f.note = "x";
    f.wallpaperOn = false;
    f.stickerOn = false;
    Form::Store(f, day);
    EXPECT_EQ(day.m_strWallpaper, "");
    EXPECT_EQ(day.m_strSticker, "");

    // The Fields still hold the names Load read, so ticking the boxes again restores them.
    f.wallpaperOn = f.stickerOn = true;
    Form::Store(f, day);
    EXPECT_EQ(day.m_strWallpaper, "/pictures/sea.jpg");
    EXPECT_EQ(day.m_strSticker, "Pin");

    // Ticked without a name: the default sticker, shown again as an empty field.
    f.sticker.clear();
    Form::Store(f, day);
    EXPECT_EQ(day.m_strSticker, "n/a");
    const Form::Fields again = Form::Load(day, Now());
    EXPECT_TRUE(again.stickerOn);
    EXPECT_EQ(again.sticker, "");
}

// The date is used by every repetition but Weekly, the week day only by Weekly, and the interval
// only by Interval.
TEST(DayEditorForm, EnableRulesFollowTheRepetition) {
    struct Case {
        int repeat;
        bool date;
        bool weekDay;
        bool interval;
    } const cases[] = {
        {CDayInfo::Annual, true, false, false}, {CDayInfo::Monthly, true, false, false},
        {CDayInfo::Weekly, false, true, false}, {CDayInfo::Interval, true, false, true},
        {CDayInfo::Once, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Form::DateEnabled(c.repeat), c.date) << c.repeat;
        EXPECT_EQ(Form::WeekDayEnabled(c.repeat), c.weekDay) << c.repeat;
        EXPECT_EQ(Form::IntervalEnabled(c.repeat), c.interval) << c.repeat;
    }
}

}  // namespace
