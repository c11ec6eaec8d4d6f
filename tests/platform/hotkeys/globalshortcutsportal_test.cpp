#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

#include "platform/hotkeys/globalhotkeys.h"
#include "platform/hotkeys/globalshortcutsportal.h"
#include "privatebus.h"
#include "testprocesses.h"

namespace {

using State = GlobalShortcutsPortal::State;

class GlobalShortcutsPortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_bus.Start(m_dir.path()));
    }
    void TearDown() override { StopProcess(&m_portal); }

    void StartPortal(const QString& mode = QString()) {
        ASSERT_TRUE(StartStandIn(&m_portal, QStringLiteral(ZRV_SHORTCUTS_PORTAL_STANDIN),
                                 m_bus.Address(), mode));
    }

    // Starts binding the program's keys, each described as "about NAME".
    void Bind(GlobalShortcutsPortal* portal) {
        portal->Start(GlobalShortcutsPortal::ProgramShortcuts(
            [](const QString& name) { return QStringLiteral("about ") + name; }));
    }

    // Bound, Unavailable and Failed are the states the tests treat as final; any other state means
    // the exchange is still under way.
    static bool Finished(const GlobalShortcutsPortal& portal) {
        const State state = portal.CurrentState();
        return state == State::Bound || state == State::Unavailable || state == State::Failed;
    }

    // The stand-in's lines from now until one starts with `last`.
    std::vector<QByteArray> LinesUntil(const QByteArray& last) {
        std::vector<QByteArray> lines;
        QByteArray line;
        while (ReadProcessLine(m_portal, &line)) {
            lines.push_back(line);
            if (line.startsWith(last)) {
                break;
            }
        }
        return lines;
    }

    QTemporaryDir m_dir;
    PrivateBus m_bus;
    QProcess m_portal;
};

TEST_F(GlobalShortcutsPortalTest, TheSevenKeysAreBoundWithTheirDescriptionsAndTriggers) {
    StartPortal();
    GlobalShortcutsPortal portal(m_bus.Connection());
    int bound = 0;
    QObject::connect(&portal, &GlobalShortcutsPortal::bound, [&] { ++bound; });
    Bind(&portal);
    ASSERT_TRUE(RunUntil([&] { return Finished(portal); }));
    ASSERT_EQ(portal.CurrentState(), State::Bound);
    EXPECT_EQ(bound, 1);

    std::vector<QByteArray> lines = LinesUntil("shortcut change-wallpaper");
    // Nine lines: the session, the bind, and one line for each of the seven shortcuts.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_TRUE(lines[0].startsWith("session zorvane")) << lines[0].constData();
    // The session the portal made is the one the keys are bound in.
    EXPECT_EQ(lines[1], "bind " + portal.SessionHandle().toUtf8());
    EXPECT_TRUE(portal.SessionHandle().endsWith(QString::fromUtf8(lines[0].mid(8))));
    const struct {
        const char* name;
        const char* trigger;
    } expected[] = {
        {"show-clock", "CTRL+SHIFT+q"},       {"quick-paste-1", "CTRL+SHIFT+1"},
        {"quick-paste-2", "CTRL+SHIFT+2"},    {"quick-paste-3", "CTRL+SHIFT+3"},
        {"turn-off", "CTRL+SHIFT+minus"},     {"show-hide", "CTRL+SHIFT+a"},
        {"change-wallpaper", "CTRL+SHIFT+w"},
    };
    // The shortcuts must arrive in this order; each description is base64-encoded on the line so
    // its spaces do not split it.
    for (size_t i = 0; i < std::size(expected); ++i) {
        const QByteArray description = QByteArray("about ") + expected[i].name;
        EXPECT_EQ(lines[i + 2], QByteArray("shortcut ") + expected[i].name + ' ' +
                                    expected[i].trigger + ' ' + description.toBase64());
    }
    // What the desktop says it bound is kept in its words.
    ASSERT_EQ(portal.BoundTriggers().size(), 7);
    EXPECT_EQ(portal.BoundTriggers().at(4), QStringLiteral("turn-off=Press CTRL+SHIFT+minus"));
}

TEST_F(GlobalShortcutsPortalTest, AnActivatedKeyGivesItsCommand) {
    StartPortal();
    GlobalShortcutsPortal portal(m_bus.Connection());
    std::vector<int> pressed;
    QObject::connect(&portal, &GlobalShortcutsPortal::hotkeyPressed,
                     [&](int id) { pressed.push_back(id); });
    Bind(&portal);
    ASSERT_TRUE(RunUntil([&] { return portal.CurrentState() == State::Bound; }));
    LinesUntil("shortcut change-wallpaper");

    const struct {
        const char* name;
        int id;
    } cases[] = {
        {"quick-paste-2", GlobalHotkeys::kQuickPaste2},
        {"turn-off", GlobalHotkeys::kTurnOff},
        {"show-clock", GlobalHotkeys::kShowClock},
        {"change-wallpaper", GlobalHotkeys::kChangeWallpaper},
    };
    for (const auto& c : cases) {
        pressed.clear();
        m_portal.write(QByteArray("activate ") + c.name + '\n');
        ASSERT_TRUE(RunUntil([&] { return !pressed.empty(); })) << c.name;
        EXPECT_EQ(pressed, std::vector<int>{c.id}) << c.name;
    }
    // A shortcut the program never bound does nothing; the next one still works.
    pressed.clear();
    // Both lines go in one write; the unknown name gives no id, so the first id seen must belong
    // to show-hide.
    m_portal.write("activate something-else\nactivate show-hide\n");
    ASSERT_TRUE(RunUntil([&] { return !pressed.empty(); }));
    EXPECT_EQ(pressed, std::vector<int>{GlobalHotkeys::kShowHide});
}

TEST_F(GlobalShortcutsPortalTest, APortalWithoutTheInterfaceOrNoneAtAllIsUnavailable) {
    for (const bool portalRuns : {true, false}) {
        if (portalRuns) {
            StartPortal(QStringLiteral("--refuse"));
        }
        GlobalShortcutsPortal portal(m_bus.Connection());
        QString reason;
        QObject::connect(&portal, &GlobalShortcutsPortal::unavailable,
                         [&](const QString& why) { reason = why; });
        Bind(&portal);
        ASSERT_TRUE(RunUntil([&] { return Finished(portal); })) << portalRuns;
        EXPECT_EQ(portal.CurrentState(), State::Unavailable) << portalRuns;
        EXPECT_FALSE(reason.isEmpty());
        StopProcess(&m_portal);
    }
}

TEST_F(GlobalShortcutsPortalTest, DeclinedKeysFailWithTheReason) {
    StartPortal(QStringLiteral("--decline"));
    GlobalShortcutsPortal portal(m_bus.Connection());
    QString reason;
    QObject::connect(&portal, &GlobalShortcutsPortal::failed,
                     [&](const QString& why) { reason = why; });
    Bind(&portal);
    ASSERT_TRUE(RunUntil([&] { return Finished(portal); }));
    EXPECT_EQ(portal.CurrentState(), State::Failed);
    EXPECT_EQ(reason, QStringLiteral("The global shortcuts were declined"));
}

}  // namespace
