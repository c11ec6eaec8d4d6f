// The on-screen clock on a real X server: a minute whose text is wider grows
// the window's shape, which the program draws whole at once; the server's
// Expose of the gained pixels would only wake it again. Exposures from
// another window leaving the clock still come.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

#include <QProcess>
#include <QProcessEnvironment>

#include "testprocesses.h"

namespace {

TEST(ClockExposeX11, AGrowingShapeBringsNoExposeButAnUncoveredClockDoes) {
    EnsureTestApplication();
    QProcess xvfb;
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.waitForStarted(kTestWaitMs)) << "Xvfb is not installed";
    QByteArray number;
    ASSERT_TRUE(ReadProcessLine(xvfb, &number)) << "Xvfb did not start";
    const QByteArray display = ":" + number;
    xcb_connection_t* x = xcb_connect(display.constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(x), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", QString::fromUtf8(display));
    probe.setProcessEnvironment(env);
    probe.start(ZRV_CLOCK_EXPOSE_PROBE, {QString::number(kTestWaitMs * 3)});
    const auto line = [&] {
        QByteArray read;
        return ReadProcessLine(probe, &read) ? read : QByteArray();
    };
    ASSERT_EQ(line(), "ready");
    probe.write("grow\n");
    ASSERT_EQ(line(), "grown");

    // Another program's menu-like window over the whole screen, then gone.
    const xcb_window_t cover = xcb_generate_id(x);
    const std::uint32_t overrideRedirect[] = {1};
    xcb_create_window(x, XCB_COPY_FROM_PARENT, cover, root, 0, 0, 640, 480, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      overrideRedirect);
    xcb_map_window(x, cover);
    xcb_unmap_window(x, cover);
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    probe.write("report\n");
    const QByteArray report = line();
    EXPECT_TRUE(report.startsWith("growth 0 uncover ")) << report.toStdString();
    EXPECT_NE(report, "growth 0 uncover 0") << "an uncovered clock must be told to paint";

    StopProcess(&probe);
    xcb_disconnect(x);
    StopProcess(&xvfb);
}

}  // namespace
