/*
 * Tests GlobalHotkeys against its own Xvfb server per test, and against Qt's offscreen platform.
 * Each X11 test runs the hotkey probe process. It collects what the probe prints before "ready":
 * its failures, and how many failures a second registration gave. It then types keys with xdotool,
 * checking the server's lock modifiers after each step. The probe must print exactly the expected
 * ids and exit 0. A separate xcb connection to the same server reads lock state, looks up keycodes
 * and grabs keys as a rival client. TearDown stops the probes before closing that connection and
 * the server.
 */
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/hotkeys/globalhotkeys.h"
#include "testprocesses.h"

namespace {

// The exact text RegisterAll returns for a combination held elsewhere; tests compare whole lists
// of it.
const QString kAccessDenied = QStringLiteral(
    "RegisterHotKey failed with error 10: Access denied: another program holds this combination");
const QString kNoDesktop =
    QStringLiteral("RegisterHotKey failed with error 0: The desktop offers no global hotkeys");

// What a probe said before it started listening.
struct ProbeStart {
    // Stays false if the probe's output ends before it prints "ready".
    bool ready = false;
    // One entry per "error " line, with the prefix removed.
    QStringList errors;
    // The count of failures from the probe's second RegisterAll, kept as text, so tests compare it
    // with "0".
    QString again;
};

// Reads lines until "ready" or the end of output; the id lines after "ready" are left for
// TypeSteps. mid(6) strips the six-character prefixes "error " and "again ".
ProbeStart ReadProbeStart(QProcess& probe) {
    ProbeStart start;
    QByteArray line;
    while (ReadProcessLine(probe, &line)) {
        const QString text = QString::fromUtf8(line);
        if (text == "ready") {
            start.ready = true;
            break;
        }
        if (text.startsWith("error ")) {
            start.errors << text.mid(6);
        } else if (text.startsWith("again ")) {
            start.again = text.mid(6);
        }
    }
    return start;
}

// The probe gets this process's environment, with QT_QPA_PLATFORM choosing its Qt platform; an
// empty display drops DISPLAY entirely. `wanted` is how many ids the probe waits for, and 0 makes
// it exit right after "ready". kTestWaitMs becomes the probe's own timeout, after which it exits
// with 1.
void StartProbe(QProcess* probe, const QString& platform, const QString& display, int wanted) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", platform);
    if (display.isEmpty()) {
        env.remove("DISPLAY");
    } else {
        env.insert("DISPLAY", display);
    }
    probe->setProcessEnvironment(env);
    probe->setProcessChannelMode(QProcess::SeparateChannels);
    probe->start(ZRV_HOTKEY_PROBE, {QString::number(wanted), QString::number(kTestWaitMs)});
}

// One step of typing: the keys given to `xdotool key`, the hotkey id that
// must arrive (0 for none) and the lock modifiers the server then holds.
struct Step {
    const char* keys;
    int id;
    // Only XCB_MOD_MASK_LOCK and XCB_MOD_MASK_2 bits, in the form Locks returns.
    uint16_t locks;
};

