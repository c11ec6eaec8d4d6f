// What a document file has no room for (when each reminder rang, where an
// imported repeat ends) is kept per document beside the settings, found
// again by what each record holds, and a damaged file costs only what is
// damaged.
#include "app/recordextrasstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

// Every document here reads this fixed time from its clock.
const DateTime kNow(2024, 5, 15, 10, 0, 0);

class RecordExtrasStoreTest : public ::testing::Test {
protected:
    // The store keeps its files in the extras subfolder of the temporary folder. The document gets
    // three reminders and one weekly note, and then the dentist gets a ring time, the standup a
    // repeat end with count 10, and the note an end date. That makes three records with something
    // to keep, while Plain has nothing.
    RecordExtrasStoreTest() : store(dir.filePath("extras")) {
        AddReminder("Dentist", DateTime(2024, 5, 14, 9, 0, 0));
        AddReminder("Standup", DateTime(2024, 5, 13, 9, 30, 0), true);
        AddReminder("Plain", DateTime(2024, 6, 1, 9, 0, 0));
        CDayInfo course(DateTime(2024, 5, 13));
        course.m_strText = "Course";
        course.m_nRepeat = CDayInfo::Weekly;
        doc.AddDay(course);
        doc.GetAlarm(0)->SetRang(DateTime(2024, 5, 14, 9, 0, 2));
        doc.GetAlarm(1)->SetRepeatEnd({10, DateTime(2024, 7, 15, 9, 30, 0)});
        doc.GetDay(0)->m_RepeatEnd.last = DateTime(2024, 7, 1);
    }
    void AddReminder(const char* text, const DateTime& time, bool daily = false) {
        CAlarmLine a(time, 60);
        a.m_strText = text;
        a.m_bDaily = daily;
        doc.AddAlarm(a);
    }
    // The document as read from its file: the same records, nothing beside them.
    void Reload(CAlarmDoc& fresh) const {
        for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
            CAlarmLine a = *doc.AlarmAt(i);
            a.SetRang(DateTime::MakeInvalid());
            a.SetRepeatEnd(RepeatEnd());
            fresh.AddAlarm(a);
        }
        for (size_t i = 0; i < doc.GetDayCount(); ++i) {
            CDayInfo d = *doc.DayAt(i);
            d.m_RepeatEnd = RepeatEnd();
            fresh.AddDay(d);
        }
    }
    // Flattens each reminder into "text ring count last;" and each note into "text count last;",
    // with "-" for an invalid time, reminders first. Whole documents can then be compared as one
    // string.
    static std::string Extras(const CAlarmDoc& d) {
        std::string out;
        for (size_t i = 0; i < d.GetAlarmCount(); ++i) {
            const CAlarmLine& a = *d.AlarmAt(i);
            out += a.m_strText + " " +
                   (a.GetRang().IsValid() ? a.GetRang().ToIso() : std::string("-")) + " " +
                   std::to_string(a.GetRepeatEnd().count) + " " +
                   (a.GetRepeatEnd().last.IsValid() ? a.GetRepeatEnd().last.ToIso() : "-") + ";";
        }
        for (size_t i = 0; i < d.GetDayCount(); ++i) {
            const CDayInfo& n = *d.DayAt(i);
            out += n.m_strText + " " + std::to_string(n.m_RepeatEnd.count) + " " +
                   (n.m_RepeatEnd.last.IsValid() ? n.m_RepeatEnd.last.ToIso() : "-") + ";";
        }
        return out;
    }

    const QString kPath = QStringLiteral("/home/u/week.alr");
    QTemporaryDir dir;
    ManualClock clock{kNow};
    CAlarmDoc doc{clock};
    RecordExtrasStore store;
};

