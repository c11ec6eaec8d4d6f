/*
 * Checks the time column text that ListTexts::AlarmTime builds for a reminder. A daily reminder
 * shows the caller's daily label with a time of day, a timer shows the caller's timer label with a
 * length as h:mm:ss, and a one-time reminder shows a full date and time. Each is written the way
 * InterfaceFormat writes the chosen language. The daily flag takes precedence over the timer flag,
 * and a daily reminder on only some weekdays lists those days in place of the label.
 */
#include "alarm/lists/listtexts.h"

#include <gtest/gtest.h>

#include <utility>

#include "model/alarmline.h"
#include "platform/interfaceformat.h"
#include "strings/stringtable.h"

namespace {

// The second constructor argument stays 60 in every case; only the kind of reminder and the timer
// length vary.
CAlarmLine Line(DateTime time, int daily, int timer, int timerMinutes = 0) {
    CAlarmLine line(time, 60);
    line.m_bDaily = daily;
    line.m_bTimer = timer;
    line.m_nTimerMinutes = timerMinutes;
    return line;
}

// The timer length shows hours without padding: 65 minutes is 1:05:00, and 23 * 60 + 59 minutes is
// 23:59:00.
TEST(ListTexts, TimeColumnOfEachKindInEachLanguage) {
    struct Case {
        const char* what;
        CAlarmLine line;
        const char* english;
        const char* russian;  // Ukrainian writes the same
    } const cases[] = {
        {"daily", Line(DateTime(2024, 5, 15, 7, 30, 12), 1, 0), "Daily: 7:30 AM", "Daily: 07:30"},
        {"daily in the afternoon", Line(DateTime(1999, 1, 2, 23, 5, 0), 1, 0), "Daily: 11:05 PM",
         "Daily: 23:05"},
        {"daily wins over timer", Line(DateTime(2024, 5, 15, 7, 30, 0), 1, 1, 90), "Daily: 7:30 AM",
         "Daily: 07:30"},
        {"two-minute timer", Line(DateTime(2024, 5, 15), 0, 1, 2), "Timer: 0:02:00",
         "Timer: 0:02:00"},
        {"timer of 65 minutes", Line(DateTime(2024, 5, 15), 0, 1, 65), "Timer: 1:05:00",
         "Timer: 1:05:00"},
        {"timer of nothing", Line(DateTime(2024, 5, 15), 0, 1, 0), "Timer: 0:00:00",
         "Timer: 0:00:00"},
        {"longest timer", Line(DateTime(2024, 5, 15), 0, 1, 23 * 60 + 59), "Timer: 23:59:00",
         "Timer: 23:59:00"},
        {"one-time", Line(DateTime(2026, 12, 13, 4, 28, 0), 0, 0), "12/13/2026 4:28 AM",
         "13.12.2026 04:28"},
        {"one-time that cannot fall due", Line(DateTime::MakeInvalid(), 0, 0), "Invalid DateTime",
         "Invalid DateTime"},
    };
    // English uses a 12-hour clock and month-first dates, as in 12/13/2026 4:28 AM.
    for (const Case& c : cases) {
        EXPECT_EQ(
            ListTexts::AlarmTime(c.line, "Daily:", "Timer:", InterfaceFormat(StringTable::kEnglish))
                .toStdString(),
            c.english)
            << c.what;
        // Russian and Ukrainian share one expectation here: 24-hour times and day-first dates with
        // dots.
        for (int language : {StringTable::kRussian, StringTable::kUkrainian}) {
            EXPECT_EQ(ListTexts::AlarmTime(c.line, "Daily:", "Timer:", InterfaceFormat(language))
                          .toStdString(),
                      c.russian)
                << c.what << " " << language;
        }
    }
}

TEST(ListTexts, ADailyReminderOnSomeDaysNamesThemInTheWeeksOrder) {
    struct Case {
        int32_t days;  // bit 0 Sunday ... bit 6 Saturday
        const char* english;
        const char* russian;
        const char* ukrainian;
    } const cases[] = {
        {0x12, "Mon, Thu 7:00 PM", "пн, чт 19:00", "пн, чт 19:00"},
        // The week begins on Sunday in English, on Monday in the others.
        {0x03, "Sun, Mon 7:00 PM", "пн, вс 19:00", "пн, нд 19:00"},
        {0x3E, "Mon, Tue, Wed, Thu, Fri 7:00 PM", "пн, вт, ср, чт, пт 19:00",
         "пн, вт, ср, чт, пт 19:00"},
        {0x41, "Sun, Sat 7:00 PM", "сб, вс 19:00", "сб, нд 19:00"},
        // Every day, or none (which never falls due), keeps the label.
        {0x7F, "Daily: 7:00 PM", "Daily: 19:00", "Daily: 19:00"},
        {0x00, "Daily: 7:00 PM", "Daily: 19:00", "Daily: 19:00"},
    };
    // 0x12 sets bits 1 and 4, Monday and Thursday. 0x41 sets bits 0 and 6, so English lists Sun,
    // Sat, while the Monday-first languages list Saturday before Sunday.
    for (const Case& c : cases) {
        CAlarmLine line = Line(DateTime(2024, 5, 15, 19, 0, 0), 1, 0);
        line.m_nWeekDays = c.days;
        for (const auto& [language, expected] : {std::pair{StringTable::kEnglish, c.english},
                                                 std::pair{StringTable::kRussian, c.russian},
                                                 std::pair{StringTable::kUkrainian, c.ukrainian}}) {
            EXPECT_EQ(ListTexts::AlarmTime(line, "Daily:", "Timer:", InterfaceFormat(language))
                          .toStdString(),
                      expected)
                << c.days << " " << language;
        }
    }
}

// The labels are printed as given, whatever the language, so a 90-minute timer shows 1:30:00 after
// the Russian label.
TEST(ListTexts, LabelsComeFromTheCaller) {
    const InterfaceFormat russian(StringTable::kRussian);
    EXPECT_EQ(ListTexts::AlarmTime(Line(DateTime(2024, 5, 15, 7, 30, 0), 1, 0), "Ежедневно:", "x",
                                   russian),
              "Ежедневно: 07:30");
    EXPECT_EQ(ListTexts::AlarmTime(Line(DateTime(2024, 5, 15), 0, 1, 90), "x", "Таймер:", russian),
              "Таймер: 1:30:00");
}

}  // namespace
