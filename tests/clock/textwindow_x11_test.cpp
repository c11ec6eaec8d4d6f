// The alarm text window on a real X server (Xvfb with a white root and no
// window manager): only its letters and their shadow reach the screen, and
// the mouse works on them; at single scale and at double scale, where the
// letters and the shape follow the screen's own pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <cstdlib>

#include "testprocesses.h"

namespace {

// The parameter is the program's scale (QT_SCALE_FACTOR).
class TextWindowX11Test : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        m_xvfb.start("Xvfb",
                     {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-wr"});
        ASSERT_TRUE(m_xvfb.waitForStarted(kTestWaitMs)) << "Xvfb is not installed";
        QByteArray number;
        ASSERT_TRUE(ReadProcessLine(m_xvfb, &number)) << "Xvfb did not start";
        m_display = ":" + QString::fromUtf8(number);
        m_env = std::make_unique<ScopedEnv>("DISPLAY", m_display.toUtf8());
    }

    void TearDown() override {
        StopProcess(&m_probe);
        m_env.reset();
        StopProcess(&m_xvfb);
    }

    // Starts the probe with `text` and reads where its window is.
    void StartProbe(const QString& text) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_SCALE_FACTOR", QString::number(GetParam()));
        // An X11 session, whatever session runs the test.
        env.insert("XDG_SESSION_TYPE", "x11");
        env.remove("WAYLAND_DISPLAY");
        env.remove("SWAYSOCK");
        m_probe.setProcessEnvironment(env);
        m_probe.setProcessChannelMode(QProcess::SeparateChannels);
        m_probe.start(ZRV_TEXT_WINDOW_PROBE,
                      {m_dir.path(), text, QString::number(kTestWaitMs * 3)});
        const QStringList ready = Line().split(' ');
        ASSERT_EQ(ready.size(), 5) << ready.join(' ').toStdString();
        ASSERT_EQ(ready[0], "ready");
        m_window = QRect(ready[1].toInt(), ready[2].toInt(), ready[3].toInt(), ready[4].toInt());
        m_drawn = QImage(m_dir.filePath("drawn.png")).convertToFormat(QImage::Format_RGB32);
        m_shape = QImage(m_dir.filePath("shape.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(m_drawn.size(), m_window.size());
        ASSERT_EQ(m_shape.size(), m_window.size());
    }

    QString Line() {
        QByteArray line;
        return ReadProcessLine(m_probe, &line) ? QString::fromUtf8(line) : QString();
    }

    QImage Screenshot() {
        const QString path = m_dir.filePath("screen.png");
        const ToolResult r = RunTool("import", {"-display", m_display, "-window", "root", path});
        EXPECT_EQ(r.exitCode, 0);
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    bool Inside(QPoint p) const { return m_shape.pixel(p) == qRgb(255, 255, 255); }

    void Xdotool(const QStringList& args) {
        const ToolResult r = RunTool("xdotool", args);
        ASSERT_EQ(r.exitCode, 0) << args.join(' ').toStdString();
    }

    QTemporaryDir m_dir;
    QProcess m_xvfb;
    QProcess m_probe;
    QString m_display;
    std::unique_ptr<ScopedEnv> m_env;
    QRect m_window;
    QImage m_drawn;
    QImage m_shape;
};

// With a compositing manager on the screen (it owns _NET_WM_CM_S0) the
// window has an alpha channel, as compositors show a window's pixels without
// its shape; without one it stays an opaque window cut by its shape.
TEST_P(TextWindowX11Test, AnAlphaChannelOnlyWhereACompositingManagerRuns) {
    for (const bool compositing : {false, true}) {
        SCOPED_TRACE(compositing ? "compositing" : "no compositing manager");
        xcb_connection_t* manager = nullptr;
        if (compositing) {
            // A stand-in compositing manager: the selection's owner.
            manager = xcb_connect(m_display.toUtf8().constData(), nullptr);
            ASSERT_EQ(xcb_connection_has_error(manager), 0);
            const xcb_window_t owner = xcb_generate_id(manager);
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(manager)).data;
            xcb_create_window(manager, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
            const std::string name = "_NET_WM_CM_S0";
            xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
                manager, xcb_intern_atom(manager, 0, std::uint16_t(name.size()), name.c_str()),
                nullptr);
            ASSERT_NE(atom, nullptr);
            xcb_set_selection_owner(manager, owner, atom->atom, XCB_CURRENT_TIME);
            std::free(atom);
            std::free(xcb_get_input_focus_reply(manager, xcb_get_input_focus(manager), nullptr));
        }
        StartProbe("Ox");
        const ToolResult info = RunTool("xwininfo", {"-display", m_display, "-name", "AlarmText"});
        EXPECT_EQ(info.exitCode, 0);
        EXPECT_NE(info.output.find(compositing ? "Depth: 32" : "Depth: 24"), std::string::npos)
            << info.output;
        StopProcess(&m_probe);
        if (manager != nullptr) {
            xcb_disconnect(manager);
        }
    }
}

TEST_P(TextWindowX11Test, OnlyTheShapeReachesTheScreen) {
    StartProbe("Ox");
    const QImage screen = Screenshot();
    ASSERT_FALSE(screen.isNull());
    int letters = 0;
    int shadow = 0;
    for (int y = 0; y < m_window.height(); ++y) {
        for (int x = 0; x < m_window.width(); ++x) {
            const QRgb expected = Inside({x, y}) ? m_drawn.pixel(x, y) : qRgb(255, 255, 255);
            ASSERT_EQ(screen.pixel(m_window.topLeft() + QPoint(x, y)), expected) << x << "," << y;
            letters += expected == qRgb(255, 0, 0);
            shadow += expected == qRgb(0, 255, 0);
        }
    }
    EXPECT_GT(letters, 100 * GetParam() * GetParam());
    EXPECT_GT(shadow, 20 * GetParam());
}

// Nothing to show leaves the desktop untouched, not a black box.
TEST_P(TextWindowX11Test, EmptyTextLeavesTheDesktopAlone) {
    StartProbe("");
    ASSERT_FALSE(m_window.isEmpty());
    const QImage screen = Screenshot();
    ASSERT_FALSE(screen.isNull());
    for (int y = 0; y < m_window.height(); ++y) {
        for (int x = 0; x < m_window.width(); ++x) {
            ASSERT_EQ(screen.pixel(m_window.topLeft() + QPoint(x, y)), qRgb(255, 255, 255))
                << x << "," << y;
        }
    }
}

// A double click and a right click on a letter reach the main window; a drag
// moves the window even without a window manager to do it.
TEST_P(TextWindowX11Test, MouseOnTheLetters) {
    StartProbe("Ox");
    // A point on a letter that is a whole pixel of the window's own.
    QPoint ink(-1, -1);
    for (int y = 0; y < m_window.height() && ink.x() < 0; y += 2) {
        for (int x = 0; x < m_window.width(); x += 2) {
            if (Inside({x, y}) && Inside({x + 1, y}) && Inside({x, y + 1}) &&
                Inside({x + 1, y + 1})) {
                ink = QPoint(x, y);
                break;
            }
        }
    }
    ASSERT_GE(ink.x(), 0);
    const QPoint at = m_window.topLeft() + ink;
    const QString x = QString::number(at.x());
    const QString y = QString::number(at.y());

    Xdotool({"mousemove", x, y, "click", "--repeat", "2", "--delay", "100", "1"});
    EXPECT_EQ(Line(), "notify double");

    Xdotool({"click", "3"});
    EXPECT_EQ(Line(), QStringLiteral("notify menu %1 %2").arg(x, y));

    Xdotool({"mousedown", "1", "mousemove_relative", "--", "40", "30", "mouseup", "1"});
    EXPECT_EQ(Line(), QStringLiteral("moved %1 %2").arg(m_window.x() + 40).arg(m_window.y() + 30));
}

INSTANTIATE_TEST_SUITE_P(Scales, TextWindowX11Test, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Scale" + std::to_string(info.param);
                         });

}  // namespace
