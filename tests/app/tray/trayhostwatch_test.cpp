// Whether a tray is there, as the program finds out: a status notifier
// watcher (the stand-in a panel would be) coming and going on a private bus,
// an XEmbed tray through its probe, and the XEmbed tray selection itself on a
// real Xvfb server.
#include "app/tray/trayhostwatch.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "privatebus.h"
#include "testprocesses.h"

namespace {

class TrayHostWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_bus.Start(m_dir.path())) << "dbus-daemon does not start";
    }

    void TearDown() override {
        m_watch.reset();
        StopProcess(&m_panel);
        m_bus.Stop();
    }

    void MakeWatch() {
        m_watch = std::make_unique<TrayHostWatch>(m_bus.Connection(), [this] { return m_xembed; });
        QObject::connect(m_watch.get(), &TrayHostWatch::availabilityChanged,
                         [this](bool available) { m_changes.push_back(available); });
        QObject::connect(m_watch.get(), &TrayHostWatch::watcherRegistered,
                         [this] { ++m_registrations; });
    }

    // The panel's watcher, answering (or refusing) as asked.
    void StartPanel(const QString& mode = QString()) {
        ASSERT_TRUE(StartStandIn(&m_panel, QStringLiteral(ZRV_SNI_WATCHER), m_bus.Address(), mode))
            << "the stand-in did not start";
    }

    QTemporaryDir m_dir;
    PrivateBus m_bus;
    QProcess m_panel;
    std::unique_ptr<TrayHostWatch> m_watch;
    bool m_xembed = false;
    std::vector<bool> m_changes;
    int m_registrations = 0;
};

TEST_F(TrayHostWatchTest, APanelComingAndGoingIsHeardAtOnce) {
    MakeWatch();
    EXPECT_FALSE(m_watch->IsAvailable());
    EXPECT_TRUE(m_watch->IsPolling());

    ASSERT_NO_FATAL_FAILURE(StartPanel());
    ASSERT_TRUE(RunUntil([&] { return !m_changes.empty(); })) << "the panel was not noticed";
    EXPECT_EQ(m_changes, std::vector<bool>{true});
    EXPECT_TRUE(m_watch->IsAvailable());
    EXPECT_TRUE(m_watch->HasStatusNotifierHost());
    EXPECT_EQ(m_registrations, 1);
    // A panel says when it goes: nothing to look for meanwhile.
    EXPECT_FALSE(m_watch->IsPolling());

    StopProcess(&m_panel);
    ASSERT_TRUE(RunUntil([&] { return m_changes.size() == 2; }))
        << "the panel's end was not noticed";
    EXPECT_FALSE(m_changes.back());
    EXPECT_FALSE(m_watch->IsAvailable());
    EXPECT_TRUE(m_watch->IsPolling());
}

TEST_F(TrayHostWatchTest, APanelAlreadyThereCountsFromTheStart) {
    ASSERT_NO_FATAL_FAILURE(StartPanel());
    MakeWatch();
    EXPECT_TRUE(m_watch->IsAvailable());
    EXPECT_TRUE(m_watch->HasStatusNotifierHost());
}

TEST_F(TrayHostWatchTest, AWatcherWithoutAnAnsweringHostIsNoTray) {
    MakeWatch();
    ASSERT_NO_FATAL_FAILURE(StartPanel({"--refuse"}));
    ASSERT_TRUE(RunUntil([&] { return m_registrations == 1; }));
    EXPECT_FALSE(m_watch->IsAvailable());
    EXPECT_TRUE(m_changes.empty());
}

TEST_F(TrayHostWatchTest, AnXEmbedTrayIsLookedForAndItsEndNoticed) {
    MakeWatch();
    m_xembed = true;
    m_watch->Recheck();
    EXPECT_EQ(m_changes, std::vector<bool>{true});
    EXPECT_TRUE(m_watch->HasXEmbedTray());
    // It would not say when it goes.
    EXPECT_TRUE(m_watch->IsPolling());
    m_watch->Recheck();
    EXPECT_EQ(m_changes.size(), 1u);  // told once
    m_xembed = false;
    m_watch->Recheck();
    EXPECT_EQ(m_changes, (std::vector<bool>{true, false}));
}

TEST(XEmbedTray, TheSelectionOwnerIsTheTray) {
    EnsureTestApplication();
    QProcess xvfb;
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "320x240x24", "-screen", "1",
                        "320x240x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.waitForStarted(kTestWaitMs)) << "Xvfb is not installed";
    QByteArray number;
    ASSERT_TRUE(ReadProcessLine(xvfb, &number)) << "Xvfb did not start";
    const QByteArray display = ":" + number;
    xcb_connection_t* program = xcb_connect(display.constData(), nullptr);
    xcb_connection_t* tray = xcb_connect(display.constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(program), 0);
    ASSERT_EQ(xcb_connection_has_error(tray), 0);

    EXPECT_FALSE(TrayHostWatch::XEmbedTrayOwned(program, 0));

    // A tray takes the selection of screen 0 with a window of its own.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(tray)).data;
    const xcb_window_t window = xcb_generate_id(tray);
    xcb_create_window(tray, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const char name[] = "_NET_SYSTEM_TRAY_S0";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(tray, xcb_intern_atom(tray, 0, sizeof name - 1, name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_set_selection_owner(tray, window, atom->atom, XCB_CURRENT_TIME);
    std::free(atom);
    // A round trip: the request has reached the server.
    std::free(xcb_get_input_focus_reply(tray, xcb_get_input_focus(tray), nullptr));

    EXPECT_TRUE(TrayHostWatch::XEmbedTrayOwned(program, 0));
    EXPECT_FALSE(TrayHostWatch::XEmbedTrayOwned(program, 1));  // another screen's tray

    // The tray ends: its window goes and the selection with it.
    xcb_disconnect(tray);
    EXPECT_TRUE(RunUntil([&] { return !TrayHostWatch::XEmbedTrayOwned(program, 0); }));
    EXPECT_FALSE(TrayHostWatch::XEmbedTrayOwned(nullptr, 0));
    xcb_disconnect(program);
    StopProcess(&xvfb);
}

}  // namespace
