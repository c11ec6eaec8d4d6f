/*
 * Tests AlarmEditorForm, the widget-free logic behind the reminder editor. Load turns a CAlarmLine
 * and the current moment into text Fields. Check reports one Error for those Fields, testing the
 * message first. Store writes the Fields back into a line using the same moment, and CleanPath
 * tidies typed paths. Each test starts from a loaded line or from Valid(), changes a few fields
 * and compares the result, so Now() must stay the fixed moment that every expected time is worked
 * out from.
 */
#include "alarm/lists/alarmeditorform.h"

#include <gtest/gtest.h>

#include "model/alarmline.h"

namespace {

using Form = AlarmEditorForm;

// A fixed moment, 10:15:42 on 15 May 2024, so the timer and fallback expectations below can be
// worked out by hand.
DateTime Now() {
    return DateTime(2024, 5, 15, 10, 15, 42);
}

// Fields that Check accepts. Each case in WhatOkRefuses alters only what it names, so any error it
// gets comes from that change.
Form::Fields Valid() {
    Form::Fields f;
    f.message = "Call home";
    f.showSeconds = "60";
    f.date = QDate(2024, 5, 1);
    f.hour = "7";
    f.minute = "5";
    return f;
}

// Load takes a timer's length from m_nTimerMinutes, not from the gap between the line's time and
// Now. The 150 minutes show as hour 2 and minute 30, unpadded, although 11:45:42 is only 90
// minutes after Now. The date still comes from the line's own time.
TEST(AlarmEditorForm, ShowsATimerAsItsHoursAndMinutes) {
    CAlarmLine line(DateTime(2024, 5, 15, 11, 45, 42), 30);
    line.m_bTimer = 1;
    line.m_nTimerMinutes = 150;
    const Form::Fields f = Form::Load(line, Now());
    EXPECT_EQ(f.hour, "2");
    EXPECT_EQ(f.minute, "30");
    EXPECT_EQ(f.showSeconds, "30");
    EXPECT_TRUE(f.timer);
    EXPECT_EQ(f.date, QDate(2024, 5, 15));
}

// A fixed moment is shown zero-padded, so 7:05 becomes "07" and "05", unlike the timer's plain
// counts. The daily flag and the week-day mask pass through unchanged.
TEST(AlarmEditorForm, ShowsAMomentAsTwoDigitHourAndMinute) {
    CAlarmLine line(DateTime(2023, 12, 24, 7, 5, 0), 60);
    line.m_bDaily = 1;
    line.m_nWeekDays = 0x3E;
    const Form::Fields f = Form::Load(line, Now());
    EXPECT_EQ(f.hour, "07");
    EXPECT_EQ(f.minute, "05");
    EXPECT_EQ(f.date, QDate(2023, 12, 24));
    EXPECT_TRUE(f.daily);
    EXPECT_EQ(f.weekDays, 0x3E);
}

// An invalid time falls back to the moment passed in, so the form opens at 10:15 on 15 May 2024.
TEST(AlarmEditorForm, AMomentThatIsNotValidShowsNow) {
    CAlarmLine line(DateTime::MakeInvalid(), 60);
    const Form::Fields f = Form::Load(line, Now());
    EXPECT_EQ(f.date, QDate(2024, 5, 15));
    EXPECT_EQ(f.hour, "10");
    EXPECT_EQ(f.minute, "15");
}

// Only state 0 reads as inactive; states 1 and 2 both tick the active box.
TEST(AlarmEditorForm, ActiveShowsEveryStateButInactive) {
    for (int32_t state : {0, 1, 2}) {
        CAlarmLine line(Now(), 60);
        line.m_nState = state;
        EXPECT_EQ(Form::Load(line, Now()).active, state != 0) << state;
    }
}

// Each effect's box is ticked exactly when its name is non-empty, so the empty sticker leaves
// stickerOn false.
TEST(AlarmEditorForm, AnEffectIsTickedExactlyWhenItHasAName) {
    CAlarmLine line(Now(), 60);
    line.m_strNotifier = "Blue Slide";
    line.m_strSticker = "";
    line.m_strWallpaper = "/pictures/sea.jpg";
    const Form::Fields f = Form::Load(line, Now());
    EXPECT_TRUE(f.notifierOn);
    EXPECT_EQ(f.notifier, "Blue Slide");
    EXPECT_FALSE(f.stickerOn);
    EXPECT_TRUE(f.wallpaperOn);
    EXPECT_EQ(f.wallpaper, "/pictures/sea.jpg");
}

// Blanks alone count as no message. An empty number field reports which field it is. Hour and
// minute are range-checked for moments and daily reminders: 23:59 passes, while 24 or 60 fails.
// Timers may carry 99 minutes. Only a daily reminder needs a week day, and a mask of 0x80 counts
// as none.
TEST(AlarmEditorForm, WhatOkRefuses) {
    struct Case {
        const char* what;
        void (*change)(Form::Fields&);
        Form::Error error;
    } const cases[] = {
        {"a valid form", [](Form::Fields&) {}, Form::Error::None},
        {"blanks only", [](Form::Fields& f) { f.message = "   "; }, Form::Error::EmptyMessage},
        {"empty message", [](Form::Fields& f) { f.message.clear(); }, Form::Error::EmptyMessage},
        {"no seconds", [](Form::Fields& f) { f.showSeconds.clear(); },
         Form::Error::SecondsNotANumber},
        {"hour 24", [](Form::Fields& f) { f.hour = "24"; }, Form::Error::TimeOutOfRange},
        {"minute 60", [](Form::Fields& f) { f.minute = "60"; }, Form::Error::TimeOutOfRange},
        {"23:59", [](Form::Fields& f) { f.hour = "23", f.minute = "59"; }, Form::Error::None},
        // A field left empty names itself, rather than counting as 0.
        {"no hour", [](Form::Fields& f) { f.hour.clear(); }, Form::Error::HourNotANumber},
        {"no minute", [](Form::Fields& f) { f.minute.clear(); }, Form::Error::MinuteNotANumber},
        {"no timer hours",
         [](Form::Fields& f) {
             f.timer = true;
             f.hour.clear();
         },
         Form::Error::HourNotANumber},
        {"daily hour 30",
         [](Form::Fields& f) {
             f.daily = true;
             f.hour = "30";
         },
         Form::Error::TimeOutOfRange},
        {"a timer carries minutes and hours",
         [](Form::Fields& f) {
             f.timer = true;
             f.hour = "99";
             f.minute = "99";
         },
         Form::Error::None},
        {"a daily reminder on no day",
         [](Form::Fields& f) {
             f.daily = true;
             f.weekDays = 0;
         },
         Form::Error::NoWeekDay},
        {"a daily reminder on one day",
         [](Form::Fields& f) {
             f.daily = true;
             f.weekDays = 0x40;
         },
         Form::Error::None},
        {"only the daily reminder needs a day", [](Form::Fields& f) { f.weekDays = 0; },
         Form::Error::None},
        {"days beyond the week are none",
         [](Form::Fields& f) {
             f.daily = true;
             f.weekDays = 0x80;
         },
         Form::Error::NoWeekDay},
        {"the message is checked first",
         [](Form::Fields& f) {
             // Three faults at once, and the message wins, so Check tests it before the seconds
             // and the time.
             f.message = " ";
             f.showSeconds.clear();
             f.hour = "99";
         },
         Form::Error::EmptyMessage},
    };
    // Each case starts from a fresh copy of Valid(), so no change leaks into the next case.
    for (const Case& c : cases) {
        Form::Fields f = Valid();
        c.change(f);
        EXPECT_EQ(Form::Check(f), c.error) << c.what;
    }
}

// Store builds the time from the date and the typed hour and minute, with seconds set to 0. It
// keeps the message's blanks even though Check ignores them when testing for emptiness. An active
// value of false maps to Inactive.
TEST(AlarmEditorForm, StoresAOneTimeMomentAtWholeMinutes) {
    CAlarmLine line(Now(), 60);
    Form::Fields f = Valid();
    f.message = "  Call home ";
    f.active = false;
    f.showSeconds = "90";
    f.afterAction = 3;
    f.osd = false;
    Form::Store(f, Now(), line);
    EXPECT_EQ(line.m_dtTime.ToIso(), "2024-05-01T07:05:00");
    EXPECT_EQ(line.m_strText, "  Call home ");
    EXPECT_EQ(line.m_nState, CAlarmLine::Inactive);
    EXPECT_EQ(line.m_nShowSeconds, 90);
    EXPECT_EQ(line.m_nAfterAction, 3);
    EXPECT_EQ(line.m_bShowOSD, 0);
    EXPECT_EQ(line.m_bTimer, 0);
    EXPECT_EQ(line.m_bDaily, 0);
}

// A timer's minutes are hour times 60 plus minute, here 60 + 90 = 150. Its time is Now plus that:
// 10:15:42 + 2:30 = 12:45:42, keeping Now's seconds.
TEST(AlarmEditorForm, StoresATimerFromNowWithTheCarriedMinutes) {
    CAlarmLine line(Now(), 60);
    Form::Fields f = Valid();
    f.timer = true;
    f.hour = "1";
    f.minute = "90";
    Form::Store(f, Now(), line);
    EXPECT_EQ(line.m_nTimerMinutes, 150);
    EXPECT_EQ(line.m_dtTime.ToIso(), "2024-05-15T12:45:42");
    EXPECT_EQ(line.m_bTimer, 1);
}

// Storing an active form sets the state to Armed, even though the line had already Fired.
TEST(AlarmEditorForm, StoresTheWeekDaysAndAnActiveStateOfOne) {
    CAlarmLine line(Now(), 60);
    line.m_nState = CAlarmLine::Fired;
    Form::Fields f = Valid();
    f.daily = true;
    f.weekDays = 0x41;  // Sunday and Saturday
    Form::Store(f, Now(), line);
    EXPECT_EQ(line.m_nWeekDays, 0x41);
    EXPECT_EQ(line.m_nState, CAlarmLine::Armed);
    EXPECT_EQ(line.m_bDaily, 1);
}

// CleanPath drops trailing blanks and the quotes around a path, but leading blanks survive. Store
// applies it to both the sound and the program.
TEST(AlarmEditorForm, PathsLoseTrailingBlanksAndQuotes) {
    struct Case {
        const char* typed;
        const char* stored;
    } const cases[] = {
        {"\"/music/wake up.mp3\" ", "/music/wake up.mp3"},
        {"/music/a.ogg   ", "/music/a.ogg"},
        {"  /lead/blanks.wav", "  /lead/blanks.wav"},
        {"\"\"", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Form::CleanPath(c.typed).toStdString(), c.stored) << c.typed;
    }
    CAlarmLine line(Now(), 60);
    Form::Fields f = Valid();
    f.sound = "\"/music/wake up.mp3\" ";
    f.program = "\"/usr/bin/xmessage\" ";
    Form::Store(f, Now(), line);
    EXPECT_EQ(line.m_strSound, "/music/wake up.mp3");
    EXPECT_EQ(line.m_strProgram, "/usr/bin/xmessage");
}

// A cleared box switches its effect off, whatever its field still shows.
TEST(AlarmEditorForm, AClearedEffectBoxStoresNoName) {
    // The names stay in the Fields after the boxes are cleared, and the second Store relies on
    // that to bring them back.
    CAlarmLine line(Now(), 60);
    line.m_strNotifier = "Blue Slide";
    line.m_strWallpaper = "/pictures/sea.jpg";
    line.m_strSticker = "Post-it";
    Form::Fields f = Form::Load(line, Now());
    f.notifierOn = false;
    f.wallpaperOn = false;
    f.stickerOn = false;
    Form::Store(f, Now(), line);
    EXPECT_EQ(line.m_strNotifier, "");
    EXPECT_EQ(line.m_strWallpaper, "");
    EXPECT_EQ(line.m_strSticker, "");

    f.notifierOn = f.wallpaperOn = f.stickerOn = true;
    Form::Store(f, Now(), line);
    EXPECT_EQ(line.m_strNotifier, "Blue Slide");
    EXPECT_EQ(line.m_strWallpaper, "/pictures/sea.jpg");
    EXPECT_EQ(line.m_strSticker, "Post-it");
}

// A ticked box with no skin chosen stands for the default skin: it is stored
// as the default's mark and comes back as a ticked box with an empty field.
TEST(AlarmEditorForm, ATickedEffectWithoutANameTakesTheDefaultSkin) {
    CAlarmLine line(Now(), 60);
    Form::Fields f = Valid();
    f.notifierOn = true;
    f.stickerOn = true;
    // A chosen name is stored as it is; only a ticked box with no name gets the default's mark.
    f.sticker = "Pin";
    Form::Store(f, Now(), line);
    EXPECT_EQ(line.m_strNotifier, "n/a");
    EXPECT_EQ(line.m_strSticker, "Pin");

    const Form::Fields shown = Form::Load(line, Now());
    EXPECT_TRUE(shown.notifierOn);
    EXPECT_EQ(shown.notifier, "");
    EXPECT_TRUE(shown.stickerOn);
    EXPECT_EQ(shown.sticker, "Pin");
    // Stored again unchanged.
    CAlarmLine again(Now(), 60);
    // A fresh line shows that the mark comes from the shown Fields alone, not from anything the
    // line already held.
    Form::Store(shown, Now(), again);
    EXPECT_EQ(again.m_strNotifier, "n/a");
    EXPECT_EQ(again.m_strSticker, "Pin");
}

}  // namespace
