#include "platform/instance/singleinstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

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

}  // namespace
