// A disk that fills up, and one that is read-only: the messages give the
// system's reason ("No space left on device"), a file is written whole or not
// at all, and what was there before stays. Each case runs the probe on a
// small file system of its own, mounted in a private mount namespace.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

#include "testprocesses.h"

namespace {

// Small enough to fill at once; a few pages are kept for folders and names.
constexpr char kSize[] = "64k";

struct ProbeRun {
    bool ran = false;
    std::string why;  // what kept the small file system from being made
    int exitCode = -1;
    QStringList lines;

    // The text of the first line starting with `what `.
    QString Line(const QString& what) const {
        for (const QString& line : lines) {
            if (line.startsWith(what + u' ')) {
                return line.mid(what.size() + 1);
            }
        }
        return QStringLiteral("(no %1 line)").arg(what);
    }
};

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        m_mount = m_dir.filePath(QStringLiteral("small"));
        ASSERT_TRUE(QDir().mkpath(m_mount));
    }

    // Runs the probe with `args` where m_mount is a small file system of its
    // own, after the shell lines `prepare` ran there ("$1" is the mount
    // point). As root a mount namespace is enough; otherwise a user
    // namespace may allow one.
    ProbeRun RunOnSmallDisk(const QString& prepare, const QStringList& args) {
        const QString script = QStringLiteral(
                                   "mount -t tmpfs -o size=%1 zrvsmall \"$1\" || exit 97\n"
                                   "echo mounted\n"
                                   "%2\n"
                                   "shift\n"
                                   "exec \"$@\"\n")
                                   .arg(QLatin1String(kSize), prepare);
        const QStringList ways[] = {
            {"--mount", "--propagation", "private"},
            {"--user", "--map-root-user", "--mount", "--propagation", "private"},
        };
        ProbeRun run;
        for (const QStringList& way : ways) {
            QProcess probe;
            probe.start(QStringLiteral("unshare"),
                        way +
                            QStringList{"sh", "-c", script, "sh", m_mount,
                                        QStringLiteral(ZRV_FULLDISK_PROBE)} +
                            args);
            if (!probe.waitForFinished(kTestWaitMs)) {
                StopProcess(&probe);
                run.why += "unshare " + way.join(u' ').toStdString() + " did not end; ";
                continue;
            }
            const QString out = QString::fromUtf8(probe.readAllStandardOutput());
            if (!out.startsWith(QStringLiteral("mounted\n"))) {
                run.why += "unshare " + way.join(u' ').toStdString() + ": " +
                           probe.readAllStandardError().trimmed().toStdString() + "; ";
                continue;
            }
            run.ran = true;
            run.exitCode = probe.exitCode();
            run.lines = out.mid(8).split(u'\n', Qt::SkipEmptyParts);
            return run;
        }
        return run;
    }

    static void Write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    QString m_mount;
};

#define SKIP_WITHOUT_SMALL_DISK(run)                                                   \
    if (!(run).ran) {                                                                  \
        GTEST_SKIP() << "no small file system of the test's own can be mounted here: " \
                     << (run).why;                                                     \
    }

TEST_F(FullDiskTest, AHomeThatFillsUpAtFirstStartSaysNoSpaceAndKeepsNoPartOfAFile) {
    const QString shipped = m_dir.filePath(QStringLiteral("shipped"));
    // More than the small disk holds: the bitmaps do not all fit.
    Write(shipped + "/Skins/Big1.bmp", QByteArray(40000, 'a'));
    Write(shipped + "/Skins/Big2.bmp", QByteArray(40000, 'b'));
    Write(shipped + "/Skins/Big3.bmp", QByteArray(40000, 'c'));
    Write(shipped + "/Notifiers/Sky.xml", "<notifier/>");
    Write(shipped + "/skin.xml", "<skin/>");

    const ProbeRun run =
        RunOnSmallDisk({}, {"install", m_mount + QStringLiteral("/zorvane"), shipped});
    SKIP_WITHOUT_SMALL_DISK(run);
    EXPECT_EQ(run.exitCode, 1) << run.lines.join(u'\n').toStdString();
    EXPECT_EQ(run.Line("result"), "0");
    const QString error = run.Line("error");
    EXPECT_TRUE(error.startsWith("Cannot copy " + shipped + "/Skins/")) << error.toStdString();
    EXPECT_TRUE(error.endsWith(": No space left on device")) << error.toStdString();
    // Every file there is a whole one; something did fit.
    EXPECT_FALSE(run.lines.join(u'\n').contains(QStringLiteral("partial ")))
        << run.lines.join(u'\n').toStdString();
    // The default skin, needed to start, goes first and fits.
    EXPECT_TRUE(run.lines.contains(QStringLiteral("whole skin.xml")))
        << run.lines.join(u'\n').toStdString();
}

TEST_F(FullDiskTest, ASaveOnAFullDiskSaysNoSpaceAndKeepsTheOldFile) {
    ProbeRun run = RunOnSmallDisk(QStringLiteral("printf 'old text' > \"$1/doc.alr\""),
                                  {"write", m_mount + QStringLiteral("/doc.alr")});
    SKIP_WITHOUT_SMALL_DISK(run);
    EXPECT_EQ(run.Line("result"), "0");
    EXPECT_EQ(run.Line("error"), "No space left on device");
    EXPECT_EQ(run.Line("kept"), "1");
    EXPECT_EQ(run.Line("entries"), "doc.alr");

    run = RunOnSmallDisk({}, {"create", m_mount + QStringLiteral("/new.bmp")});
    SKIP_WITHOUT_SMALL_DISK(run);
    EXPECT_EQ(run.Line("result"), "0");
    EXPECT_EQ(run.Line("error"), "No space left on device");
    EXPECT_EQ(run.lines.value(2), "entries ");  // nothing, not even a part
}

TEST_F(FullDiskTest, SettingsThatCannotBeWrittenAreToldWithTheSystemsReason) {
    struct Case {
        const char* what;
        const char* prepare;
        const char* reason;
    };
    const Case cases[] = {
        {"a disk full at the first start", "head -c 1048576 /dev/zero > \"$1/filler\" 2>/dev/null",
         "No space left on device"},
        {"a read-only file system",
         "printf '[AppSettings]\\nLanguage=1\\n' > \"$1/Zorvane.conf\" && "
         "mount -o remount,ro \"$1\"",
         "Read-only file system"},
    };
    const QString file = m_mount + QStringLiteral("/Zorvane.conf");
    const QString told = QStringLiteral(
                             "The settings cannot be saved in %1: %2. Changes to the settings "
                             "will be lost when the program ends.")
                             .arg(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProbeRun run = RunOnSmallDisk(QString::fromUtf8(c.prepare), {"settings", file});
        SKIP_WITHOUT_SMALL_DISK(run);
        // Told at the start, before anything is saved, and after a save.
        EXPECT_EQ(run.Line("load"), told.arg(QLatin1String(c.reason)));
        EXPECT_EQ(run.Line("saved"), "0");
        EXPECT_EQ(run.Line("save"), told.arg(QLatin1String(c.reason)));
    }
}

}  // namespace