// A server of its own for each test; it picks a free display number and
// tells it when it is ready.
class GlobalHotkeysX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // -displayfd 1 makes Xvfb pick a free display and write its number to stdout, which is
        // read back as the first line.
        m_xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        ASSERT_TRUE(m_xvfb.waitForStarted(kTestWaitMs)) << "Xvfb is not installed";
        QByteArray number;
        ASSERT_TRUE(ReadProcessLine(m_xvfb, &number)) << "Xvfb did not start";
        m_display = ":" + QString::fromUtf8(number);
        // Holds DISPLAY at the new server while the test runs; it is released in TearDown before
        // the server is stopped.
        m_env = std::make_unique<ScopedEnv>("DISPLAY", m_display.toUtf8());
        m_connection = xcb_connect(qPrintable(m_display), nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_connection), 0);
        // The first screen's root window; pointer queries and the rival grab go to it.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }

    void TearDown() override {
        // The probes are stopped first so that none outlives the connection or the display.
        for (QProcess* probe : {&m_first, &m_second}) {
            StopProcess(probe);
        }
        if (m_connection) {
            xcb_disconnect(m_connection);
        }
        m_env.reset();
        StopProcess(&m_xvfb);
    }

    void Type(const char* keys) {
        // A failed ASSERT here only returns from Type; TypeSteps goes on with the next step.
        const ToolResult r = RunTool("xdotool", {"key", QString::fromUtf8(keys)});
        ASSERT_EQ(r.exitCode, 0) << "xdotool key " << keys;
    }

    // The lock modifiers the server holds now.
    uint16_t Locks() {
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
        // A failed query counts as no locks held, so any step that expects a lock then fails. xcb
        // replies are malloc'd, hence std::free.
        const uint16_t mask = reply ? reply->mask : 0;
        std::free(reply);
        // Other modifier bits are masked off; after Num_Lock alone this gives XCB_MOD_MASK_2, as
        // the steps expect.
        return mask & (XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
    }

    // The keycode of a plain key of the server's keymap, as xdotool sees it.
    xcb_keycode_t KeycodeOf(xcb_keysym_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        // The mapping reply holds keysyms_per_keycode symbols for each keycode in the server's
        // range. Index i stands for keycode min_keycode + i, so with a range of 8 to 255, count is
        // 248 and i = 0 is keycode 8.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_connection,
            xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr);
        xcb_keycode_t code = 0;
        if (reply) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            // Only each keycode's first, unshifted symbol is compared; the first match wins, and 0
            // is returned when none matches.
            for (int i = 0; i < count && code == 0; ++i) {
                if (syms[i * reply->keysyms_per_keycode] == keysym) {
                    code = xcb_keycode_t(setup->min_keycode + i);
                }
            }
        }
        std::free(reply);
        return code;
    }

    // Types the steps and checks that exactly their ids arrive, in order.
    void TypeSteps(QProcess& probe, const std::vector<Step>& steps) {
        // Steps with id 0 add nothing here, so any id they cause shows up as an extra line or as a
        // mismatch with `received`.
        std::vector<int> expected;
        for (const Step& step : steps) {
            Type(step.keys);
            EXPECT_EQ(Locks(), step.locks) << "after " << step.keys;
            if (step.id != 0) {
                expected.push_back(step.id);
            }
        }
        std::vector<int> received;
        QByteArray line;
        // Reads no more lines than the ids expected, and stops early if the probe's output ends.
        while (received.size() < expected.size() && ReadProcessLine(probe, &line)) {
            received.push_back(line.toInt());
        }
        EXPECT_EQ(received, expected);
        // The probe quits once it has its wanted count, so it must exit 0 with no output left; a
        // surplus id would fail the final check.
        ASSERT_TRUE(probe.waitForFinished(kTestWaitMs));
        EXPECT_EQ(probe.exitCode(), 0);
        EXPECT_TRUE(probe.readAllStandardOutput().trimmed().isEmpty());
    }

    QProcess m_xvfb;
    QProcess m_first;
    QProcess m_second;
    QString m_display;
    std::unique_ptr<ScopedEnv> m_env;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

// Each quick-paste key is pressed in a different lock state, reached through the Num_Lock and
// Caps_Lock steps. KP_Subtract and an added Alt must not match.
TEST_F(GlobalHotkeysX11Test, PressesArriveAsTheirIdsWhateverTheLockKeys) {
    const std::vector<Step> steps = {
        {"ctrl+shift+q", GlobalHotkeys::kShowClock, 0},
        {"ctrl+q", 0, 0},
        {"ctrl+shift+minus", GlobalHotkeys::kTurnOff, 0},
        {"ctrl+shift+KP_Subtract", 0, 0},
        {"ctrl+shift+w", GlobalHotkeys::kChangeWallpaper, 0},
        {"ctrl+alt+shift+w", 0, 0},
        {"Num_Lock", 0, XCB_MOD_MASK_2},
        {"ctrl+shift+1", GlobalHotkeys::kQuickPaste1, XCB_MOD_MASK_2},
        {"Caps_Lock", 0, XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK},
        {"ctrl+shift+2", GlobalHotkeys::kQuickPaste2, XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK},
        {"Num_Lock", 0, XCB_MOD_MASK_LOCK},
        {"ctrl+shift+3", GlobalHotkeys::kQuickPaste3, XCB_MOD_MASK_LOCK},
        {"Caps_Lock", 0, 0},
        {"shift+a", 0, 0},
        {"ctrl+shift+a", GlobalHotkeys::kShowHide, 0},
    };
    // 7 matches the number of nonzero ids in the steps, so the probe quits after the last one.
    StartProbe(&m_first, "xcb", m_display, 7);
    const ProbeStart start = ReadProbeStart(m_first);
    ASSERT_TRUE(start.ready);
    EXPECT_TRUE(start.errors.isEmpty()) << start.errors.join('\n').toStdString();
    // "0" means the second RegisterAll reported nothing new.
    EXPECT_EQ(start.again, "0");
    TypeSteps(m_first, steps);
}

