// The on-screen windows on a real X server without a window manager: a
// window that comes over the alarm text is answered by a raise, heard from
// the server's stacking news (nothing raises the text on a timer).
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include "testprocesses.h"

namespace {

class StackingX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        m_xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        ASSERT_TRUE(m_xvfb.waitForStarted(kTestWaitMs)) << "Xvfb is not installed";
        QByteArray number;
        ASSERT_TRUE(ReadProcessLine(m_xvfb, &number)) << "Xvfb did not start";
        m_display = ":" + number;
        m_x = xcb_connect(m_display.constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_x), 0);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", QString::fromUtf8(m_display));
        m_probe.setProcessEnvironment(env);
        m_probe.setProcessChannelMode(QProcess::SeparateChannels);
        m_probe.start(ZRV_STACKING_PROBE, {QString::number(kTestWaitMs * 3)});
        const QList<QByteArray> ready = Line().split(' ');
        ASSERT_EQ(ready.size(), 2) << ready.join(' ').toStdString();
        ASSERT_EQ(ready[0], "ready");
        m_text = xcb_window_t(ready[1].toULong());
    }

    void TearDown() override {
        StopProcess(&m_probe);
        if (m_x != nullptr) {
            xcb_disconnect(m_x);
        }
        StopProcess(&m_xvfb);
    }

    QByteArray Line() {
        QByteArray line;
        return ReadProcessLine(m_probe, &line) ? line : QByteArray();
    }

    // A plain window of another program over the whole screen.
    xcb_window_t MapCover(bool overrideRedirect) {
        const xcb_window_t window = xcb_generate_id(m_x);
        const std::uint32_t values[] = {overrideRedirect ? 1u : 0u};
        xcb_create_window(m_x, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 640, 480, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(m_x, window);
        xcb_flush(m_x);
        return window;
    }

    // Whether the text is the top window once the server has handled what
    // the probe sent after it said "raised".
    bool TextOnTop() {
        const QDeadlineTimer deadline(kTestWaitMs);
        do {
            const std::vector<xcb_window_t> stack = Stack();
            if (!stack.empty() && stack.back() == m_text) {
                return true;
            }
        } while (!deadline.hasExpired() && !m_probe.waitForReadyRead(10));
        return false;
    }

    // The root's children from the bottom up.
    std::vector<xcb_window_t> Stack() {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(m_x, xcb_query_tree(m_x, m_root), nullptr), &std::free);
        if (!tree) {
            return {};
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        return {children, children + xcb_query_tree_children_length(tree.get())};
    }

    QProcess m_xvfb;
    QProcess m_probe;
    QByteArray m_display;
    xcb_connection_t* m_x = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_text = 0;
};

TEST_F(StackingX11Test, AWindowThatComesOverTheTextIsAnsweredByARaise) {
    const xcb_window_t cover = MapCover(false);
    ASSERT_EQ(Line(), "raised");
    ASSERT_TRUE(TextOnTop());

    // Raised over the text again: answered again.
    const std::uint32_t above[] = {XCB_STACK_MODE_ABOVE};
    xcb_configure_window(m_x, cover, XCB_CONFIG_WINDOW_STACK_MODE, above);
    xcb_flush(m_x);
    ASSERT_EQ(Line(), "raised");
    EXPECT_TRUE(TextOnTop());
}

}  // namespace
