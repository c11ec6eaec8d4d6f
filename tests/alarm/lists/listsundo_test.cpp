// Taking the last change of the lists window back: the records come back
// exactly as they were, where they were, and the document is marked changed.
#include "alarm/lists/listsundo.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "alarm/lists/listcommandrules.h"
#include "alarm/lists/listscommands.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

// A fixed moment for the manual clock, so every run sees the same now.
DateTime Now() {
    return DateTime(2024, 5, 15, 10, 17, 42);
}

// Every stored field of a reminder, to see that it came back whole.
std::string Describe(const CAlarmLine& l) {
    // The text, the time and each stored setting are joined with bars. m_nShownTicks and the late
    // start are left out, so comparing descriptions ignores what a reminder holds only while it
    // shows.
    std::ostringstream out;
    out << l.m_strText << '|' << l.m_dtTime.ToIso() << '|' << l.m_nState << '|' << l.m_bTimer << '|'
        << l.m_bDaily << '|' << l.m_nTimerMinutes << '|' << l.m_strSound << '|' << l.m_nShowSeconds
        << '|' << l.m_bShowOSD << '|' << l.m_strNotifier << '|' << l.m_strWallpaper << '|'
        << l.m_strSticker << '|' << l.m_nAfterAction << '|' << l.m_strProgram << '|'
        << l.m_nWeekDays;
    return out.str();
}

std::string Describe(const CDayInfo& d) {
    std::ostringstream out;
    out << d.m_strText << '|' << d.m_dtDate.ToIso() << '|' << d.m_nWeekDay << '|' << d.m_nInterval
        << '|' << d.m_nRepeat << '|' << d.m_nType << '|' << d.m_strWallpaper << '|'
        << d.m_strSticker << '|' << d.m_bBlockWallpaper;
    return out.str();
}

class ListsUndoTest : public ::testing::Test {
protected:
    // Members are built in declaration order: clock, then doc, then commands. This list relies on
    // that order, because the document takes the clock and the commands work on the document.
    ListsUndoTest() : clock(Now()), doc(clock), commands(doc) {
        // Each runner changes the record it is given and returns true, as an accepted editor
        // would. So ModifyAlarm, ModifyDay, AddAlarm and AddDay make a change that can be taken
        // back.
        commands.SetEditorRunners(
            [this](CAlarmLine& line) {
                line.m_strText += " (edited)";
                line.m_strSound = "/music/new.ogg";
                return true;
            },
            [this](CDayInfo& day) {
                day.m_strText += " (edited)";
                day.m_nType = CDayInfo::Holiday;
                return true;
            });
    }

    // Reminders that differ in every field, and notes likewise.
    void AddRecords(int count) {
        // For i = 2 the reminder falls on 2024-06-03 at 10:02, with weekday mask 1 << 2 = 4, state
        // 2 and after-action 2. Only reminder 1 has a notifier and only note 2 has a sticker, so
        // both empty and filled texts get compared.
        for (int i = 0; i < count; ++i) {
            CAlarmLine line(DateTime(2024, 6, 1 + i, 8 + i, i, 0), 30 + i);
            line.m_strText = "reminder " + std::to_string(i);
            line.m_nState = i % 3;
            line.m_bDaily = i % 2;
            line.m_nWeekDays = 1 << i;
            line.m_strNotifier = i == 1 ? "n/a" : "";
            line.m_strSound = "/music/" + std::to_string(i) + ".ogg";
            line.m_nAfterAction = i % 5;
            doc.AddAlarm(line);
            CDayInfo day(DateTime(2024, 7, 1 + i, 0, 0, 0));
            day.m_strText = "note " + std::to_string(i);
            day.m_nRepeat = i % 5;
            day.m_nType = i % 6;
            day.m_strSticker = i == 2 ? "Pin" : "";
            doc.AddDay(day);
        }
        // Cleared so a test can see that an undo, and not the adding, marks the document changed.
        doc.SetModifiedFlag(false);
    }
    std::vector<std::string> Alarms() const {
        std::vector<std::string> all;
        for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
            all.push_back(Describe(*doc.AlarmAt(i)));
        }
        return all;
    }
    std::vector<std::string> Days() const {
        std::vector<std::string> all;
        for (size_t i = 0; i < doc.GetDayCount(); ++i) {
            all.push_back(Describe(*doc.DayAt(i)));
        }
        return all;
    }

    ManualClock clock;
    CAlarmDoc doc;
    ListsCommands commands;
};

