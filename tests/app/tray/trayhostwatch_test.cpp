// Whether a tray is there, as the program finds out without asking on a
// timer: a status notifier watcher (the stand-in a panel would be) and its
// host coming and going on a private bus, an XEmbed tray through its probe,
// and an XEmbed tray starting and ending on a real Xvfb server.
#include "app/tray/trayhostwatch.h"
#include "app/tray/xembedtraywatch.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "privatebus.h"
#include "testprocesses.h"

namespace {

// Each test gets its own bus started in a fresh temporary directory. The watch's XEmbed probe just
// returns m_xembed, so tests fake an XEmbed tray by setting that field and calling Recheck.
// Availability changes and watcher registrations are counted through the watch's signals.
class TrayHostWatchTest : public ::testing::Test {
protected:
    // The bus is started inside the temporary directory, so the directory has to be valid first. A
    // failed ASSERT here stops the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_bus.Start(m_dir.path())) << "dbus-daemon does not start";
    }

    // The watch is released first, which disconnects its signals from the lambdas that write into
    // this fixture. Then the panel process stops, and finally the bus it was using.
    void TearDown() override {
        m_watch.reset();
        StopProcess(&m_panel);
        m_bus.Stop();
    }

    // The signals are connected only after the constructor returns. A change found during
    // construction therefore never reaches m_changes, so such cases are checked with IsAvailable
    // instead.
    void MakeWatch() {
        // The probe reads m_xembed on every call, so a later Recheck sees whatever value the test
        // has set.
        m_watch = std::make_unique<TrayHostWatch>(m_bus.Connection(), [this] { return m_xembed; });
        QObject::connect(m_watch.get(), &TrayHostWatch::availabilityChanged,
                         [this](bool available) { m_changes.push_back(available); });
        QObject::connect(m_watch.get(), &TrayHostWatch::watcherRegistered,
                         [this] { ++m_registrations; });
    }

