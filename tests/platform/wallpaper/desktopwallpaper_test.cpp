/*
 * Checks how the wallpaper code picks a way to set the desktop background from the detected
 * session, along with the helpers around it. ChooseWallpaperDesktop maps a SessionKind, plus
 * whether the Plasma tool is present, to a WallpaperDesktop kind. MakeWallpaperSetter builds the
 * matching setter, or one whose Apply fails with a reason. QuietWallpaperSetter wraps another
 * setter to limit what reaches standard error. WallpaperSnapshot copies the picture under fresh
 * names and removes older copies.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "platform/gsettingswallpapersetter.h"
#include "platform/plasmaapplywallpapersetter.h"
#include "platform/plasmawallpapersetter.h"
#include "platform/quietwallpapersetter.h"
#include "platform/sessionkind.h"
#include "platform/swaybgwallpapersetter.h"
#include "platform/unavailablewallpapersetter.h"
#include "platform/wallpapersnapshot.h"
#include "platform/x11/desktopwallpaper.h"
#include "platform/x11/x11rootwallpapersetter.h"
#include "platform/xfconfwallpapersetter.h"
#include "testbmp.h"

namespace {

// The session of a desktop name list with an X display and a Wayland display.
SessionKind Session(const char* desktop, const char* display, const char* wayland,
                    const char* kdeVersion = "", const char* swaySocket = "") {
    // Feeds the given strings to SessionKind::Detect as the environment. kdeVersion and swaySocket
    // default to empty, as for a session that sets neither.
    SessionKind::Environment env;
    env.currentDesktop = desktop;
    env.display = display;
    env.waylandDisplay = wayland;
    env.kdeVersion = kdeVersion;
    env.swaySocket = swaySocket;
    return SessionKind::Detect(env);
}

// The desktop list is colon-separated and matched case-insensitively ("xfce"). An unknown name
// with an X display and no Wayland display falls back to the X root window. Under Wayland, or with
// no display at all, it yields None.
TEST(ChooseWallpaperDesktop, FollowsTheFirstKnownDesktopName) {
    using D = WallpaperDesktop;
    const struct {
        const char* desktop;
        const char* display;
        const char* wayland;
        const char* kdeVersion;
        bool plasmaTool;
        D expected;
    } cases[] = {
        {"GNOME", ":0", "", "", false, D::Gnome},
        {"ubuntu:GNOME", ":0", "wayland-0", "", false, D::Gnome},
        {"GNOME-Flashback:GNOME", ":0", "", "", false, D::Gnome},
        {"Unity", ":0", "", "", false, D::Gnome},
        {"Budgie:GNOME", ":0", "", "", false, D::Gnome},
        {"X-Cinnamon", ":0", "", "", false, D::Cinnamon},
        {"Cinnamon", ":0", "", "", false, D::Cinnamon},
        {"MATE", ":0", "", "", false, D::Mate},
        {"KDE", "", "wayland-0", "", false, D::Plasma},
        // Plasma 6 through its tool, when the tool is there; Plasma 5 keeps
        // the desktop script even with the tool installed.
        {"KDE", ":1", "wayland-0", "6", true, D::PlasmaTool},
        {"KDE", ":1", "wayland-0", "6", false, D::Plasma},
        {"KDE", ":0", "", "5", true, D::Plasma},
        {"XFCE", ":0", "", "", false, D::Xfce},
        {"xfce", ":0", "", "", false, D::Xfce},
        {"sway", ":0", "wayland-1", "", false, D::Sway},
        {"LXDE", ":0", "", "", false, D::X11Root},
        {"i3", ":1", "", "", false, D::X11Root},
        {"", ":0", "", "", false, D::X11Root},
        // The X server of XWayland paints no wallpaper anyone sees.
        {"Hyprland", ":0", "wayland-1", "", false, D::None},
        {"LXDE", "", "", "", false, D::None},
        {"", "", "", "", false, D::None},
        {"GNOMEX", "", "", "", false, D::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseWallpaperDesktop(Session(c.desktop, c.display, c.wayland, c.kdeVersion),
                                         c.plasmaTool),
                  c.expected)
            << "\"" << c.desktop << "\" display \"" << c.display << "\" wayland \"" << c.wayland
            << "\" KDE " << c.kdeVersion;
    }
}

// With an empty desktop list, a sway socket alone selects Sway, even though an X display and a
// Wayland display are both set.
TEST(ChooseWallpaperDesktop, SwayWithoutADesktopNameIsKnownByItsSocket) {
    EXPECT_EQ(
        ChooseWallpaperDesktop(Session("", ":0", "wayland-1", "", "/run/sway-ipc.sock"), false),
        WallpaperDesktop::Sway);
    // A name that is known wins over the socket.
    EXPECT_EQ(ChooseWallpaperDesktop(Session("GNOME", ":0", "wayland-1", "", "/run/s.sock"), false),
              WallpaperDesktop::Gnome);
}

// A dynamic_cast to each concrete class checks that the factory built the right kind; a null
// result means some other kind.
TEST(MakeWallpaperSetter, BuildsTheSetterOfTheChosenKind) {
    auto gnome = MakeWallpaperSetter(Session("Budgie:GNOME", ":0", ""), false);
    auto* gs = dynamic_cast<GsettingsWallpaperSetter*>(gnome.get());
    ASSERT_NE(gs, nullptr);
    EXPECT_EQ(gs->WhichDesktop(), GsettingsWallpaperSetter::Desktop::Gnome);
    auto mate = MakeWallpaperSetter(Session("MATE", ":0", ""), false);
    ASSERT_NE(dynamic_cast<GsettingsWallpaperSetter*>(mate.get()), nullptr);
    EXPECT_EQ(dynamic_cast<GsettingsWallpaperSetter*>(mate.get())->WhichDesktop(),
              GsettingsWallpaperSetter::Desktop::Mate);
    // The unique_ptr returned here is a temporary that lives to the end of the full expression, so
    // the pointer from get() stays valid for the cast.
    EXPECT_NE(dynamic_cast<PlasmaWallpaperSetter*>(
                  MakeWallpaperSetter(Session("KDE", "", ""), false).get()),
              nullptr);
    // Only this call passes true for the Plasma tool, with KDE version 6, which the table above
    // maps to PlasmaTool.
    EXPECT_NE(dynamic_cast<PlasmaApplyWallpaperSetter*>(
                  MakeWallpaperSetter(Session("KDE", "", "wayland-0", "6"), true).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<XfconfWallpaperSetter*>(
                  MakeWallpaperSetter(Session("XFCE", ":0", ""), false).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<SwaybgWallpaperSetter*>(
                  MakeWallpaperSetter(Session("sway", ":0", "wayland-1"), false).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<X11RootWallpaperSetter*>(
                  MakeWallpaperSetter(Session("LXDE", ":0", ""), false).get()),
              nullptr);
}

// The reason names the desktop in quotes, or says "unnamed" for an empty list. It ends with what
// is missing: no X display, or being under Wayland.
TEST(MakeWallpaperSetter, NoWayKnownFailsWithTheReason) {
    const struct {
        const char* desktop;
        const char* wayland;
        const char* reason;
    } cases[] = {
        {"", "", "No way is known to set the wallpaper of an unnamed desktop without an X display"},
        {"LXDE", "",
         "No way is known to set the wallpaper of the desktop \"LXDE\" without an X display"},
        {"Hyprland", "wayland-1",
         "No way is known to set the wallpaper of the desktop \"Hyprland\" under Wayland"},
    };
    for (const auto& c : cases) {
        auto setter =
            MakeWallpaperSetter(Session(c.desktop, c.wayland[0] ? ":0" : "", c.wayland), false);
        std::string error;
        // The setter is built even when no way is known; the failure shows only when Apply is
        // called.
        EXPECT_FALSE(setter->Apply("/tmp/ZorvaneCurWP.bmp", 2, &error)) << c.desktop;
        EXPECT_EQ(error, c.reason);
    }
}

TEST(QuietWallpaperSetter, WritesOnlyTheFirstFailureToStandardError) {
    QuietWallpaperSetter setter(std::make_unique<UnavailableWallpaperSetter>("no desktop here"));
    testing::internal::CaptureStderr();
    std::string error;
    // The wrapped setter's reason still comes back through the error argument.
    EXPECT_FALSE(setter.Apply("/tmp/a.bmp", 0, &error));
    EXPECT_EQ(error, "no desktop here");
    // A null error pointer is accepted. The repeated failures, with or without one, add nothing to
    // standard error.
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
        // Copying through WallpaperSnapshot makes this setter succeed for a readable file and fail
        // with a "Cannot read" message for a missing one.
        bool Apply(const std::string& path, int, std::string* error) override {
            WallpaperSnapshot copy;
            return copy.Take(path, error);
        }
    };
    QuietWallpaperSetter setter(std::make_unique<CopyingSetter>());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(setter.Apply(bmp, 2, nullptr));
    // A failure that follows a success is still written out.
    EXPECT_FALSE(setter.Apply(dir.filePath("none.bmp").toStdString(), 2, nullptr));
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written.rfind("zorvane: cannot set the desktop wallpaper: Cannot read", 0), 0u)
        << written;
}

TEST(WallpaperSnapshot, EachCopyHasANewNameAndOnlyCopiesOfThePictureAreRemoved) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bmp = dir.filePath("ZorvaneCurWP.bmp");
    // Decoys close to the picture's name must all survive RemoveOthers: a word or nothing after
    // the dash, a .png extension, or another base name.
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
    // Two Takes of the same picture give two different paths, and both files exist until
    // RemoveOthers.
    EXPECT_NE(first.Path(), second.Path());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(first.Path())));
    // RemoveOthers, called on the second copy, deletes the first copy and keeps its own.
    second.RemoveOthers();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(first.Path())));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(second.Path())));
    // What must remain: the picture, the four decoys and the second copy. Sorting both lists makes
    // the comparison independent of directory order.
    QStringList expected{
        "Other-12.bmp",        "ZorvaneCurWP-.bmp",
        "ZorvaneCurWP-12.png", "ZorvaneCurWP-old.bmp",
        "ZorvaneCurWP.bmp",    QFileInfo(QString::fromStdString(second.Path())).fileName()};
    QStringList found = QDir(dir.path()).entryList(QDir::Files);
    expected.sort();
    found.sort();
    EXPECT_EQ(found, expected) << found.join(' ').toStdString();
    const QString kept = QString::fromStdString(second.Path());
    // Discard deletes the snapshot's own copy.
    second.Discard();
    EXPECT_FALSE(QFile::exists(kept));
}

}  // namespace
