// Notifications as the desktop's notification server receives them: the
// server is python3-dbusmock's notification daemon on a private bus; the test
// reads the calls it got and makes it send what a user's click sends.
#include "platform/desktopnotifications.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "testprocesses.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");

bool RunUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(kTestWaitMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// One method call the server received.
struct Call {
    QString method;
    QVariantList args;
};

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        m_address = StartPrivateBus(&m_bus, m_dir.path());
        ASSERT_FALSE(m_address.isEmpty()) << "dbus-daemon does not start";
        static int connections = 0;
        m_name = QStringLiteral("zrv-notify-test-%1").arg(++connections);
        m_conn =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, m_name));
        ASSERT_TRUE(m_conn->isConnected());
    }

    void TearDown() override {
        m_notifications.reset();
        StopProcess(&m_server);
        if (HasFailure()) {
            std::printf("the server said:\n%s\n", m_server.readAllStandardError().constData());
        }
        m_conn.reset();
        QDBusConnection::disconnectFromBus(m_name);
        StopProcess(&m_bus);
    }

    // The notification server, with the capabilities given (its defaults,
    // which include markup, when empty).
    void StartServer(const QString& capabilities = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
        m_server.setProcessEnvironment(env);
        QStringList args{"-m", "dbusmock", "--template", "notification_daemon"};
        if (!capabilities.isEmpty()) {
            args << "-p" << QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities);
        }
        // Debian's own Python, where python3-dbusmock is installed.
        m_server.start("/usr/bin/python3", args);
        ASSERT_TRUE(m_server.waitForStarted(kTestWaitMs)) << "python3 is not installed";
        ASSERT_TRUE(RunUntil([&] {
            return Bus("NameHasOwner", {kService}).toBool() ||
                   m_server.state() == QProcess::NotRunning;
        }));
        ASSERT_TRUE(Bus("NameHasOwner", {kService}).toBool())
            << "python3-dbusmock does not run: " << m_server.readAllStandardError().constData();
    }

    QVariant Bus(const QString& method, const QVariantList& args) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method);
        call.setArguments(args);
        const QDBusMessage reply = m_conn->call(call, QDBus::Block, kTestWaitMs);
        return reply.arguments().value(0);
    }

    QList<Call> Calls() {
        const QDBusMessage reply =
            m_conn->call(QDBusMessage::createMethodCall(kService, kPath, kMock, "GetCalls"),
                         QDBus::Block, kTestWaitMs);
        QList<Call> calls;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return calls;
        }
        const QDBusArgument list = reply.arguments().front().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            Call call;
            quint64 time = 0;
            list.beginStructure();
            list >> time >> call.method;
            list.beginArray();
            while (!list.atEnd()) {
                QDBusVariant arg;
                list >> arg;
                call.args << arg.variant();
            }
            list.endArray();
            list.endStructure();
            calls << call;
        }
        list.endArray();
        return calls;
    }

    QList<Call> CallsOf(const QString& method) {
        QList<Call> found;
        for (const Call& call : Calls()) {
            if (call.method == method) {
                found << call;
            }
        }
        return found;
    }

    // What the server sends when the user presses a button.
    void Press(uint id, const QString& key) {
        QDBusMessage signal = QDBusMessage::createMethodCall(kService, kPath, kMock, "EmitSignal");
        signal << QString(kService) << QStringLiteral("ActionInvoked") << QStringLiteral("us")
               << QVariantList{QVariant::fromValue(id), key};
        const QDBusMessage reply = m_conn->call(signal, QDBus::Block, kTestWaitMs);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    void Make() {
        m_notifications = std::make_unique<DesktopNotifications>(*m_conn);
        QObject::connect(m_notifications.get(), &DesktopNotifications::actionInvoked,
                         [this](const QString& key) { m_pressed << key; });
    }

    void ShowAlarm(const QString& body) {
        m_notifications->Show("Zorvane", "Zorvane reminder", body,
                              {{"turnoff", "Turn off"}, {"postpone5", "Postpone 5 min"}});
    }

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_server;
    QString m_address;
    QString m_name;
    std::unique_ptr<QDBusConnection> m_conn;
    std::unique_ptr<DesktopNotifications> m_notifications;
    QStringList m_pressed;
};