    // The panel's watcher, answering (or refusing) as asked.
    void StartPanel(const QString& mode = QString()) {
        // The mode string goes to the watcher process as an argument. Because this helper uses
        // ASSERT, callers wrap it in ASSERT_NO_FATAL_FAILURE so a failure stops the calling test.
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

// A watch made with no panel is neither available nor retrying. Once a panel appears there must be
// exactly one true change and one registration. When the panel ends, a false change follows.
TEST_F(TrayHostWatchTest, APanelComingAndGoingIsHeardAtOnce) {
    MakeWatch();
    EXPECT_FALSE(m_watch->IsAvailable());
    // Nothing to ask again: the bus tells when a watcher comes.
    EXPECT_FALSE(m_watch->IsRetrying());

    ASSERT_NO_FATAL_FAILURE(StartPanel());
    // The panel is heard through bus signals, so the test waits for the first recorded change
    // instead of calling Recheck.
    ASSERT_TRUE(RunUntil([&] { return !m_changes.empty(); })) << "the panel was not noticed";
    EXPECT_EQ(m_changes, std::vector<bool>{true});
    EXPECT_TRUE(m_watch->IsAvailable());
    EXPECT_TRUE(m_watch->HasStatusNotifierHost());
    EXPECT_EQ(m_registrations, 1);
    EXPECT_FALSE(m_watch->IsRetrying());

    // When the process exits, its bus name goes away, and the watch has to report that as the
    // panel ending.
    StopProcess(&m_panel);
    ASSERT_TRUE(RunUntil([&] { return m_changes.size() == 2; }))
        << "the panel's end was not noticed";
    EXPECT_FALSE(m_changes.back());
    EXPECT_FALSE(m_watch->IsAvailable());
    EXPECT_FALSE(m_watch->IsRetrying());
}

// The panel is running before the watch exists, so availability must already be known at
// construction. Only IsAvailable can show this, because the connections are made afterwards.
TEST_F(TrayHostWatchTest, APanelAlreadyThereCountsFromTheStart) {
    ASSERT_NO_FATAL_FAILURE(StartPanel());
    MakeWatch();
    EXPECT_TRUE(m_watch->IsAvailable());
    EXPECT_TRUE(m_watch->HasStatusNotifierHost());
}

// With --refuse the watcher still registers, as the count of one shows. Yet availability stays
// false and no change is emitted, so a watcher alone does not count as a tray.
TEST_F(TrayHostWatchTest, AWatcherWithoutAnAnsweringHostIsNoTray) {
    MakeWatch();
    ASSERT_NO_FATAL_FAILURE(StartPanel({"--refuse"}));
    ASSERT_TRUE(RunUntil([&] { return m_registrations == 1; }));
    EXPECT_FALSE(m_watch->IsAvailable());
    EXPECT_TRUE(m_changes.empty());
}

// With --hostless the watcher is present but no host is. The test registers a host itself by
// calling the watcher over the same connection, and the watch must pick up the signal this causes.
TEST_F(TrayHostWatchTest, AHostRegisteringWithAWatcherAlreadyThereIsHeard) {
    ASSERT_NO_FATAL_FAILURE(StartPanel({"--hostless"}));
    MakeWatch();
    EXPECT_FALSE(m_watch->IsAvailable());
    EXPECT_FALSE(m_watch->IsRetrying());

    // The panel's host registers: the watcher's signal says so.
    const QDBusMessage reply = m_bus.Connection().call(
        QDBusMessage::createMethodCall(TrayHostWatch::kWatcherService, "/StatusNotifierWatcher",
                                       TrayHostWatch::kWatcherService, "RegisterStatusNotifierHost")
        << QStringLiteral("org.kde.StatusNotifierHost-1"));
    // The call has to return a real reply, not an error, or the signal being waited on would never
    // come.
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(RunUntil([&] { return !m_changes.empty(); })) << "the host was not heard of";
    EXPECT_EQ(m_changes, std::vector<bool>{true});
    EXPECT_TRUE(m_watch->HasStatusNotifierHost());
}

// With --silent the watcher never answers, so the watch is already retrying when construction
// ends. The loop calls Recheck at most kAskTries times instead of waiting for the timer. Once the
// tries are used up, retrying must stop without any change being reported.
TEST_F(TrayHostWatchTest, AWatcherThatDoesNotAnswerIsAskedAgainAFewTimes) {
    ASSERT_NO_FATAL_FAILURE(StartPanel({"--silent"}));
    MakeWatch();
    EXPECT_FALSE(m_watch->IsAvailable());
    EXPECT_TRUE(m_watch->IsRetrying());
    // The retries, without waiting for their timer: then it waits for the bus.
    for (int i = 0; i < TrayHostWatch::kAskTries && m_watch->IsRetrying(); ++i) {
        m_watch->Recheck();
    }
    EXPECT_FALSE(m_watch->IsRetrying());
    EXPECT_TRUE(m_changes.empty());
}

// Here availability comes only from m_xembed. The second Recheck finds the probe unchanged and
// must emit nothing, so one change is still recorded. Turning the probe off then adds a single
// false.
TEST_F(TrayHostWatchTest, AnXEmbedTrayIsLookedForAndItsEndNoticed) {
    MakeWatch();
    m_xembed = true;
    m_watch->Recheck();
    EXPECT_EQ(m_changes, std::vector<bool>{true});
    EXPECT_TRUE(m_watch->HasXEmbedTray());
    EXPECT_FALSE(m_watch->IsRetrying());
    m_watch->Recheck();
    EXPECT_EQ(m_changes.size(), 1u);  // told once
    m_xembed = false;
    m_watch->Recheck();
    EXPECT_EQ(m_changes, (std::vector<bool>{true, false}));
}

// A tray on an X server of its own, as a panel's would be: it takes the
// selection of a screen with a window and tells every client so.
class XEmbedTrayTest : public ::testing::Test {
protected:
    // Xvfb starts with two screens, which lets the tests check that only the tray on the watched
    // screen counts. With -displayfd 1 the server writes its display number to stdout, and that
    // number is read and prefixed with a colon.
    void SetUp() override {
        EnsureTestApplication();
        m_xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "320x240x24", "-screen", "1",
                              "320x240x24", "-nolisten", "tcp"});
        ASSERT_TRUE(m_xvfb.waitForStarted(kTestWaitMs)) << "Xvfb is not installed";
        QByteArray number;
        ASSERT_TRUE(ReadProcessLine(m_xvfb, &number)) << "Xvfb did not start";
        m_display = ":" + number;
    }

    // m_tray is null if the tray has already ended, so a disconnected connection is never closed
    // twice.
    void TearDown() override {
        if (m_tray) {
            xcb_disconnect(m_tray);
        }
        StopProcess(&m_xvfb);
    }

