// The program stays reachable and never silent, as a user meets it: without
// a tray its window shows and the icon follows a panel that starts later; an
// alarm also goes to the desktop's notification server (python3-dbusmock's
// notification daemon here) whose buttons work; and an alarm whose player
// takes its time to start shows its text at once.
#include <QDBusArgument>
#include <QDBusMessage>
#include <QFile>
#include <QVariantMap>

#include "notificationservermock.h"
#include "programtest.h"

namespace {

constexpr int kLeadSeconds = 3;

using ServerCall = NotificationServerMock::Call;

class AlwaysReachableTest : public ProgramTest {
protected:
    void TearDown() override {
        m_server.Stop();
        ProgramTest::TearDown();
    }

    // The desktop's notification server, on the session's bus.
    void StartNotificationServer() {
        ASSERT_TRUE(m_server.Start(m_session.BusAddress(), QString(), m_session.Environment()))
            << Text(m_server.Error());
    }

    QList<ServerCall> ServerCalls(const QString& method) { return m_server.Calls(method); }

    NotificationServerMock m_server;
};

TEST_F(AlwaysReachableTest, WithoutATrayTheWindowShowsAndTheIconFollowsAPanelThatStartsLater) {
    m_session.WriteSettings(
        {{"AppSettings/MainFrameVisible", 0}, {"ClockSettings/isClockVisible", 0}});
    ASSERT_NO_FATAL_FAILURE(StartProgram({}));
    // Set to start hidden, but there is nothing to come back from.
    EXPECT_FALSE(VisibleWindow(kFrameTitle).isEmpty());

    ASSERT_TRUE(m_session.StartHelper(&m_watcher, QStringLiteral(ZRV_SNI_WATCHER),
                                      {m_session.BusAddress()}))
        << Text(m_session.Error());
    QByteArray line;
    while (ReadProcessLine(m_watcher, &line) && !line.startsWith("item ")) {
    }
    EXPECT_TRUE(line.startsWith("item "))
        << "the icon did not come to the panel; the program said: " << ProgramLog();
    // The window the user has is left as it is.
    EXPECT_FALSE(m_session.FindWindows(kFrameTitle, true).isEmpty());
}

TEST_F(AlwaysReachableTest, EachAlarmIsAlsoAnUrgentNotificationWhoseButtonsWork) {
    ASSERT_NO_FATAL_FAILURE(StartNotificationServer());
    m_session.WriteSettings({{"AppSettings/DesktopNotification", 1},
                             {"AppSettings/MainFrameVisible", 0},
                             {"ClockSettings/isClockVisible", 0}});
    const QDateTime due = QDateTime::currentDateTime().addSecs(kLeadSeconds);
    const QString document = m_session.BuildDocument(
        QStringLiteral("notify.alr"),
        {{"reminders", QJsonArray{OneTimeReminder(due, QStringLiteral("Feed the cat"))}}});
    ASSERT_FALSE(document.isEmpty()) << Text(m_session.Error());
    ASSERT_NO_FATAL_FAILURE(StartProgram({document}));
    const QString text = VisibleWindow(kAlarmTextTitle, kTestWaitMs + kLeadSeconds * 1000);
    ASSERT_FALSE(text.isEmpty());

    QList<ServerCall> notify;
    ASSERT_TRUE(PollUntil(
        [&] {
            notify = ServerCalls("Notify");
            return !notify.isEmpty();
        },
        kTestWaitMs))
        << "no notification; the program said: " << ProgramLog();
    ASSERT_EQ(notify.size(), 1);
    const QVariantList& args = notify.front().args;
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), "Zorvane");
    EXPECT_EQ(args[3].toString(), "Zorvane reminder");
    EXPECT_EQ(args[4].toString(), "Feed the cat");
    EXPECT_EQ(args[5].toStringList(),
              QStringList({"turnoff", "Turn off", "postpone5", "Postpone 5 min"}));
    const QVariantMap hints = qdbus_cast<QVariantMap>(args[6].value<QDBusArgument>());
    EXPECT_EQ(hints.value("urgency").toUInt(), 2u);
    EXPECT_EQ(args[7].toInt(), 0);

    // The server numbers its notifications from 1: this is the first.
    const QDBusMessage pressed = m_server.Press(1u, QStringLiteral("turnoff"));
    ASSERT_EQ(pressed.type(), QDBusMessage::ReplyMessage) << Text(pressed.errorMessage());

    // Turned off: the text goes, and the notification with it.
    EXPECT_TRUE(m_session.WaitForViewable(text, false, kTestWaitMs));
    EXPECT_TRUE(
        PollUntil([&] { return !ServerCalls("CloseNotification").isEmpty(); }, kTestWaitMs));
    EXPECT_EQ(ServerCalls("Notify").size(), 1);
}

TEST_F(AlwaysReachableTest, AnAlarmShowsItsTextAtOnceWhileItsPlayerIsStarting) {
    // A player program that starts and never answers on the bus.
    const QString player = m_session.Path(QStringLiteral("work/silentplayer"));
    QFile script(player);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString music = m_session.Path(QStringLiteral("work/alarm.wav"));
    ASSERT_TRUE(QFile::copy(ZRV_TEST_DATA "/sound/alarm.wav", music));
    const QRgb textRgb = qRgb(0xE0, 0x80, 0x20);
    m_session.WriteSettings({{"AppSettings/MainFrameVisible", 0},
                             {"ClockSettings/isClockVisible", 0},
                             {"SoundSettings/IsMusic", 1},
                             {"SoundSettings/WinampPath", player},
                             {"TextSettings/TextFontName", "DejaVu Sans"},
                             {"TextSettings/TextColor",
                              qRed(textRgb) | (qGreen(textRgb) << 8) | (qBlue(textRgb) << 16)},
                             {"TextSettings/IsTextGrad", 0},
                             {"TextSettings/IsTextShadow", 0}});
    const QDateTime due = QDateTime::currentDateTime().addSecs(kLeadSeconds);
    QJsonObject reminder = OneTimeReminder(due, QStringLiteral("Stretch"));
    reminder.insert("m_strSound", music);
    const QString document =
        m_session.BuildDocument(QStringLiteral("music.alr"), {{"reminders", QJsonArray{reminder}}});
    ASSERT_FALSE(document.isEmpty()) << Text(m_session.Error());
    ASSERT_NO_FATAL_FAILURE(StartProgram({document}));
    const QString id = VisibleWindow(kAlarmTextTitle, kTestWaitMs + kLeadSeconds * 1000);
    ASSERT_FALSE(id.isEmpty());

    // The letters are there long before the player's five seconds are up.
    const auto lettersShown = [&] {
        const std::optional<XWindow> window = m_session.Window(id);
        const QImage screen = m_session.Screenshot();
        if (!window || screen.isNull()) {
            return false;
        }
        const QRect inside = window->rect.intersected(screen.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if ((screen.pixel(x, y) | 0xFF000000u) == textRgb) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(PollUntil(lettersShown, 2000)) << "the alarm text stays blank";
}

}  // namespace