TEST_F(DesktopNotificationsTest, AnAlarmIsSentUrgentWithItsButtons) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    Make();
    ShowAlarm("Call Tom & Jerry <now>");
    ASSERT_TRUE(RunUntil([&] { return m_notifications->Id() != 0; }));

    const QList<Call> notify = CallsOf("Notify");
    ASSERT_EQ(notify.size(), 1);
    const QVariantList& args = notify.front().args;
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), "Zorvane");
    EXPECT_EQ(args[1].toUInt(), 0u);
    EXPECT_EQ(args[2].toString(), "zorvane");
    EXPECT_EQ(args[3].toString(), "Zorvane reminder");
    // The server reads markup: the text comes through as written.
    EXPECT_EQ(args[4].toString(), "Call Tom &amp; Jerry &lt;now&gt;");
    EXPECT_EQ(args[5].toStringList(),
              QStringList({"turnoff", "Turn off", "postpone5", "Postpone 5 min"}));
    const QVariantMap hints = qdbus_cast<QVariantMap>(args[6].value<QDBusArgument>());
    EXPECT_EQ(hints.value("urgency").userType(), QMetaType::UChar);
    EXPECT_EQ(hints.value("urgency").toUInt(), 2u);
    EXPECT_EQ(args[7].toInt(), 0);  // stays until closed
}

TEST_F(DesktopNotificationsTest, WithoutMarkupTheTextGoesAsItIs) {
    ASSERT_NO_FATAL_FAILURE(StartServer("body actions"));
    Make();
    ShowAlarm("Tom & Jerry");
    ASSERT_TRUE(RunUntil([&] { return m_notifications->Id() != 0; }));
    EXPECT_EQ(CallsOf("Notify").front().args.value(4).toString(), "Tom & Jerry");
}

TEST_F(DesktopNotificationsTest, ButtonsOfOurNotificationArePassedOn) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    Make();
    ShowAlarm("Call back");
    ASSERT_TRUE(RunUntil([&] { return m_notifications->Id() != 0; }));
    const uint id = m_notifications->Id();

    Press(id + 7, "turnoff");  // another program's notification
    Press(id, "postpone5");
    ASSERT_TRUE(RunUntil([&] { return !m_pressed.isEmpty(); }));
    EXPECT_EQ(m_pressed, QStringList{"postpone5"});
}

TEST_F(DesktopNotificationsTest, ClosingClosesItAtTheServerEvenOnItsWay) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    Make();
    ShowAlarm("First");
    ASSERT_TRUE(RunUntil([&] { return m_notifications->Id() != 0; }));
    const uint first = m_notifications->Id();
    m_notifications->Close();
    EXPECT_FALSE(m_notifications->IsShown());
    ASSERT_TRUE(RunUntil([&] { return CallsOf("CloseNotification").size() == 1; }));
    EXPECT_EQ(CallsOf("CloseNotification").front().args.value(0).toUInt(), first);

    // Closed before the server answered: closed as soon as its id is known.
    ShowAlarm("Second");
    m_notifications->Close();
    ASSERT_TRUE(RunUntil([&] { return CallsOf("CloseNotification").size() == 2; }));
    // The server numbers its notifications in order.
    EXPECT_EQ(CallsOf("CloseNotification").back().args.value(0).toUInt(), first + 1);

    // Buttons of closed notifications do nothing; those of the one shown
    // after them, sent later, arrive later.
    Press(first, "turnoff");
    Press(first + 1, "turnoff");
    ShowAlarm("Third");
    ASSERT_TRUE(RunUntil([&] { return m_notifications->Id() != 0; }));
    Press(m_notifications->Id(), "postpone5");
    ASSERT_TRUE(RunUntil([&] { return !m_pressed.isEmpty(); }));
    EXPECT_EQ(m_pressed, QStringList{"postpone5"});
}

TEST(DesktopNotificationsWithoutBus, NothingHappens) {
    EnsureTestApplication();
    DesktopNotifications notifications(QDBusConnection(QStringLiteral("zrv-no-such-bus")));
    notifications.Show("Zorvane", "s", "b", {});
    EXPECT_FALSE(notifications.IsShown());
    notifications.Close();
}

}  // namespace
