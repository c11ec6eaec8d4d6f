// Stable identities: the sync state kept beside the settings, records found
// again after the document changed, and export -> import without duplicates.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "interchange/calendarexport.h"
#include "interchange/calendarimport.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"
#include "sync/recordbinding.h"
#include "sync/syncstatestore.h"

namespace {

const DateTime kNow(2024, 5, 15, 10, 0, 0);

// A reminder on June 1 at the given hour, built with the same constructor arguments as every other
// test reminder.
CAlarmLine Reminder(const char* text, int hour) {
    CAlarmLine a(kNow, 10);
    a.m_strText = text;
    a.m_dtTime = DateTime(2024, 6, 1, hour, 0, 0);
    return a;
}

// A day note on the given day of June 2024.
CDayInfo Note(const char* text, int day) {
    CDayInfo d(DateTime(2024, 6, day));
    d.m_strText = text;
    return d;
}

SyncItem Item(const std::string& uid, SyncItem::Kind kind, size_t index, const std::string& local) {
    SyncItem item;
    item.uid = uid;
    item.kind = kind;
    item.index = index;
    item.local = local;
    return item;
}

// The state a sync leaves after binding `doc`: every record known.
SyncState Remember(const CAlarmDoc& doc) {
    SyncState state;
    // Binding against an empty state gives every record a new UID; the loops then record each one
    // with its index and fingerprint, reminders first and then day notes.
    const RecordBinding::Result bound = RecordBinding::Bind(doc, state);
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        state.items.push_back(Item(bound.uids.reminders[i], SyncItem::Kind::Reminder, i,
                                   RecordBinding::Fingerprint(*doc.AlarmAt(i))));
    }
    for (size_t i = 0; i < doc.GetDayCount(); ++i) {
        state.items.push_back(Item(bound.uids.notes[i], SyncItem::Kind::DayNote, i,
                                   RecordBinding::Fingerprint(*doc.DayAt(i))));
    }
    return state;
}

class SyncIdentityTest : public ::testing::Test {
protected:
    ManualClock clock{kNow};
    CAlarmDoc doc{clock};
};

