#include "platform/instance/singleinstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "testprocesses.h"

namespace {

// Every copy sees its own fresh runtime folder, so the tests never meet a
// copy of the program that the user runs, nor each other.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(QFile::setPermissions(m_runtime.path(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void StartProbe(QProcess* probe, int activations, int timeoutMs = kTestWaitMs) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        probe->setProcessEnvironment(env);
        probe->setProcessChannelMode(QProcess::SeparateChannels);
        probe->start(QStringLiteral(ZRV_INSTANCE_PROBE),
                     {QString::number(activations), QString::number(timeoutMs)});
        ASSERT_TRUE(probe->waitForStarted(kTestWaitMs));
    }

    static QByteArray Line(QProcess* probe) {
        QByteArray line;
        return ReadProcessLine(*probe, &line) ? line : QByteArray("(no line)");
    }

    // Starts a later copy and expects it to say "second" and end at once.
    void ExpectSecondCopy() {
        QProcess second;
        QElapsedTimer clock;
        clock.start();
        StartProbe(&second, 1);
        EXPECT_EQ(Line(&second), "second");
        ASSERT_TRUE(second.waitForFinished(kTestWaitMs));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_EQ(second.readAllStandardError(), QByteArray());
    }

    QString BasePath() const {
        return m_runtime.path() + QStringLiteral("/Quorvell Alarm-") + QString::number(getuid());
    }

    QTemporaryDir m_runtime;
};

TEST_F(SingleInstanceTest, SecondCopyBringsFirstToFrontAndEnds) {
    QProcess first;
    StartProbe(&first, 2);
    ASSERT_EQ(Line(&first), "first");
    EXPECT_TRUE(QFile::exists(BasePath() + QStringLiteral(".lock")));
    EXPECT_TRUE(QFile::exists(BasePath()));

    ExpectSecondCopy();
    EXPECT_EQ(Line(&first), "activate");
    ExpectSecondCopy();
    EXPECT_EQ(Line(&first), "activate");

    ASSERT_TRUE(first.waitForFinished(kTestWaitMs));
    EXPECT_EQ(first.exitCode(), 0);
    // A copy that ends normally leaves neither the lock nor the socket.
    EXPECT_FALSE(QFile::exists(BasePath() + QStringLiteral(".lock")));
    EXPECT_FALSE(QFile::exists(BasePath()));
    StopProcess(&first);
}

TEST_F(SingleInstanceTest, KilledFirstCopyDoesNotBlockTheNextStart) {
    QProcess killed;
    StartProbe(&killed, 1);
    ASSERT_EQ(Line(&killed), "first");
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(kTestWaitMs));
    // What the killed copy left behind.
    ASSERT_TRUE(QFile::exists(BasePath() + QStringLiteral(".lock")));
    ASSERT_TRUE(QFile::exists(BasePath()));

    QProcess next;
    StartProbe(&next, 1);
    ASSERT_EQ(Line(&next), "first");
    // The new copy listens on a fresh socket of its own.
    ExpectSecondCopy();
    EXPECT_EQ(Line(&next), "activate");
    ASSERT_TRUE(next.waitForFinished(kTestWaitMs));
    EXPECT_EQ(next.exitCode(), 0);
    StopProcess(&next);
}

TEST_F(SingleInstanceTest, LockHeldByCopyThatDoesNotAnswerStillEndsTheLaterCopy) {
    // A live process holds the lock but never listens (a copy hung on its
    // way up): the later copy gives up after a bounded wait and still ends.
    QLockFile held(BasePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(0));

    QProcess later;
    QElapsedTimer clock;
    clock.start();
    StartProbe(&later, 1);
    EXPECT_EQ(Line(&later), "second");
    ASSERT_TRUE(later.waitForFinished(kTestWaitMs));
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_TRUE(later.readAllStandardError().contains("did not answer"));
    StopProcess(&later);
}

