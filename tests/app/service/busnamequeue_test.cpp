// Another program holds the service's name before the program: the program
// waits for the name and takes it when freed, and requests from the command
// line go only to the running copy, never to the other program.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include "app/service/zorvaneservice.h"
#include "busconnection.h"
#include "fakebackend.h"
#include "platform/instance/singleinstance.h"
#include "privatebus.h"
#include "testprocesses.h"

namespace {

const QString kName = QStringLiteral("org.zorvane.Zorvane");
const QString kPath = QStringLiteral("/org/zorvane/Zorvane");
const QString kInterface = QStringLiteral("org.zorvane.Zorvane1");

}  // namespace

// Every signal of the interface, whoever sends it.
class AnySenderListener : public QObject {
    Q_OBJECT

public:
    QList<QDBusMessage> received;

public slots:
    void OnSignal(const QDBusMessage& message) { received << message; }
};

namespace {

struct RequestRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class BusNameQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_lockFolder.isValid());
        ASSERT_TRUE(m_bus.Start(m_dir.path()));
        ASSERT_TRUE(m_client.Open(m_bus.Address()));
    }
    void TearDown() override { StopProcess(&m_squatter); }

    void StartSquatter() {
        ASSERT_TRUE(StartStandIn(&m_squatter, QStringLiteral(ZRV_NAME_SQUATTER), m_bus.Address()));
        ASSERT_TRUE(m_client.NameHasOwner(kName));
    }
    // The squatter ends as a program does on a signal; its name is freed.
    void EndSquatter() {
        m_squatter.terminate();
        ASSERT_TRUE(m_squatter.waitForFinished(kTestWaitMs));
    }
    // What the squatter was asked, up to and with a marker call made now.
    QList<QByteArray> SquatterCalls() {
        QDBusMessage marker =
            QDBusMessage::createMethodCall(kName, kPath, kInterface, QStringLiteral("Marker"));
        m_client.Get().call(marker, QDBus::BlockWithGui, kTestWaitMs);
        QList<QByteArray> calls;
        QByteArray line;
        while (ReadProcessLine(m_squatter, &line) && line != "Marker") {
            calls << line;
        }
        return calls;
    }

    // The service, registered, and what it said on stderr.
    std::string RegisterService() {
        testing::internal::CaptureStderr();
        QString error;
        const bool registered = m_service.Register(m_bus.Connection(), &error);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(registered) << error.toStdString();
        return said;
    }

    QDBusMessage CallName(const QString& method) {
        return m_client.Get().call(QDBusMessage::createMethodCall(kName, kPath, kInterface, method),
                                   QDBus::BlockWithGui, kTestWaitMs);
    }

    // `zorvane ARGS` as far as handing over goes, in a process of its own,
    // while this one serves its calls.
    RequestRun Request(const QStringList& args) {
        QProcess probe;
        probe.start(QStringLiteral(ZRV_REQUEST_PROBE),
                    QStringList{m_bus.Address(), m_lockFolder.path()} + args);
        RequestRun run;
        if (!probe.waitForStarted(kTestWaitMs) ||
            !RunUntil([&] { return probe.state() == QProcess::NotRunning; })) {
            StopProcess(&probe);
            return run;
        }
        run.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
        run.out = probe.readAllStandardOutput();
        run.err = probe.readAllStandardError();
        return run;
    }

    QString SquatterDescribed() const {
        return ZorvaneService::DescribeProcess(m_squatter.processId());
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_lockFolder;
    PrivateBus m_bus;
    BusConnection m_client;
    FakeBackend m_backend;
    ZorvaneService m_service{m_backend};
    QProcess m_squatter;
};