    // Acts as a tray manager for one screen. It makes a 1x1 input-only window on that screen's
    // root, takes the screen's _NET_SYSTEM_TRAY_S selection and announces it with a MANAGER
    // message. screenNumber must be below the two screens Xvfb was given.
    void StartTray(int screenNumber) {
        m_tray = xcb_connect(m_display.constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_tray), 0);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_tray));
        for (int i = 0; i < screenNumber; ++i) {
            xcb_screen_next(&it);
        }
        // The iterator has stepped forward screenNumber times from screen 0. Screen 1, for
        // example, gives the root of the second screen.
        const xcb_window_t root = it.data->root;
        const xcb_window_t window = xcb_generate_id(m_tray);
        xcb_create_window(m_tray, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        // The selection name ends in the screen number, for example _NET_SYSTEM_TRAY_S1 for screen
        // 1.
        const xcb_atom_t selection = Atom("_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber));
        xcb_set_selection_owner(m_tray, window, selection, XCB_CURRENT_TIME);
        // The MANAGER message carries a timestamp, the selection atom and the owner window. It
        // goes to the root window with the structure-notify mask.
        xcb_client_message_event_t manager = {};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = root;
        manager.type = Atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = window;
        xcb_send_event(m_tray, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&manager));
        // A round trip: the requests have reached the server.
        std::free(xcb_get_input_focus_reply(m_tray, xcb_get_input_focus(m_tray), nullptr));
    }

    // The atom is interned with only_if_exists set to zero, so it is created if missing. A null
    // reply gives XCB_ATOM_NONE, and the reply is always freed.
    xcb_atom_t Atom(const QByteArray& name) {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_tray, xcb_intern_atom(m_tray, 0, uint16_t(name.size()), name.constData()), nullptr);
        const xcb_atom_t value = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        return value;
    }

    // Closing the connection destroys its window, which also gives up the selection it held.
    // Clearing the pointer keeps TearDown from disconnecting again.
    void EndTray() {
        xcb_disconnect(m_tray);
        m_tray = nullptr;
    }

    QProcess m_xvfb;
    QByteArray m_display;
    xcb_connection_t* m_tray = nullptr;
};

// The watch uses the display name with no screen suffix. A tray on screen 1 must stay unreported
// during a short wait, and only a tray on screen 0 counts.
TEST_F(XEmbedTrayTest, ATrayStartingAndEndingIsHeardFromTheServer) {
    XEmbedTrayWatch watch(m_display);
    std::vector<bool> changes;
    QObject::connect(&watch, &XEmbedTrayWatch::ownerChanged,
                     [&](bool owned) { changes.push_back(owned); });
    EXPECT_FALSE(watch.IsOwned());

    // Another screen's tray is not this one's.
    ASSERT_NO_FATAL_FAILURE(StartTray(1));
    // RunUntil is expected to fail here: if any change is recorded during the wait, the test
    // fails.
    EXPECT_FALSE(RunUntil([&] { return !changes.empty(); }, 300));
    EndTray();

    ASSERT_NO_FATAL_FAILURE(StartTray(0));
    ASSERT_TRUE(RunUntil([&] { return !changes.empty(); })) << "the tray's start was not heard";
    EXPECT_TRUE(watch.IsOwned());

    // The tray ends: its window goes and the selection with it.
    EndTray();
    // Nothing else calls into the watch, so the ending has to be heard from the server's events.
    ASSERT_TRUE(RunUntil([&] { return changes.size() == 2; })) << "the tray's end was not heard";
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(watch.IsOwned());
}

// A watch made after the tray already holds the selection must find it at once, but only on screen
// 0.
TEST_F(XEmbedTrayTest, ATrayThereBeforeCountsOnItsScreenOnly) {
    ASSERT_NO_FATAL_FAILURE(StartTray(0));
    EXPECT_TRUE(XEmbedTrayWatch(m_display).IsOwned());
    // The ".1" suffix points the watch at screen 1, where no tray selection is held.
    EXPECT_FALSE(XEmbedTrayWatch(m_display + ".1").IsOwned());
}

// Neither display gives a watch that reports a tray.
TEST(XEmbedTrayWatch, NoDisplayIsNoTray) {
    EnsureTestApplication();
    EXPECT_FALSE(XEmbedTrayWatch(QByteArray()).IsOwned());
    EXPECT_FALSE(XEmbedTrayWatch(":9999").IsOwned());
}

}  // namespace
