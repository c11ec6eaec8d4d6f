// The last moment seen per document, one small file each: any path makes a
// name, moments survive a reread as UTC, are written over in place, earlier
// versions' settings are still read, and the file's time stands in.
#include "app/lastseenstore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>
#include <utime.h>

namespace {

std::unique_ptr<QSettings> Settings(const QString& file) {
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QByteArray Contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

ino_t InodeOf(const QString& file) {
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
}

void WriteFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(LastSeenStoreTest, AnyPathKeepsItsOwnMomentAcrossAReread) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("config/DocumentLastSeen");  // made when first written
    const QString paths[] = {
        "/home/user/reminders.alr",
        "/home/user/Reminders.alr",
        "/tmp/a b/[section]/key=value;#.alr",
        "/home/юзер/напоминания.alr",
        "C:\\Users\\me\\old.alr",
    };
    {
        LastSeenStore store(folder);
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(store.Store(paths[i], DateTime(2024, 5, 15, 10, i, 0)));
        }
    }
    LastSeenStore reread(folder);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        EXPECT_EQ(reread.LastSeen(paths[i]).ToIso(), DateTime(2024, 5, 15, 10, i, 0).ToIso());
        EXPECT_EQ(LastSeenStore::KeyOf(paths[i]).size(), 40);
        EXPECT_EQ(QFileInfo(reread.FileOf(paths[i])).dir().absolutePath(), folder);
    }
    // Stored as UTC (Berlin keeps summer time in May).
    EXPECT_EQ(Contents(reread.FileOf(paths[0])), "2024-05-15T08:00:00Z\n");
}

TEST(LastSeenStoreTest, AMomentIsWrittenOverTheOldOneInPlace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LastSeenStore store(dir.path());
    const QString document = "/home/user/reminders.alr";
    const QString file = store.FileOf(document);
    ASSERT_TRUE(store.Store(document, DateTime(2024, 5, 15, 10, 0, 0)));
    const ino_t inode = InodeOf(file);
    ASSERT_TRUE(
        store.Store(document, DateTime(2024, 5, 15, 10, 1, 0), LastSeenStore::Durability::OnDisk));
    EXPECT_EQ(InodeOf(file), inode);  // the same file, not a new one renamed over
    EXPECT_EQ(Contents(file), "2024-05-15T08:01:00Z\n");
    // Whatever longer stood there before leaves nothing behind.
    WriteFile(file, "2024-05-15T06:00:00Z and some more that was there\n");
    ASSERT_TRUE(store.Store(document, DateTime(2024, 5, 15, 10, 2, 0)));
    EXPECT_EQ(Contents(file), "2024-05-15T08:02:00Z\n");
}

// Cases: what the document's file holds, what the earlier settings hold, and
// the moment read (the document was last modified at 18:30 the day before).
TEST(LastSeenStoreTest, TheFileThenTheEarlierSettingsThenTheDocumentsTime) {
    struct Case {
        const char* file;
        const char* earlier;
        const char* expected;
    };
    const Case cases[] = {
        {"2024-05-15T06:00:00Z\n", "2024-05-15T05:00:00Z", "2024-05-15T08:00:00"},
        {nullptr, "2024-05-15T05:00:00Z", "2024-05-15T07:00:00"},
        {"", "2024-05-15T05:00:00Z", "2024-05-15T07:00:00"},
        {"yesterday", nullptr, "2024-05-14T18:30:00"},
        {nullptr, "yesterday", "2024-05-14T18:30:00"},
        {nullptr, nullptr, "2024-05-14T18:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "-") + " / " + (c.earlier ? c.earlier : "-"));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString document = dir.filePath("doc.alr");
        WriteFile(document, "");
        const DateTime modified(2024, 5, 14, 18, 30, 0);
        const utimbuf times{modified.ToTimeT(), modified.ToTimeT()};
        ASSERT_EQ(::utime(document.toLocal8Bit().constData(), &times), 0);
        const QString settingsFile = dir.filePath("Zorvane.conf");
        if (c.earlier != nullptr) {
            QSettings(settingsFile, QSettings::IniFormat)
                .setValue(QString("DocumentLastSeen/") + LastSeenStore::KeyOf(document), c.earlier);
        }
        LastSeenStore store(dir.path(), Settings(settingsFile));
        if (c.file != nullptr) {
            WriteFile(store.FileOf(document), c.file);
        }
        EXPECT_EQ(store.LastSeen(document).ToIso(), c.expected);
    }
}

TEST(LastSeenStoreTest, NothingToStoreOrReadAndNoPlaceToWriteSaySo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LastSeenStore store(dir.path());
    EXPECT_FALSE(store.LastSeen(dir.filePath("gone.alr")).IsValid());  // no file either
    EXPECT_FALSE(store.Store(QString(), DateTime(2024, 5, 15, 10, 0, 0)));
    EXPECT_FALSE(store.LastSeen(QString()).IsValid());
    // A file where the folder should be.
    WriteFile(dir.filePath("taken"), "");
    LastSeenStore blocked(dir.filePath("taken"));
    EXPECT_FALSE(blocked.Store("/home/user/reminders.alr", DateTime(2024, 5, 15, 10, 0, 0)));
}

}  // namespace
