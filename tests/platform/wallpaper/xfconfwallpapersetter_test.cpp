/*
 * Tests the xfconf wallpaper setter against a real xfconfd on a private session bus, with its
 * channels kept under a temporary config folder. SetUp starts the bus, exports its address and the
 * config folder, and writes an 8x6, 24-bit BMP. Tests that need xfconfd start it and wait until a
 * write to a throwaway channel succeeds. Each test seeds and reads xfce4-desktop properties
 * through the xfconf-query tool and expects exactly one copy of the image next to the source. The
 * listing parser ImageProperties is tested on a plain string, with no daemon running.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <string>

#include "platform/xfconfwallpapersetter.h"
#include "testbmp.h"
#include "testprocesses.h"

namespace {

// The daemon is started from this fixed path; if it is not there, StartXfconfd fails at
// waitForStarted with the "not installed" message.
const char kXfconfd[] = "/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd";

// A real xfconfd on a private session bus, keeping its channels below a
// temporary XDG_CONFIG_HOME.
class XfconfWallpaperSetterTest : public ::testing::Test {
protected:
    // The environment is set here, before StartXfconfd copies systemEnvironment. That way xfconfd
    // and every xfconf-query run reach the private bus and keep their channels under the temporary
    // folder.
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        const QString address = StartPrivateBus(&m_bus, m_dir.path());
        ASSERT_FALSE(address.isEmpty()) << "the bus did not start";
        m_busEnv = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        m_config =
            std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        // The source image is placed in the temporary folder, which is also where CopyPath looks
        // for the setter's copy.
        m_bmp = m_dir.filePath("ZorvaneCurWP.bmp").toStdString();
        ASSERT_TRUE(WriteTestBmp(m_bmp, 8, 6, 24, false,
                                 [](int x, int y) { return Quadrants(x, y, 8, 6); }));
    }

    // xfconfd is stopped first, while the bus it is connected to is still running.
    void TearDown() override {
        StopProcess(&m_xfconfd);
        StopProcess(&m_bus);
    }

    void StartXfconfd() {
        m_xfconfd.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        m_xfconfd.start(kXfconfd, {});
        ASSERT_TRUE(m_xfconfd.waitForStarted(kTestWaitMs)) << "xfconfd is not installed";
        // The bus starts nothing on demand, so a query answers only once
        // this xfconfd has its name; and a freshly started xfconfd may
        // refuse its first writes while it is still setting up, so it is up
        // when a write to a channel of the test's own goes through.
        const QDeadlineTimer deadline(kTestWaitMs);
        while (RunTool("xfconf-query",
                       {"-c", "zrv-test-ready", "-p", "/up", "-n", "-t", "bool", "-s", "true"})
                   .exitCode != 0) {
            ASSERT_FALSE(deadline.hasExpired()) << "xfconfd did not come up";
            ASSERT_EQ(m_xfconfd.state(), QProcess::Running) << "xfconfd ended";
            QThread::msleep(20);
        }
    }

    // -n creates the property if it is missing and -t gives its type. A failed write ends only
    // this helper, because ASSERT returns from a void function, not from the test.
    static void SetProperty(const std::string& property, const char* type, const std::string& v) {
        ASSERT_EQ(
            RunTool("xfconf-query", {"-c", "xfce4-desktop", "-p", QString::fromStdString(property),
                                     "-n", "-t", type, "-s", QString::fromStdString(v)})
                .exitCode,
            0);
    }

    // An absent property makes xfconf-query exit with a non-zero code, which shows up here as
    // "(missing)" so checks can compare it like any other value.
    static std::string Property(const std::string& property) {
        const ToolResult r = RunTool(
            "xfconf-query", {"-c", "xfce4-desktop", "-p", QString::fromStdString(property)});
        return r.exitCode == 0 ? r.output : "(missing)";
    }

    // Exactly one copy must exist after each Apply. If there is none, an empty path is returned,
    // so the comparisons that follow fail instead of indexing an empty list.
    std::string CopyPath() const {
        const QStringList copies =
            QDir(m_dir.path()).entryList({"ZorvaneCurWP-*.bmp"}, QDir::Files, QDir::Name);
        EXPECT_EQ(copies.size(), 1) << copies.join(' ').toStdString();
        return copies.isEmpty() ? std::string() : m_dir.filePath(copies.front()).toStdString();
    }

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_xfconfd;
    std::unique_ptr<ScopedEnv> m_busEnv, m_config;
    std::string m_bmp;
};

// Two workspace backdrops are seeded, and only the first has a style (5). Both must end up with
// the copy and the mapped style for each of the three styles. The unrelated single-workspace flag
// must stay untouched, and no monitor0 backdrop may be created while listed backdrops exist.
TEST_F(XfconfWallpaperSetterTest, EveryListedBackdropGetsTheCopyAndTheStyle) {
    StartXfconfd();
    const std::string a = "/backdrop/screen0/monitorVirtual-1/workspace0/";
    const std::string b = "/backdrop/screen0/monitorVirtual-1/workspace1/";
    SetProperty(a + "last-image", "string", "/old/a.jpg");
    SetProperty(a + "image-style", "int", "5");
    SetProperty(b + "last-image", "string", "/old/b.jpg");
    SetProperty("/backdrop/single-workspace-mode", "bool", "true");
    XfconfWallpaperSetter setter;
    const struct {
        int style;
        const char* imageStyle;
    } cases[] = {{0, "1"}, {1, "2"}, {2, "3"}};
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(setter.Apply(m_bmp, c.style, &error)) << error;
        // CopyPath expects a single match after every pass, so each Apply must leave no earlier
        // copy behind.
        const std::string copy = CopyPath();
        for (const std::string& backdrop : {a, b}) {
            EXPECT_EQ(Property(backdrop + "last-image"), copy) << backdrop;
            EXPECT_EQ(Property(backdrop + "image-style"), c.imageStyle) << backdrop;
        }
    }
    EXPECT_EQ(Property("/backdrop/single-workspace-mode"), "true");
    EXPECT_EQ(Property("/backdrop/screen0/monitor0/workspace0/last-image"), "(missing)");
}

// With no backdrop in the channel, the setter must create screen0/monitor0/workspace0. Style 2 is
// then stored as image-style "3".
TEST_F(XfconfWallpaperSetterTest, EmptyChannelGetsTheFirstBackdrop) {
    StartXfconfd();
    std::string error;
    ASSERT_TRUE(XfconfWallpaperSetter().Apply(m_bmp, 2, &error)) << error;
    EXPECT_EQ(Property("/backdrop/screen0/monitor0/workspace0/last-image"), CopyPath());
    EXPECT_EQ(Property("/backdrop/screen0/monitor0/workspace0/image-style"), "3");
}

// No xfconfd is started, and the bus starts nothing on demand, so the setter's xfconf-query call
// fails. rfind at position 0 checks that the error begins with this prefix.
TEST_F(XfconfWallpaperSetterTest, WithoutXfconfdGivesFalseAndTheReason) {
    std::string error;
    EXPECT_FALSE(XfconfWallpaperSetter().Apply(m_bmp, 0, &error));
    EXPECT_EQ(error.rfind("xfconf-query failed", 0), 0u) << error;
}

TEST(XfconfImageProperties, OnlyBackdropImagesAreTaken) {
    const std::string listing =
        "/backdrop/screen0/monitor0/image-path\n"
        "/backdrop/screen0/monitor0/workspace0/last-image\n"
        "/backdrop/screen0/monitor0/workspace0/image-style\n"
        "/backdrop/screen0/monitoreDP-1/workspace3/last-image\r\n"
        "/desktop-icons/last-image\n"
        "/backdrop/last-image-x\n";
    // Only keys under /backdrop/ that end exactly in /last-image are kept, in listing order.
    // image-path, image-style, /desktop-icons and last-image-x are dropped, and the trailing \r on
    // the eDP-1 line is not part of the result.
    EXPECT_EQ(XfconfWallpaperSetter::ImageProperties(listing),
              (std::vector<std::string>{"/backdrop/screen0/monitor0/workspace0/last-image",
                                        "/backdrop/screen0/monitoreDP-1/workspace3/last-image"}));
}

}  // namespace
