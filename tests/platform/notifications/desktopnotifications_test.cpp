// Notifications as the desktop's notification server receives them: the
// server is python3-dbusmock's notification daemon on a private bus; the test
// reads the calls it got and makes it send what a user's click sends.
#include "platform/desktopnotifications.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTemporaryDir>
#include <QVariantMap>

#include <cstdio>
#include <memory>

#include "notificationservermock.h"
#include "privatebus.h"
#include "testprocesses.h"

namespace {

using Call = NotificationServerMock::Call;

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_bus.Start(m_dir.path())) << "dbus-daemon does not start";
    }

    void TearDown() override {
        m_notifications.reset();
        m_server.Stop();
        if (HasFailure()) {
            std::printf("the server said:\n%s\n", m_server.ErrorOutput().constData());
        }
        m_bus.Stop();
    }

    // The notification server, with the capabilities given (its defaults,
    // which include markup, when empty).
    void StartServer(const QString& capabilities = QString()) {
        ASSERT_TRUE(m_server.Start(m_bus.Address(), capabilities))
            << m_server.Error().toStdString();
    }

    QList<Call> CallsOf(const QString& method) { return m_server.Calls(method); }

    // What the server sends when the user presses a button.
    void Press(uint id, const QString& key) {
        const QDBusMessage reply = m_server.Press(id, key);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    void Make() {
        m_notifications = std::make_unique<DesktopNotifications>(m_bus.Connection());
        QObject::connect(m_notifications.get(), &DesktopNotifications::actionInvoked,
                         [this](const QString& key) { m_pressed << key; });
    }

    void ShowAlarm(const QString& body) {
        m_notifications->Show("Zorvane", "Zorvane reminder", body,
                              {{"turnoff", "Turn off"}, {"postpone5", "Postpone 5 min"}});
    }

    QTemporaryDir m_dir;
    PrivateBus m_bus;
    NotificationServerMock m_server;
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
