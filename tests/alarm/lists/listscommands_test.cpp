/*
 * Tests ListsCommands, which sits between the list editors and a CAlarmDoc. Each command (add,
 * modify, delete, toggle active) runs an injected editor callback, writes to the document only
 * when that callback returns true, and returns an Outcome. The Outcome's changed, dayNotesChanged
 * and select fields tell the caller what to redraw and which row to select. The fixture hands a
 * ManualClock fixed at Now() to the document, so new records carry a known time. EditorsEnd
 * installs editors that alter what they receive, so the tests can see whether those changes reach
 * the document, even when the document changes while an editor is open.
 */
#include "alarm/lists/listscommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

// The fixed moment the ManualClock reports; a reminder created by AddAlarm must carry exactly this
// time.
DateTime Now() {
    return DateTime(2024, 5, 15, 10, 17, 42);
}

class ListsCommandsTest : public ::testing::Test {
protected:
    // Members are built in declaration order: clock, then doc constructed from clock, then
    // commands constructed from doc. Moving these fields would hand doc or commands an object that
    // is not built yet.
    ListsCommandsTest() : clock(Now()), doc(clock), commands(doc) {}

    void AddAlarms(std::initializer_list<const char*> texts) {
        for (const char* text : texts) {
            CAlarmLine line = doc.MakeAlarm();
            line.m_strText = text;
            doc.AddAlarm(line);
        }
        // Clearing the flag after seeding means every IsModified check in a test reflects only the
        // command under test.
        doc.SetModifiedFlag(false);
    }
    void AddDays(std::initializer_list<const char*> texts) {
        for (const char* text : texts) {
            CDayInfo day = doc.MakeDay();
            day.m_strText = text;
            doc.AddDay(day);
        }
        doc.SetModifiedFlag(false);
    }
    std::vector<std::string> AlarmTexts() {
        std::vector<std::string> texts;
        for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
            texts.push_back(doc.GetAlarm(i)->m_strText);
        }
        return texts;
    }
    std::vector<std::string> DayTexts() {
        std::vector<std::string> texts;
        for (size_t i = 0; i < doc.GetDayCount(); ++i) {
            texts.push_back(doc.GetDay(i)->m_strText);
        }
        return texts;
    }
    // Editors that change what they are given and end as told.
    void EditorsEnd(bool ok, std::function<void()> whileOpen = {}) {
        // Both runners keep the address of the record they were handed, so tests can compare it
        // with the document's own record. whileOpen is captured by value, so it stays valid after
        // EditorsEnd returns and runs while the editor is still open.
        commands.SetEditorRunners(
            [=, this](CAlarmLine& line) {
                editedAlarm = &line;
                line.m_strText += " (edited)";
                // A visible state change: CancelledEditorsLeaveTheDocumentAlone checks that row 1
                // is still Armed, which proves a rejected edit did not leak into the document.
                line.m_nState = CAlarmLine::Inactive;
                if (whileOpen) {
                    whileOpen();
                }
                return ok;
            },
            [=, this](CDayInfo& day) {
                editedDay = &day;
                // Copies the date the command put on the new note before the editor ran, so a test
                // can check it after the command returns.
                receivedDate = day.m_dtDate;
                day.m_strText += " (edited)";
                if (whileOpen) {
                    whileOpen();
                }
                return ok;
            });
    }

    ManualClock clock;
    CAlarmDoc doc;
    ListsCommands commands;
    // These stay nullptr until an editor runs, which ModifyingARowThatDoesNotExistOpensNoEditor
    // relies on. Tests only compare these addresses and never read through them.
    const CAlarmLine* editedAlarm = nullptr;
    const CDayInfo* editedDay = nullptr;
    DateTime receivedDate;
};

