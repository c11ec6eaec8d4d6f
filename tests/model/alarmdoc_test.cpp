/*
 * Exercises the alarm document's in-memory lists of reminders and day notes against a fixed test
 * clock. It covers how new records are filled in, which edits raise the modified flag, how the
 * shared read cursor moves, and how day notes are matched to a date. The fixture builds records
 * through the document, so they carry its clock time and default duration before a test changes
 * their text, repeat or date.
 */
#include "model/alarmdoc.h"

#include <gtest/gtest.h>

#include "testclock.h"

namespace {

class AlarmDocTest : public ::testing::Test {
public:
    CAlarmLine Alarm(const std::string& text) {
        CAlarmLine a = doc.MakeAlarm();
        a.m_strText = text;
        return a;
    }
    CDayInfo Day(const std::string& text, int repeat, DateTime date) {
        CDayInfo d(date);
        d.m_strText = text;
        d.m_nRepeat = repeat;
        return d;
    }

    // clock is declared before doc because members are constructed in declaration order and doc is
    // built from clock.
    TestClock clock{DateTime(2024, 5, 15, 10, 0, 5)};
    CAlarmDoc doc{clock};
};

TEST_F(AlarmDocTest, NewRecordsTakeTheClockAndTheDefaultDuration) {
    doc.SetDefaultShowSeconds(42);
    const CAlarmLine a = doc.MakeAlarm();
    EXPECT_EQ(a.m_dtTime.ToIso(), "2024-05-15T10:00:05");
    EXPECT_EQ(a.m_nShowSeconds, 42);
    EXPECT_EQ(doc.MakeDay().m_dtDate.ToIso(), "2024-05-15T10:00:05");
    EXPECT_EQ(doc.m_strDateFormat, "%m/%d/%Y");
    EXPECT_TRUE(doc.m_dtCountdown.IsValid());
    EXPECT_EQ(doc.m_dtCountdown.ole(), 0.0);
}

TEST_F(AlarmDocTest, EditsSetTheModifiedFlagAndDeleteAllDoesNot) {
    using Edit = void (*)(CAlarmDoc&, AlarmDocTest&);
    // Each edit runs alone after the flag is cleared, so every entry must set the flag by itself.
    // The seed records give the Set and Remove entries something at index 0. Table order matters:
    // each Remove entry runs after the Add and Set entries for the same list.
    const std::pair<const char*, Edit> edits[] = {
        {"AddAlarm", [](CAlarmDoc& d, AlarmDocTest& t) { d.AddAlarm(t.Alarm("x")); }},
        {"SetAlarm", [](CAlarmDoc& d, AlarmDocTest& t) { d.SetAlarm(t.Alarm("y"), 0); }},
        {"RemoveAlarm", [](CAlarmDoc& d, AlarmDocTest&) { d.RemoveAlarm(0); }},
        {"AddDay",
         [](CAlarmDoc& d, AlarmDocTest& t) { d.AddDay(t.Day("n", 0, DateTime(2024, 1, 1))); }},
        {"SetDay",
         [](CAlarmDoc& d, AlarmDocTest& t) { d.SetDay(t.Day("m", 0, DateTime(2024, 1, 1)), 0); }},
        {"RemoveDay", [](CAlarmDoc& d, AlarmDocTest&) { d.RemoveDay(0); }},
    };
    doc.AddAlarm(Alarm("seed"));
    doc.AddDay(Day("seed", 0, DateTime(2024, 1, 1)));
    for (const auto& [name, edit] : edits) {
        doc.SetModifiedFlag(false);
        edit(doc, *this);
        EXPECT_TRUE(doc.IsModified()) << name;
    }
    // Bulk deletion leaves the flag as it was, even though there are records to delete.
    doc.AddAlarm(Alarm("z"));
    doc.SetModifiedFlag(false);
    doc.DeleteAllAlarms();
    doc.DeleteAllDays();
    EXPECT_FALSE(doc.IsModified());
    // Removing what is not there changes nothing.
    doc.RemoveAlarm(5);
    doc.RemoveDay(5);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(AlarmDocTest, CursorWalksAndIndexesPlaceIt) {
    for (const char* t : {"a", "b", "c"}) {
        doc.AddAlarm(Alarm(t));
    }
    EXPECT_EQ(doc.GetFirstAlarm()->m_strText, "a");
    EXPECT_EQ(doc.GetNextAlarm()->m_strText, "b");
    // GetAlarm moves the cursor to the index it returns, so the next GetNextAlarm gives the record
    // after it. Past the last record, both return nullptr.
    EXPECT_EQ(doc.GetAlarm(0)->m_strText, "a");
    EXPECT_EQ(doc.GetNextAlarm()->m_strText, "b");
    EXPECT_EQ(doc.GetAlarm(2)->m_strText, "c");
    EXPECT_EQ(doc.GetNextAlarm(), nullptr);
    EXPECT_EQ(doc.GetAlarm(3), nullptr);
    doc.DeleteAllAlarms();
    EXPECT_EQ(doc.GetFirstAlarm(), nullptr);
}

TEST_F(AlarmDocTest, SetKeepsTheShownTicksOfTheStoredReminder) {
    doc.AddAlarm(Alarm("a"));
    // The stored record's tick count is set directly. SetAlarm assigns the edited copy over it,
    // and assignment keeps the target's ticks, so 9 remains.
    doc.GetAlarm(0)->m_nShownTicks = 9;
    CAlarmLine edited = Alarm("edited");
    doc.SetAlarm(edited, 0);
    EXPECT_EQ(doc.GetAlarm(0)->m_strText, "edited");
    EXPECT_EQ(doc.GetAlarm(0)->m_nShownTicks, 9);
    // An index that does not exist is not created.
    doc.SetAlarm(edited, 4);
    EXPECT_EQ(doc.GetAlarmCount(), 1u);
}

TEST_F(AlarmDocTest, SetDayAppendsWhenThereIsNoNoteAtTheIndex) {
    // Unlike SetAlarm, SetDay appends when the index holds no note instead of ignoring the call.
    // Index 7 on an empty list leaves one note, at index 0.
    doc.SetDay(Day("first", 0, DateTime(2024, 1, 1)), 7);
    ASSERT_EQ(doc.GetDayCount(), 1u);
    doc.SetDay(Day("replaced", 0, DateTime(2024, 1, 1)), 0);
    ASSERT_EQ(doc.GetDayCount(), 1u);
    EXPECT_EQ(doc.GetDay(0)->m_strText, "replaced");
}

TEST_F(AlarmDocTest, DayLookUps) {
    const DateTime may13(2024, 5, 13, 18, 30, 0);
    doc.AddDay(Day("weekly", CDayInfo::Once, DateTime(2024, 5, 13)));
    doc.AddDay(Day("other", CDayInfo::Once, DateTime(2024, 5, 14)));
    doc.AddDay(Day("monthly", CDayInfo::Monthly, DateTime(2020, 1, 13)));
    // The 18:30 time still matches the date-only notes of May 13. FindDayNote returns the monthly
    // note although the one-time note for that day was added first. GetDayNotesText joins every
    // match in list order, each followed by a space. May 20 matches neither note, giving nullptr
    // and an empty string.
    EXPECT_EQ(doc.FindDayNote(may13)->m_strText, "monthly");
    EXPECT_EQ(doc.GetDayNotesText(may13), "weekly monthly ");
    EXPECT_EQ(doc.FindDayNote(DateTime(2024, 5, 20)), nullptr);
    EXPECT_EQ(doc.GetDayNotesText(DateTime(2024, 5, 20)), "");
}

TEST_F(AlarmDocTest, NewDocumentEmptiesTheListsAndTellsTheViews) {
    int updates = 0;
    // The listener counts view updates. A new document must empty both lists, clear the flag and
    // notify exactly once.
    doc.SetUpdateListener([&] { ++updates; });
    doc.AddAlarm(Alarm("a"));
    doc.AddDay(Day("d", 0, DateTime(2024, 1, 1)));
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetAlarmCount(), 0u);
    EXPECT_EQ(doc.GetDayCount(), 0u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(updates, 1);
}

}  // namespace
