// The configuration dialog of the running program, worked as a screen reader
// user or a test robot works it: over the accessibility bus, by the names of
// its controls. One value on each of three pages is changed and confirmed;
// the clock shows its new format at once, the wallpaper changer that was
// switched on answers its hotkey, and the settings file holds all three
// after the program has ended.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "accessibilityprogramtest.h"

namespace {

const QString kDriver = QStringLiteral(ZRV_ATSPI_DIR "/configure.py");
constexpr int kDriverWaitMs = 60000;

using ConfigDialogTest = AccessibilityProgramTest;

TEST_F(ConfigDialogTest, ThreePagesChangedOverTheAccessibilityBusTakeEffect) {
    // A folder with one picture is already among the changer's folders; the
    // changer itself is off, and its day's change has been made, so only the
    // hotkey changes the wallpaper today.
    const QString pictures = m_session.Path(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(0x30, 0x90, 0x60));
    ASSERT_TRUE(picture.save(pictures + QStringLiteral("/meadow.png")));
    m_session.WriteSettings({{"ClockSettings/ClockFormat", "%H:%M"},
                             {"WallpaperSettings/Path", pictures + "/*"},
                             {"WallpaperSettings/Enabled", 0},
                             {"WallpaperSettings/LastChanged",
                              QDateTime::currentDateTime().toString("MM/dd/yyyy HH:mm:ss")}});

    ASSERT_TRUE(StartAccessibilityBus()) << "no accessibility bus";
    m_session.SetEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"),
                             QStringLiteral("1"));
    StartProgram({});
    VisibleWindow(kFrameTitle);
    const QString clock = VisibleWindow(kClockTitle);
    ASSERT_FALSE(clock.isEmpty());
    const int narrowWidth = m_session.Window(clock)->rect.width();

    const ToolRun driver =
        m_session.Run(QStringLiteral("/usr/bin/python3"), {kDriver}, kDriverWaitMs);
    ASSERT_EQ(driver.exitCode, 0) << driver.out.toStdString() << driver.err.toStdString()
                                  << ProgramLog();
    EXPECT_TRUE(driver.out.contains("done")) << driver.out.toStdString();

    // The clock took its new format, seconds and all, without a restart.
    EXPECT_TRUE(PollUntil(
        [&] {
            const auto window = m_session.Window(clock);
            return window && window->rect.width() > narrowWidth;
        },
        kTestWaitMs))
        << "the clock stayed " << narrowWidth << " pixels wide";

    // The changer now answers Ctrl+Shift+W: the picture goes on the root window.
    const QString written = m_session.Path(QStringLiteral("zorvane-home/ZorvaneCurWP.bmp"));
    EXPECT_FALSE(QFileInfo::exists(written));
    ASSERT_TRUE(m_session.PressKeys(QStringLiteral("ctrl+shift+w")));
    EXPECT_TRUE(PollUntil(
        [&] {
            return m_session.Run(QStringLiteral("xprop"), {"-root", "_XROOTPMAP_ID"})
                .out.contains("pixmap id");
        },
        kTestWaitMs))
        << ProgramLog();
    EXPECT_TRUE(QFileInfo::exists(written));

    ASSERT_TRUE(TerminateProgram(&m_program)) << ProgramLog();
    EXPECT_EQ(m_session.ReadSetting(QStringLiteral("AppSettings/MainFrameVisible")).toInt(), 0);
    EXPECT_EQ(m_session.ReadSetting(QStringLiteral("ClockSettings/ClockFormat")).toString(),
              "%H:%M:%S");
    EXPECT_EQ(m_session.ReadSetting(QStringLiteral("WallpaperSettings/Enabled")).toInt(), 1);
    EXPECT_EQ(m_session.ReadSetting(QStringLiteral("WallpaperSettings/ID")).toInt(), 1);
}

}  // namespace
