#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "platform/gsettingswallpapersetter.h"
#include "platform/plasmawallpapersetter.h"
#include "platform/quietwallpapersetter.h"
#include "platform/unavailablewallpapersetter.h"
#include "platform/wallpapersnapshot.h"
#include "platform/x11/desktopwallpaper.h"
#include "platform/x11/x11rootwallpapersetter.h"
#include "platform/xfconfwallpapersetter.h"
#include "testbmp.h"

namespace {

TEST(ChooseWallpaperDesktop, FollowsTheFirstKnownDesktopName) {
    using D = WallpaperDesktop;
    const struct {
        const char* desktop;
        const char* display;
        const char* wayland;
        D expected;
    } cases[] = {
        {"GNOME", ":0", "", D::Gnome},
        {"ubuntu:GNOME", ":0", "wayland-0", D::Gnome},
        {"GNOME-Flashback:GNOME", ":0", "", D::Gnome},
        {"Unity", ":0", "", D::Gnome},
        {"Budgie:GNOME", ":0", "", D::Gnome},
        {"X-Cinnamon", ":0", "", D::Cinnamon},
        {"Cinnamon", ":0", "", D::Cinnamon},
        {"MATE", ":0", "", D::Mate},
        {"KDE", "", "wayland-0", D::Plasma},
        {"XFCE", ":0", "", D::Xfce},
        {"xfce", ":0", "", D::Xfce},
        {"LXDE", ":0", "", D::X11Root},
        {"i3", ":1", "", D::X11Root},
        {"", ":0", "", D::X11Root},
        {"sway", ":0", "wayland-1", D::None},
        {"LXDE", "", "", D::None},
        {"", "", "", D::None},
        {"GNOMEX", "", "", D::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseWallpaperDesktop(c.desktop, c.display, c.wayland), c.expected)
            << "\"" << c.desktop << "\" display \"" << c.display << "\" wayland \"" << c.wayland
            << "\"";
    }
}

TEST(MakeWallpaperSetter, BuildsTheSetterOfTheChosenKind) {
    auto gnome = MakeWallpaperSetter("Budgie:GNOME", ":0", "");
    auto* gs = dynamic_cast<GsettingsWallpaperSetter*>(gnome.get());
    ASSERT_NE(gs, nullptr);
    EXPECT_EQ(gs->WhichDesktop(), GsettingsWallpaperSetter::Desktop::Gnome);
    auto mate = MakeWallpaperSetter("MATE", ":0", "");
    ASSERT_NE(dynamic_cast<GsettingsWallpaperSetter*>(mate.get()), nullptr);
    EXPECT_EQ(dynamic_cast<GsettingsWallpaperSetter*>(mate.get())->WhichDesktop(),
              GsettingsWallpaperSetter::Desktop::Mate);
    EXPECT_NE(dynamic_cast<PlasmaWallpaperSetter*>(MakeWallpaperSetter("KDE", "", "").get()),
              nullptr);
    EXPECT_NE(dynamic_cast<XfconfWallpaperSetter*>(MakeWallpaperSetter("XFCE", ":0", "").get()),
              nullptr);
    EXPECT_NE(dynamic_cast<X11RootWallpaperSetter*>(MakeWallpaperSetter("LXDE", ":0", "").get()),
              nullptr);
}

TEST(MakeWallpaperSetter, NoWayKnownFailsWithTheReason) {
    const struct {
        const char* desktop;
        const char* wayland;
        const char* reason;
    } cases[] = {
        {"", "", "No way is known to set the wallpaper of an unnamed desktop without an X display"},
        {"LXDE", "",
         "No way is known to set the wallpaper of the desktop \"LXDE\" without an X display"},
        {"sway", "wayland-1",
         "No way is known to set the wallpaper of the desktop \"sway\" under Wayland"},
    };
    for (const auto& c : cases) {
        auto setter = MakeWallpaperSetter(c.desktop, c.wayland[0] ? ":0" : "", c.wayland);
        std::string error;
        EXPECT_FALSE(setter->Apply("/tmp/ZorvaneCurWP.bmp", 2, &error)) << c.desktop;
        EXPECT_EQ(error, c.reason);
    }
}

TEST(QuietWallpaperSetter, WritesOnlyTheFirstFailureToStandardError) {
    QuietWallpaperSetter setter(std::make_unique<UnavailableWallpaperSetter>("no desktop here"));
    testing::internal::CaptureStderr();
    std::string error;
    EXPECT_FALSE(setter.Apply("/tmp/a.bmp", 0, &error));
    EXPECT_EQ(error, "no desktop here");
    EXPECT_FALSE(setter.Apply("/tmp/a.bmp", 0, nullptr));
    EXPECT_FALSE(setter.Apply("/tmp/a.bmp", 1, &error));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zorvane: cannot set the desktop wallpaper: no desktop here\n");
}

TEST(QuietWallpaperSetter, SuccessWritesNothingAndALaterFailureIsStillShown) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string bmp = dir.filePath("ZorvaneCurWP.bmp").toStdString();
    ASSERT_TRUE(WriteTestBmp(bmp, 2, 2, 24, false, [](int, int) { return 0u; }));
    // Succeeds for a picture that can be copied, as the desktop setters do
    // first; no desktop is needed for that.
    class CopyingSetter final : public WallpaperSetter {
    public:
        bool Apply(const std::string& path, int, std::string* error) override {
            WallpaperSnapshot copy;
            return copy.Take(path, error);
        }
    };
    QuietWallpaperSetter setter(std::make_unique<CopyingSetter>());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(setter.Apply(bmp, 2, nullptr));
    EXPECT_FALSE(setter.Apply(dir.filePath("none.bmp").toStdString(), 2, nullptr));
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written.rfind("zorvane: cannot set the desktop wallpaper: Cannot read", 0), 0u)
        << written;
}

TEST(WallpaperSnapshot, EachCopyHasANewNameAndOnlyCopiesOfThePictureAreRemoved) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bmp = dir.filePath("ZorvaneCurWP.bmp");
    for (const char* other :
         {"ZorvaneCurWP-old.bmp", "ZorvaneCurWP-12.png", "Other-12.bmp", "ZorvaneCurWP-.bmp"}) {
        QFile file(dir.filePath(other));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(WriteTestBmp(bmp.toStdString(), 2, 2, 24, false, [](int, int) { return 1u; }));
    WallpaperSnapshot first, second;
    std::string error;
    ASSERT_TRUE(first.Take(bmp.toStdString(), &error)) << error;
    ASSERT_TRUE(second.Take(bmp.toStdString(), &error)) << error;
    EXPECT_NE(first.Path(), second.Path());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(first.Path())));
    second.RemoveOthers();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(first.Path())));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(second.Path())));
    QStringList expected{
        "Other-12.bmp",        "ZorvaneCurWP-.bmp",
        "ZorvaneCurWP-12.png", "ZorvaneCurWP-old.bmp",
        "ZorvaneCurWP.bmp",    QFileInfo(QString::fromStdString(second.Path())).fileName()};
    QStringList found = QDir(dir.path()).entryList(QDir::Files);
    expected.sort();
    found.sort();
    EXPECT_EQ(found, expected) << found.join(' ').toStdString();
    const QString kept = QString::fromStdString(second.Path());
    second.Discard();
    EXPECT_FALSE(QFile::exists(kept));
}

}  // namespace