TEST_F(BusNameQueueTest, TheServiceWaitsForTheNameAndTakesItWhenFreed) {
    ASSERT_NO_FATAL_FAILURE(StartSquatter());
    QStringList queued;
    int acquired = 0;
    QObject::connect(&m_service, &ZorvaneService::nameQueued,
                     [&](const QString& holder) { queued << holder; });
    QObject::connect(&m_service, &ZorvaneService::nameAcquired, [&] { ++acquired; });
    AnySenderListener listener;
    ASSERT_TRUE(m_client.Get().connect(QString(), kPath, kInterface, QStringLiteral("AlarmStarted"),
                                       &listener, SLOT(OnSignal(QDBusMessage))));

    const std::string said = RegisterService();
    EXPECT_TRUE(m_service.IsRegistered());
    EXPECT_FALSE(m_service.OwnsName());
    EXPECT_EQ(queued, QStringList{SquatterDescribed()});
    EXPECT_TRUE(SquatterDescribed().contains(QStringLiteral("zrv_name_squatter")))
        << SquatterDescribed().toStdString();
    EXPECT_EQ(said, "zorvane: org.zorvane.Zorvane is held by " + SquatterDescribed().toStdString() +
                        "; scripts and zorvane --action reach this copy as soon as it lets the "
                        "name go\n");

    // Meanwhile calls of the name reach the other program, and the alarm
    // news are kept back rather than sent under a name that is not ours.
    EXPECT_EQ(CallName(QStringLiteral("ToggleClock")).type(), QDBusMessage::ReplyMessage);
    emit m_backend.alarmStarted(QStringLiteral("Early"));
    EXPECT_TRUE(m_backend.calls.isEmpty());
    EXPECT_EQ(SquatterCalls(), QList<QByteArray>{"ToggleClock"});

    testing::internal::CaptureStderr();
    EndSquatter();
    ASSERT_TRUE(RunUntil([&] { return m_service.OwnsName(); }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zorvane: org.zorvane.Zorvane is this copy's now\n");
    EXPECT_EQ(acquired, 1);
    EXPECT_EQ(CallName(QStringLiteral("ToggleClock")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(m_backend.calls, QStringList{"ToggleClock"});
    emit m_backend.alarmStarted(QStringLiteral("Now"));
    ASSERT_TRUE(RunUntil([&] { return !listener.received.isEmpty(); }));
    EXPECT_EQ(listener.received.size(), 1);
    EXPECT_EQ(listener.received.front().arguments(), QVariantList{"Now"});

    // Given up while waiting, the service leaves the queue: nothing is
    // taken when the name is freed later.
    m_service.Unregister();
    EXPECT_FALSE(m_client.NameHasOwner(kName));
    ASSERT_NO_FATAL_FAILURE(StartSquatter());
    RegisterService();
    m_service.Unregister();
    EndSquatter();
    // Had it stayed in the queue, the name would be its own from now on.
    EXPECT_TRUE(RunUntil([&] { return !m_client.NameHasOwner(kName); }));
    EXPECT_FALSE(m_service.OwnsName());
}

TEST_F(BusNameQueueTest, RequestsGoOnlyToTheRunningCopy) {
    SingleInstance running(m_lockFolder.path());
    ASSERT_TRUE(running.TryBecomeFirst());
    ASSERT_NO_FATAL_FAILURE(StartSquatter());
    RegisterService();

    const QString refused =
        QStringLiteral(
            "org.zorvane.Zorvane is held by %1, not by this program (the running copy "
            "is process %2); the request was not handed over")
            .arg(SquatterDescribed())
            .arg(::getpid());
    for (const QStringList& args :
         {QStringList{"--add", "tomorrow 9:00 tea"}, QStringList{"--action", "toggle-clock"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const RequestRun run = Request(args);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_EQ(run.out, "exit 1\nout \nerr " + refused.toUtf8() + "\n");
    }
    // The other program heard nothing of them.
    EXPECT_TRUE(SquatterCalls().isEmpty());
    EXPECT_TRUE(m_backend.calls.isEmpty());

    // Once the name is the running copy's, the same requests reach it.
    EndSquatter();
    ASSERT_TRUE(RunUntil([&] { return m_service.OwnsName(); }));
    RequestRun run = Request({"--add", "tomorrow 9:00 tea"});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_EQ(run.out, "exit 0\nout 2024-05-16T09:00:00\nerr \n");
    run = Request({"--action", "toggle-clock"});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_EQ(m_backend.calls, (QStringList{"AddReminder tomorrow 9:00 tea|", "ToggleClock"}));
}

TEST_F(BusNameQueueTest, WithoutARunningCopyTheHolderOfTheNameGetsNothing) {
    ASSERT_NO_FATAL_FAILURE(StartSquatter());
    const RequestRun run = Request({"--add", "tomorrow 9:00 tea"});
    EXPECT_EQ(run.exitCode, 1);
    // No copy is started either: the request could not be handed to it.
    EXPECT_EQ(run.out, "exit 1\nout \nerr org.zorvane.Zorvane is held by " +
                           SquatterDescribed().toUtf8() +
                           ", not by this program (no copy of the program runs); the request was "
                           "not handed over\n");
    EXPECT_TRUE(SquatterCalls().isEmpty());
}

TEST_F(BusNameQueueTest, AnotherCopyOfThisProgramIsNotWaitedBehind) {
    // A copy of this program on another connection holds the name: this one
    // would serve nothing it could tell apart from it, so it stays out.
    BusConnection other;
    ASSERT_TRUE(other.Open(m_bus.Address()));
    FakeBackend otherBackend;
    ZorvaneService first(otherBackend);
    QString error;
    ASSERT_TRUE(first.Register(other.Get(), &error)) << error.toStdString();
    EXPECT_TRUE(first.OwnsName());
    EXPECT_FALSE(m_service.Register(m_bus.Connection(), &error));
    EXPECT_EQ(error, "org.zorvane.Zorvane belongs to another program on the session bus");
    EXPECT_FALSE(m_service.IsRegistered());
    // Nor did it queue: the name is nobody's once the first lets it go.
    first.Unregister();
    EXPECT_FALSE(m_client.NameHasOwner(kName));
}

}  // namespace

#include "busnamequeue_test.moc"
