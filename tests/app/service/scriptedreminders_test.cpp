#include "app/service/scriptedreminders.h"

#include <gtest/gtest.h>

#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

// A Wednesday morning.
const DateTime kNow(2024, 5, 15, 10, 0, 0);
constexpr int kMonday = 2;  // the parser counts weekdays from Sunday 1

class ScriptedRemindersTest : public ::testing::Test {
protected:
    ManualClock m_clock{kNow};
    CAlarmDoc m_doc{m_clock};
};

struct AddCase {
    const char* expression;
    const char* text;
    const char* due;
    const char* reminderText;
};

TEST_F(ScriptedRemindersTest, AddsTheReminderTheExpressionDescribesWithTheTextAfterItsWords) {
    const AddCase cases[] = {
        {"tomorrow 9:00 dentist", "", "2024-05-16T09:00:00", "dentist"},
        {"tomorrow 9:00 dentist", "room 4", "2024-05-16T09:00:00", "dentist room 4"},
        {"in 15 min", "Tea", "2024-05-15T10:15:00", "Tea"},
        {"at 9:30 pm", "", "2024-05-15T21:30:00", ""},
        {"every weekday 7:30 wake up", "", "daily 07:30:00 Mon,Tue,Wed,Thu,Fri", "wake up"},
        {"timer 25 min", "  tea  ", "timer 1500", "tea"},
        {"через 15 минут чай", "", "2024-05-15T10:15:00", "чай"},
        {"щодня о 7:00 прокинутися", "", "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun",
         "прокинутися"},
    };
    size_t count = 0;
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.expression);
        const ScriptedAddition added =
            AddScriptedReminder(m_doc, c.expression, c.text, kNow, kMonday);
        ASSERT_TRUE(added.ok) << added.error;
        EXPECT_EQ(added.due, c.due);
        ASSERT_EQ(m_doc.GetAlarmCount(), ++count);
        const CAlarmLine& line = *m_doc.AlarmAt(count - 1);
        EXPECT_EQ(line.m_strText, c.reminderText);
        EXPECT_EQ(line.m_nState, CAlarmLine::Armed);
        // What the list says of it is what the call answered.
        EXPECT_EQ(ReminderDueText(line), c.due);
    }
}

TEST_F(ScriptedRemindersTest, TheRestOfTheReminderIsANewOneOfTheDocument) {
    m_doc.SetDefaultShowSeconds(90);
    ASSERT_TRUE(AddScriptedReminder(m_doc, "timer 25 min tea", "", kNow, kMonday).ok);
    const CAlarmLine& line = *m_doc.AlarmAt(0);
    EXPECT_EQ(line.m_nShowSeconds, 90);
    EXPECT_EQ(line.m_bTimer, 1);
    EXPECT_EQ(line.m_dtTime, DateTime(2024, 5, 15, 10, 25, 0));
    EXPECT_EQ(line.m_bShowOSD, CAlarmLine(kNow, 90).m_bShowOSD);
    EXPECT_EQ(line.m_strNotifier, "");
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(ScriptedRemindersTest, AnExpressionThatCannotBeReadAddsNothing) {
    for (const char* expression : {"31 february 10:00 party", "", "at 25:00 tea", "hello"}) {
        SCOPED_TRACE(expression);
        const ScriptedAddition added =
            AddScriptedReminder(m_doc, expression, "text", kNow, kMonday);
        EXPECT_FALSE(added.ok);
        EXPECT_EQ(added.error.rfind("Cannot read \"" + std::string(expression) + "\": ", 0), 0u)
            << added.error;
        EXPECT_GT(added.error.size(),
                  std::string("Cannot read \"\": ").size() + std::string(expression).size());
        EXPECT_EQ(UnreadableExpression(expression, kNow, kMonday), added.error);
    }
    EXPECT_EQ(m_doc.GetAlarmCount(), 0u);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(UnreadableExpression("tomorrow 9:00 dentist", kNow, kMonday), "");
}

TEST_F(ScriptedRemindersTest, DueTextsOfTheRecordsADocumentHolds) {
    CAlarmLine once(DateTime(2027, 1, 5, 10, 0, 30), 60);
    CAlarmLine weekend(DateTime(2024, 5, 15, 7, 0, 30), 60);
    weekend.m_bDaily = 1;
    weekend.m_nWeekDays = 0x41;  // Sunday and Saturday
    CAlarmLine noDays = weekend;
    noDays.m_nWeekDays = 0;
    CAlarmLine timer(DateTime(2024, 5, 15, 11, 30, 0), 60);
    timer.m_bTimer = 1;
    timer.m_nTimerMinutes = 90;
    // Kept to the second; a daily one fires on its minute.
    EXPECT_EQ(ReminderDueText(once), "2027-01-05T10:00:30");
    EXPECT_EQ(ReminderDueText(weekend), "daily 07:00:00 Sat,Sun");
    EXPECT_EQ(ReminderDueText(noDays), "daily 07:00:00");
    EXPECT_EQ(ReminderDueText(timer), "timer 5400");
}

}  // namespace
