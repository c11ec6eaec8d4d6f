// The calendar's note tooltip on a real X server (Xvfb, no window manager):
// the pointer rests on a noted day while another window has the focus, as on
// a desktop that focuses on click, and the tooltip window shows the day's
// notes.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

#include "testprocesses.h"

namespace {

class CalendarTooltipX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        m_xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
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

    QString Line() {
        QByteArray line;
        return ReadProcessLine(m_probe, &line) ? QString::fromUtf8(line) : QString();
    }

    QProcess m_xvfb;
    QProcess m_probe;
    QString m_display;
    std::unique_ptr<ScopedEnv> m_env;
};

TEST_F(CalendarTooltipX11Test, ANotedDayShowsItsNotesWhileAnotherWindowHasTheFocus) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    m_probe.setProcessEnvironment(env);
    m_probe.setProcessChannelMode(QProcess::SeparateChannels);
    m_probe.start(ZRV_CALENDAR_TOOLTIP_PROBE, {QString::number(kTestWaitMs * 3)});
    const QStringList ready = Line().split(' ');
    ASSERT_EQ(ready.size(), 5) << ready.join(' ').toStdString();
    ASSERT_EQ(ready[0], "ready");

    // A real pointer: moved by the server's test extension onto the day.
    ToolResult moved =
        RunTool("xdotool", {"mousemove", QString::number(ready[1].toInt() - 2), ready[2]});
    ASSERT_EQ(moved.exitCode, 0);
    moved = RunTool("xdotool", {"mousemove", ready[1], ready[2]});
    ASSERT_EQ(moved.exitCode, 0);

    const QStringList tip = Line().split(' ');
    ASSERT_EQ(tip.size(), 4) << tip.join(' ').toStdString();
    ASSERT_EQ(tip[0], "tooltip");
    EXPECT_EQ(tip[3], "Mum|Dentist");
    // The tooltip is a window the server shows: one of the probe's windows on
    // screen has its size.
    const ToolResult shown =
        RunTool("xdotool", {"search", "--onlyvisible", "--class", "zrv_calendar_tooltip_probe"});
    ASSERT_EQ(shown.exitCode, 0);
    const std::string size = (tip[1] + "x" + tip[2]).toStdString();
    bool found = false;
    for (const QString& id : QString::fromStdString(shown.output).split('\n')) {
        const ToolResult geometry = RunTool("xdotool", {"getwindowgeometry", id});
        found = found || geometry.output.find("Geometry: " + size) != std::string::npos;
    }
    EXPECT_TRUE(found) << "no window of " << size << " among " << shown.output;
}

}  // namespace
