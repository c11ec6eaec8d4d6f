#include "alarm/lists/listtexts.h"

#include <gtest/gtest.h>

#include "model/alarmline.h"

namespace {

CAlarmLine Line(DateTime time, int daily, int timer, int timerMinutes = 0) {
    CAlarmLine line(time, 60);
    line.m_bDaily = daily;
    line.m_bTimer = timer;
    line.m_nTimerMinutes = timerMinutes;
    return line;
}

TEST(ListTexts, TimeColumnOfEachKind) {
    struct Case {
        const char* what;
        CAlarmLine line;
        const char* text;
    } const cases[] = {
        {"daily", Line(DateTime(2024, 5, 15, 7, 30, 12), 1, 0), "Daily: 07:30"},
        {"daily set years ago", Line(DateTime(1999, 1, 2, 23, 5, 0), 1, 0), "Daily: 23:05"},
        {"daily wins over timer", Line(DateTime(2024, 5, 15, 7, 30, 0), 1, 1, 90), "Daily: 07:30"},
        {"timer of 90 minutes", Line(DateTime(2024, 5, 15), 0, 1, 90), "Timer:  1:30"},
        {"timer minutes unpadded", Line(DateTime(2024, 5, 15), 0, 1, 65), "Timer:  1:5"},
        {"timer of nothing", Line(DateTime(2024, 5, 15), 0, 1, 0), "Timer:  0:0"},
        {"timer hours fill both places", Line(DateTime(2024, 5, 15), 0, 1, 23 * 60 + 59),
         "Timer: 23:59"},
        {"one-time", Line(DateTime(2007, 3, 5, 9, 5, 0), 0, 0), "05/03/2007-09:05"},
        {"one-time that cannot fall due", Line(DateTime::MakeInvalid(), 0, 0), "Invalid DateTime"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListTexts::AlarmTime(c.line, "Daily:", "Timer:").toStdString(), c.text) << c.what;
    }
}

TEST(ListTexts, LabelsComeFromTheCaller) {
    EXPECT_EQ(ListTexts::AlarmTime(Line(DateTime(2024, 5, 15, 7, 30, 0), 1, 0), "Ежедневно:", "x"),
              "Ежедневно: 07:30");
    EXPECT_EQ(ListTexts::AlarmTime(Line(DateTime(2024, 5, 15), 0, 1, 90), "x", "Таймер:"),
              "Таймер:  1:30");
}

}  // namespace