TEST_F(SingleInstanceTest, OnlyTheActivateMessageBringsToFront) {
    SingleInstance instance(m_runtime.path());
    ASSERT_TRUE(instance.TryBecomeFirst());
    EXPECT_TRUE(instance.LastError().isEmpty());
    int requests = 0;
    QObject::connect(&instance, &SingleInstance::activateRequested, [&] { ++requests; });

    struct Case {
        QByteArray sent;
        int requests;
    };
    const Case cases[] = {
        {"hello\n", 0},     {"activate", 0},  // no end of line: not a whole message
        {"activatex\n", 0}, {"activate\n", 1}, {"activate\nactivate\n", 2},
    };
    for (const Case& c : cases) {
        requests = 0;
        QLocalSocket client;
        client.connectToServer(instance.ServerPath());
        ASSERT_TRUE(client.waitForConnected(kTestWaitMs)) << c.sent.constData();
        client.write(c.sent);
        ASSERT_TRUE(client.waitForBytesWritten(kTestWaitMs));
        // Wait for what is expected, then a little longer to catch any extra.
        const QDeadlineTimer deadline(kTestWaitMs);
        while (requests < c.requests && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        const QDeadlineTimer settle(300);
        while (!settle.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_EQ(requests, c.requests) << c.sent.constData();
        client.abort();
    }
}

TEST_F(SingleInstanceTest, SecondObjectInTheSameFolderIsNotFirst) {
    SingleInstance first(m_runtime.path());
    ASSERT_TRUE(first.TryBecomeFirst());
    SingleInstance second(m_runtime.path());
    EXPECT_FALSE(second.TryBecomeFirst());
    EXPECT_TRUE(second.LastError().isEmpty()) << qPrintable(second.LastError());
    EXPECT_EQ(first.LockPath(), second.LockPath());
}

// A user id that is neither this process's nor root's: "nobody".
constexpr uid_t kOtherUser = 65534;

// Copies started without a runtime folder of the session, so that the lock
// and the socket go under the temporary folder: here a fresh one of the
// test's, where someone planted folders and a held lock before the start.
class PlantedFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_temp.isValid());
    }

    QString Temp(const QString& name) const { return m_temp.path() + u'/' + name; }
    // Where the copies look first: as other programs of the session do.
    QString Usual() const {
        const passwd* user = getpwuid(geteuid());
        return Temp(QStringLiteral("runtime-") + (user != nullptr
                                                      ? QString::fromLocal8Bit(user->pw_name)
                                                      : QString::number(geteuid())));
    }
    QString Fallback(int n = 1) const {
        const QString base = Temp(QStringLiteral("zorvane-") + QString::number(geteuid()));
        return n == 1 ? base : base + u'-' + QString::number(n);
    }
    static QString LockName() {
        return QStringLiteral("Quorvell Alarm-") + QString::number(getuid()) +
               QStringLiteral(".lock");
    }

    // A folder with a lock in it held by a live process (this one), as a
    // running copy holds it.
    void PlantHeldLock(const QString& folder, mode_t mode) {
        ASSERT_TRUE(QDir().mkpath(folder));
        auto lock = std::make_unique<QLockFile>(folder + u'/' + LockName());
        ASSERT_TRUE(lock->tryLock(0));
        m_planted.push_back(std::move(lock));
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), mode), 0);
    }
    // Gives `path` to another user; false where this process may not.
    static bool GiveAway(const QString& path) {
        return lchown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0;
    }

    void StartProbe(QProcess* probe, const QString& runtime = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (!runtime.isEmpty()) {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        }
        env.insert(QStringLiteral("TMPDIR"), m_temp.path());
        probe->setProcessEnvironment(env);
        probe->start(QStringLiteral(ZRV_INSTANCE_PROBE),
                     {QStringLiteral("1"), QString::number(kTestWaitMs)});
        ASSERT_TRUE(probe->waitForStarted(kTestWaitMs));
    }

    // A first and a second copy meet in `expected`, and each says once, as
    // its first words, why the usual folder was passed over.
    void ExpectCopiesMeetIn(const QString& expected, const QString& reason,
                            const QString& runtime = QString()) {
        const QString usual = runtime.isEmpty() ? Usual() : runtime;
        const QByteArray notice =
            QStringLiteral(
                "zorvane: the folder %1 is not this user's alone (%2); the running "
                "copy is looked for in %3 instead\n")
                .arg(usual, reason, expected)
                .toUtf8();
        QProcess first;
        StartProbe(&first, runtime);
        QByteArray line;
        ASSERT_TRUE(ReadProcessLine(first, &line)) << first.readAllStandardError().toStdString();
        ASSERT_EQ(line, "first") << first.readAllStandardError().toStdString();
        EXPECT_TRUE(QFile::exists(expected + u'/' + LockName()));

        QProcess second;
        StartProbe(&second, runtime);
        ASSERT_TRUE(ReadProcessLine(second, &line));
        EXPECT_EQ(line, "second");
        ASSERT_TRUE(second.waitForFinished(kTestWaitMs));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(second.readAllStandardError(), notice);

        ASSERT_TRUE(ReadProcessLine(first, &line));
        EXPECT_EQ(line, "activate");
        ASSERT_TRUE(first.waitForFinished(kTestWaitMs));
        EXPECT_EQ(first.exitCode(), 0);
        EXPECT_EQ(first.readAllStandardError(), notice);

        // The place the copies made is this user's alone.
        struct stat info {};
        ASSERT_EQ(lstat(QFile::encodeName(expected).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, geteuid());
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        StopProcess(&first);
        StopProcess(&second);
    }

    // The planted lock is still there, untouched.
    void ExpectPlantedLockKept(const QString& folder) {
        qint64 pid = 0;
        QString host;
        QString application;
        QLockFile planted(folder + u'/' + LockName());
        EXPECT_TRUE(planted.getLockInfo(&pid, &host, &application)) << folder.toStdString();
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
    }

    QTemporaryDir m_temp;
    std::vector<std::unique_ptr<QLockFile>> m_planted;
};

