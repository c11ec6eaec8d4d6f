// The last moment seen per document, kept in a settings file: any path makes
// a key, moments survive a reread as UTC, and the file's time stands in.
#include "app/lastseenstore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include <utime.h>

namespace {

std::unique_ptr<QSettings> Settings(const QString& file) {
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

TEST(LastSeenStoreTest, AnyPathKeepsItsOwnMomentAcrossAReread) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Zorvane.conf");
    const QString paths[] = {
        "/home/user/reminders.alr",
        "/home/user/Reminders.alr",
        "/tmp/a b/[section]/key=value;#.alr",
        "/home/юзер/напоминания.alr",
        "C:\\Users\\me\\old.alr",
    };
    {
        LastSeenStore store(Settings(file));
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(store.Store(paths[i], DateTime(2024, 5, 15, 10, i, 0)));
        }
    }
    LastSeenStore reread(Settings(file));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        EXPECT_EQ(reread.LastSeen(paths[i]).ToIso(), DateTime(2024, 5, 15, 10, i, 0).ToIso());
        EXPECT_EQ(LastSeenStore::KeyOf(paths[i]).size(), 40);
    }
    // Stored as UTC (Berlin keeps summer time in May).
    QSettings raw(file, QSettings::IniFormat);
    EXPECT_EQ(raw.value(QString("DocumentLastSeen/") + LastSeenStore::KeyOf(paths[0])).toString(),
              "2024-05-15T08:00:00Z");
}

TEST(LastSeenStoreTest, WithNoMomentStoredTheFilesTimeStandsIn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LastSeenStore store(Settings(dir.filePath("Zorvane.conf")));
    const QString document = dir.filePath("doc.alr");
    EXPECT_FALSE(store.LastSeen(document).IsValid());  // no file either
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const DateTime modified(2024, 5, 14, 18, 30, 0);
    const utimbuf times{modified.ToTimeT(), modified.ToTimeT()};
    ASSERT_EQ(::utime(document.toLocal8Bit().constData(), &times), 0);
    EXPECT_EQ(store.LastSeen(document).ToIso(), "2024-05-14T18:30:00");
    // A damaged value counts as none.
    QSettings(dir.filePath("Zorvane.conf"), QSettings::IniFormat)
        .setValue(QString("DocumentLastSeen/") + LastSeenStore::KeyOf(document), "yesterday");
    EXPECT_EQ(LastSeenStore(Settings(dir.filePath("Zorvane.conf"))).LastSeen(document).ToIso(),
              "2024-05-14T18:30:00");
    EXPECT_FALSE(store.Store(QString(), modified));
    EXPECT_FALSE(store.LastSeen(QString()).IsValid());
}

TEST(LastSeenStoreTest, AStoreThatCannotBeWrittenSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder where the settings file should be.
    ASSERT_TRUE(QDir(dir.path()).mkpath("Zorvane.conf"));
    LastSeenStore store(Settings(dir.filePath("Zorvane.conf")));
    EXPECT_FALSE(store.Store("/home/user/reminders.alr", DateTime(2024, 5, 15, 10, 0, 0)));
}

}  // namespace