// The rows may come unordered, repeated or covering every record. In each case the lists must come
// back exactly as they were.
TEST_F(ListsUndoTest, UndoingADeleteBringsTheRecordsBackWhereTheyWere) {
    struct Case {
        const char* what;
        std::vector<int> rows;
    } const cases[] = {
        {"two in the middle", {1, 2}},   {"the first and the last", {0, 4}},
        {"every one", {4, 0, 2, 1, 3}},  {"one", {3}},
        {"rows given twice", {2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture lives through the whole loop, so each case starts again from five fresh
        // records.
        doc.DeleteAllAlarms();
        doc.DeleteAllDays();
        AddRecords(5);
        const std::vector<std::string> alarms = Alarms();
        const std::vector<std::string> days = Days();

        ASSERT_TRUE(commands.DeleteAlarms(c.rows).changed);
        ASSERT_TRUE(commands.CanUndo());
        EXPECT_EQ(commands.UndoTab(), ListCommandRules::kReminders);
        doc.SetModifiedFlag(false);  // saved in between
        const ListsCommands::Outcome outcome = commands.Undo();
        EXPECT_TRUE(outcome.changed);
        // Undoing a reminder step does not report the date notes as changed; the dates step below
        // does.
        EXPECT_FALSE(outcome.dayNotesChanged);
        EXPECT_EQ(Alarms(), alarms);
        EXPECT_TRUE(doc.IsModified());
        // One undo uses up the step.
        EXPECT_FALSE(commands.CanUndo());

        ASSERT_TRUE(commands.DeleteDays(c.rows).changed);
        EXPECT_EQ(commands.UndoTab(), ListCommandRules::kDates);
        doc.SetModifiedFlag(false);
        const ListsCommands::Outcome dayOutcome = commands.Undo();
        EXPECT_TRUE(dayOutcome.dayNotesChanged);
        EXPECT_EQ(Days(), days);
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(ListsUndoTest, TheRestoredRowsAreTheOnesToSelect) {
    AddRecords(5);
    commands.DeleteAlarms({3, 1});
    // Rows deleted as {3, 1} come back to be selected in ascending order.
    EXPECT_EQ(commands.Undo().selectRows, std::vector<int>({1, 3}));
}

// What a reminder holds while it shows stays with it when it moves down to
// make room for a restored one: the alarm on screen goes on as it was.
TEST_F(ListsUndoTest, ShowingRemindersKeepTheirAlarmWhenTheyMoveToMakeRoom) {
    AddRecords(4);
    // Reminder 3 gets running state. Deleting row 1 moves it to index 2 along with that state. The
    // undo puts it back at index 3, still holding 7 ticks and its late start, while the restored
    // reminder 1 starts with neither.
    doc.AlarmAt(3)->m_nShownTicks = 7;
    doc.AlarmAt(3)->SetLateStart(DateTime(2024, 5, 15, 10, 0, 0));
    commands.DeleteAlarms({1});
    ASSERT_EQ(doc.AlarmAt(2)->m_nShownTicks, 7);
    commands.Undo();
    EXPECT_EQ(doc.AlarmAt(1)->m_nShownTicks, 0);
    EXPECT_FALSE(doc.AlarmAt(1)->GetLateStart().IsValid());
    EXPECT_EQ(doc.AlarmAt(3)->m_strText, "reminder 3");
    EXPECT_EQ(doc.AlarmAt(3)->m_nShownTicks, 7);
    EXPECT_EQ(doc.AlarmAt(3)->GetLateStart().ToIso(), "2024-05-15T10:00:00");
    EXPECT_EQ(doc.AlarmAt(2)->m_nShownTicks, 0);
}

// A reminder added meanwhile by other means (the command line, a script)
// stays, after the restored ones.
TEST_F(ListsUndoTest, ARecordAddedSinceStaysAtTheEnd) {
    AddRecords(3);
    const std::vector<std::string> before = Alarms();
    // Deleting rows 0 and 2 of three leaves reminder 1, and the added reminder follows it. The
    // undo puts rows 0 and 2 back in their places, so the expected list is the old three plus the
    // added one.
    commands.DeleteAlarms({0, 2});
    CAlarmLine added(Now(), 60);
    added.m_strText = "from a script";
    doc.AddAlarm(added);
    commands.Undo();
    std::vector<std::string> expected = before;
    expected.push_back(Describe(added));
    EXPECT_EQ(Alarms(), expected);
}

TEST_F(ListsUndoTest, UndoingAnEditAnAddOrAnActiveToggleRestoresTheRecord) {
    AddRecords(3);
    const std::vector<std::string> alarms = Alarms();
    const std::vector<std::string> days = Days();

    // The edit runner changes the text and the sound, so the list differs until the undo, which
    // selects the edited row.
    ASSERT_TRUE(commands.ModifyAlarm(1).changed);
    ASSERT_NE(Alarms(), alarms);
    doc.SetModifiedFlag(false);
    EXPECT_EQ(commands.Undo().selectRows, std::vector<int>({1}));
    EXPECT_EQ(Alarms(), alarms);
    EXPECT_TRUE(doc.IsModified());

    ASSERT_TRUE(commands.ModifyDay(2).changed);
    EXPECT_TRUE(commands.Undo().dayNotesChanged);
    EXPECT_EQ(Days(), days);

    // The add appends a fourth reminder, and undoing it removes that record.
    ASSERT_TRUE(commands.AddAlarm().changed);
    ASSERT_EQ(doc.GetAlarmCount(), 4u);
    commands.Undo();
    EXPECT_EQ(Alarms(), alarms);
    ASSERT_TRUE(commands.AddDay(Now()).changed);
    commands.Undo();
    EXPECT_EQ(Days(), days);

    ASSERT_TRUE(commands.ToggleActive(0).changed);
    ASSERT_NE(Alarms(), alarms);
    commands.Undo();
    EXPECT_EQ(Alarms(), alarms);
}

// One step is kept: the latest change, and only once.
TEST_F(ListsUndoTest, OnlyTheLatestChangeIsTakenBack) {
    AddRecords(4);
    const std::vector<std::string> before = Alarms();
    commands.DeleteAlarms({0});
    const std::vector<std::string> afterFirst = Alarms();
    // The second delete replaces the first step, so the undo restores only the record the second
    // delete took.
    commands.DeleteAlarms({0});
    commands.Undo();
    EXPECT_EQ(Alarms(), afterFirst);
    // The second undo finds no step.
    EXPECT_FALSE(commands.Undo().changed);
    EXPECT_EQ(Alarms(), afterFirst);
    EXPECT_NE(Alarms(), before);
}

TEST_F(ListsUndoTest, NothingHappensWhenThereIsNothingToUndo) {
    AddRecords(2);
    EXPECT_FALSE(commands.CanUndo());
    // UndoTab gives -1 when there is no step.
    EXPECT_EQ(commands.UndoTab(), -1);
    EXPECT_FALSE(commands.Undo().changed);
    EXPECT_FALSE(doc.IsModified());

    // Deleting nothing, and cancelled editors, leave no step.
    commands.DeleteAlarms({7});
    EXPECT_FALSE(commands.CanUndo());
    // Runners that return false act as cancelled editors.
    commands.SetEditorRunners([](CAlarmLine&) { return false; }, [](CDayInfo&) { return false; });
    commands.ModifyAlarm(0);
    commands.AddDay(Now());
    EXPECT_FALSE(commands.CanUndo());

    // Another document came: the step is forgotten.
    commands.DeleteAlarms({0});
    commands.ForgetUndo();
    EXPECT_FALSE(commands.CanUndo());
    // Forgetting drops the step but leaves the delete done, so one of the two reminders remains.
    EXPECT_EQ(doc.GetAlarmCount(), 1u);
}

// The record an add or an edit made is gone (deleted by other means): the
// step has nothing to act on and changes nothing else.
TEST_F(ListsUndoTest, AStepWhoseRecordIsGoneDoesNothing) {
    AddRecords(2);
    // The add makes the reminder at index 2, which is then removed directly, so the step's record
    // no longer exists. The undo must report no change and leave the modified flag clear.
    commands.AddAlarm();
    doc.RemoveAlarm(2);
    const std::vector<std::string> alarms = Alarms();
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(commands.Undo().changed);
    EXPECT_EQ(Alarms(), alarms);
    EXPECT_FALSE(doc.IsModified());

    // The same holds for a date note that is edited and then removed.
    commands.ModifyDay(1);
    doc.RemoveDay(1);
    const std::vector<std::string> days = Days();
    EXPECT_FALSE(commands.Undo().changed);
    EXPECT_EQ(Days(), days);
}

}  // namespace