TEST_F(GlobalHotkeysX11Test, CombinationsHeldByAnotherProgramFailWithBadAccess) {
    StartProbe(&m_first, "xcb", m_display, 1);
    const ProbeStart first = ReadProbeStart(m_first);
    ASSERT_TRUE(first.ready);
    EXPECT_TRUE(first.errors.isEmpty());

    // With wanted 0 this probe registers, reports and exits right after "ready", while the first
    // still holds every combination.
    StartProbe(&m_second, "xcb", m_display, 0);
    const ProbeStart second = ReadProbeStart(m_second);
    ASSERT_TRUE(second.ready);
    // One failure for each of the seven hotkeys.
    EXPECT_EQ(second.errors, QStringList(7, kAccessDenied));
    EXPECT_EQ(second.again, "0") << "reported more than once";
    ASSERT_TRUE(m_second.waitForFinished(kTestWaitMs));
    EXPECT_EQ(m_second.exitCode(), 0);

    // The holder keeps its hotkeys.
    TypeSteps(m_first, {{"ctrl+shift+q", GlobalHotkeys::kShowClock, 0}});
}

TEST_F(GlobalHotkeysX11Test, AHotkeyHeldInOneLockStateDoesNothingAtAll) {
    // Another client holds Ctrl+Shift+W only while NumLock is on.
    const xcb_keycode_t w = KeycodeOf('w');
    ASSERT_NE(w, 0);
    // The rival grabs only the Control+Shift+Mod2 variant, which is one lock state of one hotkey.
    xcb_generic_error_t* error = xcb_request_check(
        m_connection,
        xcb_grab_key_checked(m_connection, 0, m_root,
                             XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_2, w,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    // xcb_request_check gives nullptr when the grab succeeded.
    ASSERT_EQ(error, nullptr);

    StartProbe(&m_first, "xcb", m_display, 2);
    const ProbeStart start = ReadProbeStart(m_first);
    ASSERT_TRUE(start.ready);
    // One failure only: change-wallpaper, whose single variant is taken. Typing it with NumLock
    // off then gives no id, while the other hotkeys still work.
    EXPECT_EQ(start.errors, QStringList{kAccessDenied});
    TypeSteps(m_first, {
                           {"ctrl+shift+w", 0, 0},
                           {"ctrl+shift+a", GlobalHotkeys::kShowHide, 0},
                           {"ctrl+shift+q", GlobalHotkeys::kShowClock, 0},
                       });
}

TEST(GlobalHotkeysTest, OffscreenPlatformReportsEveryHotkeyOnce) {
    EnsureTestApplication();
    QProcess probe;
    // No display and wanted 0, so the probe reports and exits at once without waiting for presses.
    StartProbe(&probe, "offscreen", QString(), 0);
    const ProbeStart start = ReadProbeStart(probe);
    EXPECT_TRUE(probe.waitForFinished(kTestWaitMs));
    StopProcess(&probe);
    ASSERT_TRUE(start.ready);
    EXPECT_EQ(start.errors, QStringList(7, kNoDesktop));
    EXPECT_EQ(start.again, "0");
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
}

// Runs GlobalHotkeys in this process. HotkeysRegistered turns true after the first RegisterAll
// even though all seven failed, and the second call reports nothing again.
TEST(GlobalHotkeysTest, WithoutAGuiApplicationEveryHotkeyFailsOnceWithoutCrashing) {
    EnsureTestApplication();
    GlobalHotkeys hotkeys;
    EXPECT_FALSE(GlobalHotkeys::HotkeysRegistered());
    EXPECT_EQ(hotkeys.RegisterAll(), QStringList(7, kNoDesktop));
    EXPECT_TRUE(GlobalHotkeys::HotkeysRegistered());
    EXPECT_TRUE(hotkeys.RegisterAll().isEmpty());
    hotkeys.UnregisterAll();
}

}  // namespace
