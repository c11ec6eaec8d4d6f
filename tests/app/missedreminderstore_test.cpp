// The missed reminders waiting for an answer, kept per document across a
// restart: what is saved comes back the same, each document keeps its own,
// and a damaged, truncated or oversized file is reported and never trusted.
#include "app/missedreminderstore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Sets time equal to due. notAnswered selects the NotAnswered kind, otherwise the kind is Missed.
// daily and timer are left as MissedReminder sets them.
MissedReminder Reminder(const std::string& text, const DateTime& due, bool notAnswered,
                        size_t index = 0) {
    MissedReminder m;
    m.index = index;
    m.due = due;
    m.text = text;
    m.time = due;
    m.kind = notAnswered ? MissedReminder::Kind::NotAnswered : MissedReminder::Kind::Missed;
    return m;
}

// Everything a list shows and finds its reminder by.
std::vector<std::string> Described(const std::vector<MissedReminder>& list) {
    std::vector<std::string> out;
    for (const MissedReminder& m : list) {
        char bits[40];
        // %a prints the OLE time as hexadecimal floating point, so two times compare equal only
        // when every bit of the double matches, not just to the second.
        std::snprintf(bits, sizeof bits, "%a", m.time.ole());
        out.push_back(std::to_string(m.index) + " " + m.due.ToIso() + " " + m.text + " " + bits +
                      " " + std::to_string(m.time.status()) + (m.daily ? " daily" : "") +
                      (m.timer ? " timer" : "") +
                      (m.kind == MissedReminder::Kind::NotAnswered ? " not answered" : ""));
    }
    return out;
}

class MissedReminderStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // folder is built from dir and store from folder, so these three members must keep this order
    // of declaration.
    const QString folder = dir.filePath("config/DocumentMissed");  // made when first written
    MissedReminderStore store{folder};
};

