#include "platform/stacking/windowstacking.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <xcb/xcb.h>

#include "testprocesses.h"

namespace {

// An Xvfb of its own and a connection to it; windows are made by the test.
class WindowStackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        m_xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "320x240x24", "-nolisten", "tcp"});
        ASSERT_TRUE(m_xvfb.waitForStarted(kTestWaitMs)) << "Xvfb is not installed";
        QByteArray number;
        ASSERT_TRUE(ReadProcessLine(m_xvfb, &number)) << "Xvfb did not start";
        const QByteArray display = ":" + number.trimmed();
        m_c = xcb_connect(display.constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_c), 0);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }

    void TearDown() override {
        if (m_c != nullptr) {
            xcb_disconnect(m_c);
        }
        StopProcess(&m_xvfb);
    }

    xcb_window_t Window(xcb_window_t parent, bool mapped) {
        const xcb_window_t id = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, id, parent, 10, 10, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (mapped) {
            xcb_map_window(m_c, id);
        }
        xcb_flush(m_c);
        return id;
    }

    void Raise(xcb_window_t id) {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_c, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_flush(m_c);
    }

    QProcess m_xvfb;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
};

TEST_F(WindowStackingTest, OnlyViewableWindowsAboveCount) {
    const xcb_window_t clock = Window(m_root, true);
    EXPECT_EQ(IsTopmostWindow(m_c, clock), true);

    // A window made later lies above; hidden, it covers nothing.
    const xcb_window_t other = Window(m_root, false);
    EXPECT_EQ(IsTopmostWindow(m_c, clock), true);
    xcb_map_window(m_c, other);
    xcb_flush(m_c);
    EXPECT_EQ(IsTopmostWindow(m_c, clock), false);
    EXPECT_EQ(IsTopmostWindow(m_c, other), true);

    Raise(clock);
    EXPECT_EQ(IsTopmostWindow(m_c, clock), true);
    EXPECT_EQ(IsTopmostWindow(m_c, other), false);
}

// A window manager puts a frame around a window; the frame's place counts.
TEST_F(WindowStackingTest, AFramedWindowStandsWhereItsFrameStands) {
    const xcb_window_t frame = Window(m_root, true);
    const xcb_window_t clock = Window(frame, true);
    EXPECT_EQ(IsTopmostWindow(m_c, clock), true);
    const xcb_window_t other = Window(m_root, true);
    EXPECT_EQ(IsTopmostWindow(m_c, clock), false);
    Raise(frame);
    EXPECT_EQ(IsTopmostWindow(m_c, clock), true);
    EXPECT_EQ(IsTopmostWindow(m_c, other), false);
}

TEST_F(WindowStackingTest, WithoutAnAnswerNothingIsClaimed) {
    EXPECT_EQ(IsTopmostWindow(nullptr, 1), std::nullopt);
    EXPECT_EQ(IsTopmostWindow(m_c, 0), std::nullopt);
    // A window that does not exist.
    EXPECT_EQ(IsTopmostWindow(m_c, 0x7fffff), std::nullopt);
    // Without an X11 platform (the tests run offscreen) the program's own
    // connection gives nothing either.
    EXPECT_EQ(IsTopmostWindow(uintptr_t(1)), std::nullopt);
}

}  // namespace