TEST_F(ListsCommandsTest, AddingAReminderEditsANewRecordAndKeepsItOnOk) {
    AddAlarms({"first"});
    doc.SetDefaultShowSeconds(45);
    // given is overwritten with the exact record AddAlarm passes to the editor, before the editor
    // sets its text. The expectations below therefore check the fresh record's defaults: clock
    // time, the document's default show seconds, Armed state and empty text. The day runner is
    // left empty because only a reminder is added.
    CAlarmLine given = doc.MakeAlarm();
    commands.SetEditorRunners(
        [&given](CAlarmLine& line) {
            given = line;
            line.m_strText = "new";
            return true;
        },
        {});

    const ListsCommands::Outcome outcome = commands.AddAlarm();

    EXPECT_TRUE(given.m_dtTime.SameAs(Now()));
    EXPECT_EQ(given.m_nShowSeconds, 45);
    EXPECT_EQ(given.m_nState, CAlarmLine::Armed);
    EXPECT_EQ(given.m_nWeekDays, 0x7F);
    EXPECT_TRUE(given.m_strText.empty());
    EXPECT_EQ(AlarmTexts(), (std::vector<std::string>{"first", "new"}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(outcome.dayNotesChanged);
    // select is the index of the appended record: after "first" at 0, the new one lands at 1.
    EXPECT_EQ(outcome.select, 1);
}

TEST_F(ListsCommandsTest, AddingANoteDatesItAndTellsTheCalendar) {
    EditorsEnd(true);
    // The whole DateTime passed in, hour included, is what the editor receives, as receivedDate
    // shows.
    const ListsCommands::Outcome outcome = commands.AddDay(DateTime(2024, 12, 31, 8, 0, 0));
    EXPECT_TRUE(receivedDate.SameAs(DateTime(2024, 12, 31, 8, 0, 0)));
    // The new note starts with empty text, so the editor's appended suffix is all that is stored.
    EXPECT_EQ(DayTexts(), (std::vector<std::string>{" (edited)"}));
    EXPECT_TRUE(outcome.changed);
    EXPECT_TRUE(outcome.dayNotesChanged);
}

TEST_F(ListsCommandsTest, ANewNoteIsForItsDayOnce) {
    int repeatShown = -1;
    commands.SetEditorRunners({}, [&](CDayInfo& day) {
        repeatShown = day.m_nRepeat;
        day.m_strText = "dentist";
        return true;
    });
    ASSERT_TRUE(commands.AddDay(DateTime(2024, 12, 31, 8, 0, 0)).changed);
    // The editor already sees Once, and the stored note keeps it.
    EXPECT_EQ(repeatShown, CDayInfo::Once);
    ASSERT_EQ(doc.GetDayCount(), 1u);
    EXPECT_EQ(doc.GetDay(0)->m_nRepeat, CDayInfo::Once);
    // The next year's 31 December is not its day.
    EXPECT_TRUE(doc.GetDay(0)->Matches(DateTime(2024, 12, 31, 20, 0, 0)));
    EXPECT_FALSE(doc.GetDay(0)->Matches(DateTime(2025, 12, 31, 20, 0, 0)));
}

TEST_F(ListsCommandsTest, CancelledEditorsLeaveTheDocumentAlone) {
    AddAlarms({"a", "b"});
    AddDays({"x"});
    EditorsEnd(false);
    // All four commands run with editors answering false. Seeding cleared the modified flag, so
    // any write by any of them would show in IsModified below.
    const ListsCommands::Outcome outcomes[] = {commands.AddAlarm(), commands.AddDay(Now()),
                                               commands.ModifyAlarm(1), commands.ModifyDay(0)};
    for (const ListsCommands::Outcome& outcome : outcomes) {
        EXPECT_FALSE(outcome.changed);
        EXPECT_FALSE(outcome.dayNotesChanged);
    }
    EXPECT_EQ(AlarmTexts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(doc.GetAlarm(1)->m_nState, CAlarmLine::Armed);
    EXPECT_EQ(DayTexts(), (std::vector<std::string>{"x"}));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ListsCommandsTest, ModifyingEditsACopyAndWritesItBackOnOk) {
    AddAlarms({"a", "b", "c"});
    AddDays({"x", "y"});
    EditorsEnd(true);

    const ListsCommands::Outcome alarm = commands.ModifyAlarm(1);
    // The editor got a copy, not the document's record; the edited text still appears because the
    // command writes the copy back when the editor returns true.
    EXPECT_NE(editedAlarm, doc.GetAlarm(1));
    EXPECT_EQ(AlarmTexts(), (std::vector<std::string>{"a", "b (edited)", "c"}));
    EXPECT_EQ(doc.GetAlarm(1)->m_nState, CAlarmLine::Inactive);
    EXPECT_EQ(alarm.select, 1);
    EXPECT_FALSE(alarm.dayNotesChanged);

    const ListsCommands::Outcome day = commands.ModifyDay(1);
    EXPECT_NE(editedDay, doc.GetDay(1));
    EXPECT_EQ(DayTexts(), (std::vector<std::string>{"x", "y (edited)"}));
    EXPECT_TRUE(day.dayNotesChanged);
    EXPECT_TRUE(doc.IsModified());
}

// The tick and the document keep going while an editor is open.
TEST_F(ListsCommandsTest, AnEditLandsOnItsRecordWhereverItMovedMeanwhile) {
    AddAlarms({"a", "b"});
    AddDays({"x", "y"});
    // Traced case: the document holds [a, b] and row 1 (b) is being edited; removing a meanwhile
    // leaves [b]. The edit must land on b, now at 0, and select must report 0, not the stale row
    // 1.
    EditorsEnd(true, [this] { doc.RemoveAlarm(0); });
    EXPECT_EQ(commands.ModifyAlarm(1).select, 0);
    EXPECT_EQ(AlarmTexts(), (std::vector<std::string>{"b (edited)"}));
    EditorsEnd(true, [this] { doc.RemoveDay(0); });
    EXPECT_EQ(commands.ModifyDay(1).select, 0);
    EXPECT_EQ(DayTexts(), (std::vector<std::string>{"y (edited)"}));
}

TEST_F(ListsCommandsTest, AnEditOfARecordRemovedMeanwhileIsDropped) {
    AddAlarms({"a", "b"});
    AddDays({"x", "y"});
    EditorsEnd(true, [this] { doc.RemoveAlarm(1); });
    // select is -1 when the edited record is gone; the edit is dropped and the remaining list is
    // untouched.
    EXPECT_EQ(commands.ModifyAlarm(1).select, -1);
    EXPECT_EQ(AlarmTexts(), (std::vector<std::string>{"a"}));
    EditorsEnd(true, [this] { doc.RemoveDay(1); });
    EXPECT_EQ(commands.ModifyDay(1).select, -1);
    EXPECT_NE(editedDay, nullptr);
    // Setting a note that is not there would have appended it.
    EXPECT_EQ(DayTexts(), (std::vector<std::string>{"x"}));
}

TEST_F(ListsCommandsTest, ModifyingARowThatDoesNotExistOpensNoEditor) {
    AddAlarms({"a"});
    EditorsEnd(true);
    // With one alarm and no notes, -1 and 1 are both out of range for each list, so no editor runs
    // and both recorded pointers stay null.
    for (int row : {-1, 1}) {
        EXPECT_FALSE(commands.ModifyAlarm(row).changed);
        EXPECT_FALSE(commands.ModifyDay(row).changed);
    }
    EXPECT_EQ(editedAlarm, nullptr);
    EXPECT_EQ(editedDay, nullptr);
}

TEST_F(ListsCommandsTest, DeletingRemovesExactlyTheSelectedRecords) {
    // rows is passed to both DeleteAlarms and DeleteDays; left is the texts expected to remain in
    // each list.
    struct Case {
        const char* what;
        std::vector<int> rows;
        std::vector<std::string> left;
    } const cases[] = {
        {"two in the middle", {1, 2}, {"0", "3", "4"}},
        {"in any order, twice", {4, 0, 4}, {"1", "2", "3"}},
        {"rows that are not there", {-1, 7, 3}, {"0", "1", "2", "4"}},
        {"all", {0, 1, 2, 3, 4}, {}},
    };
    // Both lists are rebuilt as "0".."4", so each text equals its starting row. Duplicates and
    // missing rows are ignored: for {-1, 7, 3}, only row 3 exists, leaving 0, 1, 2 and 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.DeleteAllAlarms();
        doc.DeleteAllDays();
        AddAlarms({"0", "1", "2", "3", "4"});
        AddDays({"0", "1", "2", "3", "4"});
        const ListsCommands::Outcome alarms = commands.DeleteAlarms(c.rows);
        const ListsCommands::Outcome days = commands.DeleteDays(c.rows);
        EXPECT_EQ(AlarmTexts(), c.left);
        EXPECT_EQ(DayTexts(), c.left);
        // changed is set even when some requested rows were missing, and only the day-list delete
        // reports dayNotesChanged.
        EXPECT_TRUE(alarms.changed);
        EXPECT_FALSE(alarms.dayNotesChanged);
        EXPECT_TRUE(days.dayNotesChanged);
    }
}

TEST_F(ListsCommandsTest, DeletingNothingChangesNothing) {
    AddDays({"x"});
    // An empty row list leaves the document unmodified and reports no change at all.
    const ListsCommands::Outcome outcome = commands.DeleteDays({});
    EXPECT_FALSE(outcome.changed);
    EXPECT_FALSE(outcome.dayNotesChanged);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ListsCommandsTest, ActiveTurnsAnInactiveReminderOnAndAnyOtherOff) {
    struct Case {
        int32_t from;
        int32_t to;
    } const cases[] = {{0, 1}, {1, 0}, {2, 0}};
    for (const Case& c : cases) {
        doc.DeleteAllAlarms();
        AddAlarms({"a", "b"});
        doc.GetAlarm(1)->m_nState = c.from;
        const ListsCommands::Outcome outcome = commands.ToggleActive(1);
        EXPECT_EQ(doc.GetAlarm(1)->m_nState, c.to) << "from " << c.from;
        EXPECT_EQ(doc.GetAlarm(0)->m_nState, CAlarmLine::Armed);
        EXPECT_TRUE(doc.IsModified());
        // The toggled row stays selected, and the other reminder keeps its state.
        EXPECT_EQ(outcome.select, 1);
    }
    // Row 5 is past the two reminders, so nothing changes.
    EXPECT_FALSE(commands.ToggleActive(5).changed);
}

}  // namespace