TEST_F(RecordExtrasStoreTest, WhatIsKeptComesBackOnTheSameRecords) {
    QString error;
    ASSERT_TRUE(store.Save(kPath, doc, &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(store.FileOf(kPath)));
    CAlarmDoc loaded(clock);
    Reload(loaded);
    // Three records had something to bring back: the dentist's ring, the standup's repeat end and
    // the course's end date.
    EXPECT_EQ(store.Restore(kPath, loaded, &error), 3u);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(Extras(loaded), Extras(doc));
    EXPECT_EQ(Extras(loaded),
              "Dentist 2024-05-14T09:00:02 0 -;Standup - 10 2024-07-15T09:30:00;Plain - 0 -;"
              "Course 0 2024-07-01T00:00:00;");

    // Another document has its own file; an unnamed one none.
    CAlarmDoc other(clock);
    Reload(other);
    // Another document path has no file, so nothing is restored.
    EXPECT_EQ(store.Restore("/home/u/other.alr", other), 0u);
    // Saving an unnamed document succeeds yet adds no file, so the folder still holds one.
    EXPECT_TRUE(store.Save(QString(), doc));
    EXPECT_EQ(QDir(dir.filePath("extras")).entryList(QDir::Files).size(), 1);

    // With nothing left to keep, the file goes.
    CAlarmDoc plain(clock);
    Reload(plain);
    // The reloaded copy has nothing to keep, so this save removes the file written before.
    ASSERT_TRUE(store.Save(kPath, plain));
    EXPECT_FALSE(QFile::exists(store.FileOf(kPath)));
}

TEST_F(RecordExtrasStoreTest, RecordsAreFoundByWhatTheyHoldNotWhereTheyStood) {
    ASSERT_TRUE(store.Save(kPath, doc));
    CAlarmDoc changed(clock);
    // A reminder added in front, the dentist's text edited, two standups
    // alike of which the first is the one kept.
    CAlarmLine added(DateTime(2024, 5, 20, 8, 0, 0), 60);
    added.m_strText = "New";
    changed.AddAlarm(added);
    CAlarmLine dentist = *doc.AlarmAt(0);
    dentist.m_strText = "Dentist at 9";
    dentist.SetRang(DateTime::MakeInvalid());
    changed.AddAlarm(dentist);
    CAlarmLine standup = *doc.AlarmAt(1);
    standup.SetRepeatEnd(RepeatEnd());
    changed.AddAlarm(standup);
    changed.AddAlarm(standup);
    // Only the first standup gets its kept end back. The added reminder never had an entry, the
    // dentist no longer matches after its text was edited, and the identical second standup does
    // not receive the same entry again, so the count is 1.
    EXPECT_EQ(store.Restore(kPath, changed), 1u);
    EXPECT_EQ(Extras(changed),
              "New - 0 -;Dentist at 9 - 0 -;Standup - 10 2024-07-15T09:30:00;Standup - 0 -;");
}

TEST_F(RecordExtrasStoreTest, ADamagedFileCostsOnlyWhatIsDamaged) {
    // The dentist's time as the file holds it.
    const QByteArray time = QByteArray::number(doc.AlarmAt(0)->m_dtTime.ole(), 'g', 17);
    const QByteArray entry = R"({"index": 0, "text": "Dentist", "daily": false, "timer": false,
                                 "time": {"status": 0, "ole": )" +
                             time + R"(}, "rang": 1715670002})";
    // Each case writes raw bytes over the store's file, then gives how many records must come back
    // and a piece of the error text.
    struct Case {
        const char* name;
        QByteArray content;
        size_t restored;
        const char* error;  // part of it
    } const cases[] = {
        {"not JSON", "{\"format\": 1, \"reminders\": [", 0, "not what a document's records keep"},
        {"another format", R"({"format": 2, "reminders": [], "notes": []})", 0,
         "not what a document's records keep"},
        {"one damaged entry of two",
         R"({"format": 1, "notes": [], "reminders": [
              {"index": 0, "text": "Dentist", "daily": false, "timer": false,
               "time": {"status": 0, "ole": "soon"}, "rang": 1715670002}, )" +
             entry + "]}",
         1, "1 damaged entries were left out"},
        {"a negative index",
         R"({"format": 1, "notes": [], "reminders": [)" +
             QByteArray(entry).replace("\"index\": 0", "\"index\": -1") + "]}",
         0, "1 damaged entries were left out"},
        {"too large", QByteArray(RecordExtrasStore::kMaxFileBytes + 1, ' '), 0, "too large"},
    };
    // In the one-damaged-entry case, "ole": "soon" is not a number, so that entry is dropped and
    // the intact second entry still restores the dentist's ring.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extras folder is made first because nothing has been saved into it in this test.
        QDir().mkpath(dir.filePath("extras"));
        QFile file(store.FileOf(kPath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        CAlarmDoc loaded(clock);
        Reload(loaded);
        QString error;
        EXPECT_EQ(store.Restore(kPath, loaded, &error), c.restored);
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        // Only the case with one good entry checks the restored ring.
        if (c.restored == 1) {
            EXPECT_EQ(loaded.AlarmAt(0)->GetRang().ToIso(), "2024-05-14T09:00:02");
        }
    }
}

// A ring is a moment in time: another time zone shows it at another hour.
// A repeat's end is the calendar's wall-clock time and stays.
TEST_F(RecordExtrasStoreTest, RingMomentsAreKeptInUtc) {
    // Save runs in the test's own zone, and Restore runs under New York time. TZ is put back right
    // after, so later tests keep their zone.
    ASSERT_TRUE(store.Save(kPath, doc));
    const char* zone = std::getenv("TZ");
    const std::string before = zone != nullptr ? zone : "";
    setenv("TZ", "America/New_York", 1);
    // tzset makes the C library read TZ again; without it, local-time conversions could keep using
    // the previous zone.
    tzset();
    CAlarmDoc loaded(clock);
    Reload(loaded);
    store.Restore(kPath, loaded);
    setenv("TZ", before.c_str(), 1);
    tzset();
    // The ring shows at another hour in New York because it is one instant, while the standup's
    // end keeps its wall-clock 09:30.
    EXPECT_EQ(loaded.AlarmAt(0)->GetRang().ToIso(), "2024-05-14T03:00:02");
    EXPECT_EQ(loaded.AlarmAt(1)->GetRepeatEnd().last.ToIso(), "2024-07-15T09:30:00");
}

}  // namespace