TEST_F(MissedReminderStoreTest, WhatIsKeptComesBackTheSameForEachDocument) {
    MissedReminder daily = Reminder("Зарядка", DateTime(2024, 5, 15, 7, 0, 0), true, 4);
    // time is set apart from due, so the round trip must keep both.
    daily.time = DateTime(2020, 1, 1, 7, 0, 0);
    daily.daily = true;
    // The quote and the newline in the text check that both survive being written and read back.
    MissedReminder timer = Reminder("tea \"strong\"\n", DateTime(2024, 5, 15, 9, 30, 17), false, 1);
    timer.timer = true;
    timer.time = DateTime(45427.39603009259);  // a time no whole second gives
    const std::vector<MissedReminder> home = {daily, timer};
    const std::vector<MissedReminder> work = {
        Reminder("Standup", DateTime(2024, 5, 16, 9, 0, 0), true)};
    QString error;
    ASSERT_TRUE(store.Save("/home/me/home.alr", home, &error)) << error.toStdString();
    ASSERT_TRUE(store.Save("/home/me/work.alr", work, &error)) << error.toStdString();

    const MissedReminderStore reread(folder);
    EXPECT_EQ(Described(reread.Load("/home/me/home.alr", &error)), Described(home));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(Described(reread.Load("/home/me/work.alr")), Described(work));
    // A document with nothing kept gives an empty list and leaves the error empty.
    EXPECT_TRUE(reread.Load("/home/me/other.alr", &error).empty());
    EXPECT_TRUE(error.isEmpty()) << "nothing kept is no error";
    // Found again by what the reminder holds.
    EXPECT_TRUE(reread.Load("/home/me/home.alr")[1].time.SameAs(timer.time));

    // Answered all: the file goes. An unnamed document keeps nothing.
    ASSERT_TRUE(store.Save("/home/me/home.alr", {}));
    EXPECT_FALSE(QFile::exists(store.FileOf("/home/me/home.alr")));
    // Saving under an empty name succeeds but writes nothing, so only work.alr's file stays in the
    // folder.
    EXPECT_TRUE(store.Save("", work));
    EXPECT_TRUE(store.Load("").empty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST_F(MissedReminderStoreTest, OnlyTheNewestAreKeptBeyondTheLimit) {
    std::vector<MissedReminder> many;
    // Five more than the limit: the five oldest, r0 to r4, are dropped, so the first one kept is
    // r5.
    for (size_t i = 0; i < MissedReminderStore::kMaxReminders + 5; ++i) {
        many.push_back(Reminder("r" + std::to_string(i), DateTime(2024, 5, 15, 10, 0, 0), true));
    }
    ASSERT_TRUE(store.Save("/d.alr", many));
    const std::vector<MissedReminder> kept = store.Load("/d.alr");
    ASSERT_EQ(kept.size(), MissedReminderStore::kMaxReminders);
    EXPECT_EQ(kept.front().text, "r5");
    EXPECT_EQ(kept.back().text, many.back().text);
}

TEST_F(MissedReminderStoreTest, ADamagedFileIsReportedAndNeverTrusted) {
    ASSERT_TRUE(store.Save("/d.alr", {Reminder("Pills", DateTime(2024, 5, 15, 8, 0, 0), true),
                                      Reminder("Tea", DateTime(2024, 5, 15, 9, 0, 0), false)}));
    const QString file = store.FileOf("/d.alr");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    // Truncate makes each case replace the whole file rather than overlay the old bytes.
    auto write = [&](const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    };

    // Entries are counted from 1. Only Tea is of kind missed, so breaking its kind leaves Pills
    // and names entry 2. Both reminders have index 0, so replace changes both and the message
    // names entries 1 and 2.
    struct Case {
        const char* what;
        QByteArray bytes;
        std::vector<std::string> texts;  // what still comes back
        const char* error;               // a part of the message
    } const cases[] = {
        {"not JSON", "{\"format\": 1, \"reminders\": [", {}, "not a list of missed reminders"},
        {"another format", "{\"format\": 2, \"reminders\": []}", {}, "not a list"},
        {"no list", "{\"format\": 1}", {}, "not a list"},
        {"one damaged entry",
         QByteArray(good).replace("\"kind\": \"missed\"", "\"kind\": \"lost\""),
         {"Pills"},
         "entry 2 is not a missed reminder"},
        {"an index that is no index",
         QByteArray(good).replace("\"index\": 0", "\"index\": -3"),
         {},
         "entries 1, 2 are not missed reminders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.bytes);
        QString error;
        std::vector<std::string> texts;
        for (const MissedReminder& m : store.Load("/d.alr", &error)) {
            texts.push_back(m.text);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
    }

    // Every prefix of a good file fails cleanly or gives what it holds.
    for (qsizetype n = 0; n < good.trimmed().size(); ++n) {
        write(good.left(n));
        QString error;
        EXPECT_LE(store.Load("/d.alr", &error).size(), 2u);
        EXPECT_FALSE(error.isEmpty()) << n;
    }

    // Too large to be one: not read at all.
    write(good);
    // The file is grown one byte past kMaxFileBytes; Load must refuse it by its size alone,
    // returning nothing and an error that says "larger".
    ASSERT_TRUE(QFile(file).resize(MissedReminderStore::kMaxFileBytes + 1));
    QString error;
    EXPECT_TRUE(store.Load("/d.alr", &error).empty());
    EXPECT_TRUE(error.contains("larger")) << error.toStdString();
}

TEST_F(MissedReminderStoreTest, AFolderThatCannotBeMadeIsReported) {
    // A plain file named config stops config/DocumentMissed from being made, and the error must
    // name that folder.
    QFile blocker(dir.filePath("config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder would go
    blocker.close();
    QString error;
    EXPECT_FALSE(
        store.Save("/d.alr", {Reminder("Tea", DateTime(2024, 5, 15, 9, 0, 0), true)}, &error));
    EXPECT_TRUE(error.contains(folder)) << error.toStdString();
}

}  // namespace