TEST_F(SyncIdentityTest, StateSurvivesTheFileAndADamagedOneIsRefused) {
    QTemporaryDir dir;
    SyncStateStore store(dir.path());
    SyncState state;
    state.account = "http://127.0.0.1:5232/";
    state.calendarUrl = "http://127.0.0.1:5232/u/zorvane/";
    state.syncToken = "token-1";
    // A day note with every field set, so the round trip checks each one.
    SyncItem item = Item("uid-1", SyncItem::Kind::DayNote, 3, "fp");
    item.href = "/u/zorvane/uid-1.ics";
    item.etag = "\"e1\"";
    item.base = "BEGIN:VCALENDAR";
    item.foreign = true;
    item.snoozedFrom = "2024-06-03T10:00:00";
    item.snoozedUntil = "2024-06-03T10:10:00";
    state.items.push_back(item);
    // Four queue entries for two UIDs, which the store must reduce to two.
    state.Enqueue({"uid-1", SyncQueueEntry::Op::Put, ""});
    state.Enqueue({"uid-2", SyncQueueEntry::Op::Put, ""});
    state.Enqueue({"uid-2", SyncQueueEntry::Op::Delete, "Dentist"});
    state.Enqueue({"uid-1", SyncQueueEntry::Op::Put, ""});
    QString error;
    ASSERT_TRUE(store.Save("/docs/a.alr", state, &error)) << error.toStdString();

    SyncState back;
    ASSERT_TRUE(store.Load("/docs/a.alr", back, &error)) << error.toStdString();
    EXPECT_EQ(back.calendarUrl, state.calendarUrl);
    EXPECT_EQ(back.syncToken, "token-1");
    ASSERT_EQ(back.items.size(), 1u);
    EXPECT_EQ(back.items[0].href, "/u/zorvane/uid-1.ics");
    EXPECT_EQ(back.items[0].base, "BEGIN:VCALENDAR");
    EXPECT_TRUE(back.items[0].foreign);
    EXPECT_EQ(back.items[0].kind, SyncItem::Kind::DayNote);
    EXPECT_EQ(back.items[0].snoozedUntil, "2024-06-03T10:10:00");
    // Two puts of one item are one; a deletion replaces a waiting put.
    ASSERT_EQ(back.queue.size(), 2u);
    // uid-2's delete replaced its waiting put and keeps the deleted item's text.
    EXPECT_EQ(back.queue[1].op, SyncQueueEntry::Op::Delete);
    EXPECT_EQ(back.queue[1].text, "Dentist");

    // Another document has none; a damaged file is refused, not emptied.
    EXPECT_TRUE(store.Load("/docs/b.alr", back, &error));
    EXPECT_TRUE(back.items.empty());
    QFile file(store.FileOf("/docs/a.alr"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An item with only a kind counts as damaged: Load must fail with a message rather than hand
    // back an empty state.
    file.write("{\"format\":1,\"items\":[{\"kind\":\"reminder\"}]}");
    file.close();
    EXPECT_FALSE(store.Load("/docs/a.alr", back, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SyncIdentityTest, RecordsAreFoundAgainAfterTheDocumentChanged) {
    doc.AddAlarm(Reminder("Dentist", 9));
    doc.AddAlarm(Reminder("Call mother", 18));
    doc.AddAlarm(Reminder("Pay rent", 12));
    doc.AddDay(Note("Anna", 3));
    const SyncState state = Remember(doc);
    // Binding the unchanged document against its own state gives the UIDs to compare against after
    // the edits.
    const RecordBinding::Result first = RecordBinding::Bind(doc, state);
    const std::string dentist = first.uids.reminders[0];
    const std::string mother = first.uids.reminders[1];
    const std::string rent = first.uids.reminders[2];

    // The first is deleted (the rest move up), the last edited in place,
    // one added at the end that is like none of them.
    doc.RemoveAlarm(0);
    // After the removal, index 1 is the former third reminder, "Pay rent", which is now edited in
    // place.
    doc.AlarmAt(1)->m_strText = "Pay the rent";
    CAlarmLine added = Reminder("New", 7);
    // The new reminder differs from the removed one in every field set here, so it cannot be taken
    // for it.
    added.m_bDaily = 1;
    added.m_nWeekDays = 0x3E;
    added.m_strSound = "bell.wav";
    added.m_strNotifier = "Blue";
    added.m_nAfterAction = CAlarmLine::Sleep;
    added.m_nShowSeconds = 30;
    doc.AddAlarm(added);
    const RecordBinding::Result now = RecordBinding::Bind(doc, state);
    ASSERT_EQ(now.uids.reminders.size(), 3u);
    // The remaining reminders keep their UIDs despite moving up and the edit. The new one gets a
    // new UID and is listed as added, the removed one is listed as vanished, and the note keeps
    // its UID.
    EXPECT_EQ(now.uids.reminders[0], mother);
    EXPECT_EQ(now.uids.reminders[1], rent);
    EXPECT_NE(now.uids.reminders[2], dentist);
    EXPECT_EQ(now.added, std::vector<std::string>{now.uids.reminders[2]});
    EXPECT_EQ(now.vanished, std::vector<std::string>{dentist});
    EXPECT_EQ(now.uids.notes, first.uids.notes);
    // UIDs are random, never made from the content.
    EXPECT_NE(RecordBinding::NewUid(), RecordBinding::NewUid());
}

TEST_F(SyncIdentityTest, ExportThenImportOfTheSameFileUpdatesInsteadOfAdding) {
    doc.AddAlarm(Reminder("Dentist", 9));
    doc.AddDay(Note("Anna", 3));
    // One UID for the single reminder and one for the single note.
    const ItemUids uids{{"r-uid"}, {"d-uid"}};
    const std::string ics = CalendarExport::ToText(doc, kNow, &uids);
    EXPECT_NE(ics.find("UID:r-uid"), std::string::npos);

    doc.AlarmAt(0)->m_strText = "Changed here";
    CalendarImport::Options options;
    options.now = kNow;
    options.uids = &uids;
    // Importing with the same UIDs matches both records: two updates, no reminder added, and the
    // exported text overwrites the local edit.
    const CalendarImport::Result again = CalendarImport::FromText(ics, doc, options);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.updated, 2u);
    EXPECT_EQ(again.reminders, 0u);
    ASSERT_EQ(doc.GetAlarmCount(), 1u);
    EXPECT_EQ(doc.AlarmAt(0)->m_strText, "Dentist");
    EXPECT_EQ(doc.GetDayCount(), 1u);

    // Without the UIDs the records are added, each with its UID reported.
    options.uids = nullptr;
    // Without the UIDs nothing matches, so the reminder is added beside the existing one and its
    // UID is reported.
    const CalendarImport::Result added = CalendarImport::FromText(ics, doc, options);
    EXPECT_EQ(added.reminders, 1u);
    EXPECT_EQ(added.addedUids.reminders, std::vector<std::string>{"r-uid"});
    EXPECT_EQ(doc.GetAlarmCount(), 2u);
}

}  // namespace