TEST_F(PlantedFolderTest, AFolderAndLockOfAnotherUserDoNotStopTheStart) {
    ASSERT_NO_FATAL_FAILURE(PlantHeldLock(Usual(), 0700));
    // Where a copy looked when the usual folder could not be had.
    ASSERT_NO_FATAL_FAILURE(PlantHeldLock(m_temp.path(), 01777));
    if (!GiveAway(Usual() + u'/' + LockName())) {
        GTEST_SKIP() << "only root can give a file to another user here (" << strerror(errno)
                     << "); folders of this user's that others may use are tested without it";
    }
    ASSERT_TRUE(GiveAway(Usual()));
    ASSERT_TRUE(GiveAway(Temp(LockName())));

    ExpectCopiesMeetIn(Fallback(), QStringLiteral("it belongs to user 65534"));
    ExpectPlantedLockKept(Usual());
    ExpectPlantedLockKept(m_temp.path());

    // The next place taken too: the copies go on down the same list.
    ASSERT_TRUE(QDir().rmdir(Fallback()));
    ASSERT_NO_FATAL_FAILURE(PlantHeldLock(Fallback(), 0700));
    ASSERT_TRUE(GiveAway(Fallback()));
    ExpectCopiesMeetIn(Fallback(2), QStringLiteral("it belongs to user 65534"));
    ExpectPlantedLockKept(Fallback());

    // A lock of another user in a folder that is this user's alone now.
    ASSERT_TRUE(QDir().rmdir(Fallback(2)));
    ASSERT_TRUE(QDir().mkdir(Fallback(2)));
    ASSERT_EQ(chmod(QFile::encodeName(Fallback(2)).constData(), 0700), 0);
    QFile stray(Fallback(2) + u'/' + LockName());
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    ASSERT_TRUE(GiveAway(stray.fileName()));
    ExpectCopiesMeetIn(Fallback(3), QStringLiteral("it belongs to user 65534"));
}

TEST_F(PlantedFolderTest, AFolderOfThisUserThatOthersMayUseIsPassedOver) {
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* reason;
    };
    const Case cases[] = {
        {"open to all", [this] { PlantHeldLock(Usual(), 0777); },
         "other users may use it (mode 0777)"},
        {"open to the group", [this] { PlantHeldLock(Usual(), 0750); },
         "other users may use it (mode 0750)"},
        {"a link to a folder of this user's",
         [this] {
             PlantHeldLock(Temp(QStringLiteral("elsewhere")), 0700);
             ASSERT_TRUE(QFile::link(Temp(QStringLiteral("elsewhere")), Usual()));
         },
         "it is a link"},
        {"a file", [this] { ASSERT_TRUE(QFile(Usual()).open(QIODevice::WriteOnly)); },
         "it is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_planted.clear();
        QDir(Usual()).removeRecursively();
        QFile::remove(Usual());
        QDir(Fallback()).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(c.plant());
        ExpectCopiesMeetIn(Fallback(), QString::fromUtf8(c.reason));
    }
}

TEST_F(PlantedFolderTest, ASessionRuntimeFolderOthersMayUseIsPassedOver) {
    const QString runtime = Temp(QStringLiteral("session"));
    ASSERT_NO_FATAL_FAILURE(PlantHeldLock(runtime, 0755));
    ExpectCopiesMeetIn(Fallback(), QStringLiteral("other users may use it (mode 0755)"), runtime);
    ExpectPlantedLockKept(runtime);

    // A folder that is this user's alone is used as it is, without a word.
    m_planted.clear();
    ASSERT_EQ(chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    SingleInstance instance(runtime);
    EXPECT_TRUE(instance.Notice().isEmpty()) << instance.Notice().toStdString();
    EXPECT_EQ(instance.LockPath(), runtime + u'/' + LockName());
}

}  // namespace
