/*
 * Checks SessionKind::Detect against tables of environment values, and QtPlatformChoice::Decide on
 * the sessions it detects. The cases cover which variable settles the session type, how the
 * desktop is chosen from a colon-separated list, how the Plasma version is read, and which Qt
 * platform is forced for Wayland sessions with and without an X display.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qtplatformchoice.h"
#include "platform/sessionkind.h"

namespace {

using Type = SessionKind::Type;
using Desktop = SessionKind::Desktop;

// Only fills in an Environment, without detecting, so a test can change more fields (kdeVersion)
// before calling Detect.
SessionKind::Environment Env(const char* type, const char* wayland, const char* desktop,
                             const char* display, const char* sway = "") {
    SessionKind::Environment env;
    env.sessionType = type;
    env.waylandDisplay = wayland;
    env.currentDesktop = desktop;
    env.display = display;
    env.swaySocket = sway;
    return env;
}

// Type rules these rows trace: a session type of x11 or wayland, in any case, wins; otherwise a
// Wayland display gives Wayland, then an X display gives X11, and nothing at all gives Tty.
// Desktop rules: the first colon-separated part that is a known name, matched whole and in any
// case, decides; empty parts are skipped ("::sway:"), and a sway socket gives sway when no desktop
// is named.
TEST(SessionKind, TypeAndDesktopFollowTheSessionsVariables) {
    const struct {
        SessionKind::Environment env;
        Type type;
        Desktop desktop;
    } cases[] = {
        {Env("wayland", "wayland-0", "GNOME", ":0"), Type::Wayland, Desktop::Gnome},
        {Env("wayland", "wayland-0", "ubuntu:GNOME", ":0"), Type::Wayland, Desktop::Gnome},
        {Env("x11", "", "GNOME-Classic:GNOME", ":0"), Type::X11, Desktop::Gnome},
        {Env("wayland", "wayland-0", "KDE", ":1"), Type::Wayland, Desktop::Kde},
        {Env("x11", "", "kde", ":0"), Type::X11, Desktop::Kde},
        {Env("wayland", "wayland-1", "sway", ""), Type::Wayland, Desktop::Sway},
        // sway started from a console: logind still says "tty" and sway
        // names no desktop, but its socket and display are there.
        {Env("tty", "wayland-1", "", ":0", "/run/user/1000/sway-ipc.sock"), Type::Wayland,
         Desktop::Sway},
        {Env("", "wayland-0", "Hyprland", ""), Type::Wayland, Desktop::Other},
        {Env("", "", "XFCE", ":0"), Type::X11, Desktop::Other},
        {Env("unspecified", "", "", ":0"), Type::X11, Desktop::Other},
        {Env("tty", "", "", ""), Type::Tty, Desktop::Other},
        {Env("", "", "", ""), Type::Tty, Desktop::Other},
        // The session's own word wins: an X11 session with a nested
        // compositor's display shows our windows on its X server.
        {Env("x11", "wayland-9", "", ":0"), Type::X11, Desktop::Other},
        {Env("Wayland", "", "GNOME", ""), Type::Wayland, Desktop::Gnome},
        // The first known name decides; "GNOMEX" is no GNOME.
        {Env("wayland", "wayland-0", "Budgie:KDE:GNOME", ":0"), Type::Wayland, Desktop::Kde},
        {Env("x11", "", "GNOMEX", ":0"), Type::X11, Desktop::Other},
        {Env("x11", "", "::sway:", ":0"), Type::X11, Desktop::Sway},
    };
    for (const auto& c : cases) {
        const SessionKind kind = SessionKind::Detect(c.env);
        EXPECT_EQ(kind.SessionType(), c.type)
            << "type \"" << c.env.sessionType << "\" wayland \"" << c.env.waylandDisplay
            << "\" desktop \"" << c.env.currentDesktop << "\"";
        EXPECT_EQ(kind.DesktopKind(), c.desktop)
            << "desktop \"" << c.env.currentDesktop << "\" sway \"" << c.env.swaySocket << "\"";
        // IsWayland must agree with the detected type, and HasXDisplay depends only on the display
        // variable being non-empty.
        EXPECT_EQ(kind.IsWayland(), c.type == Type::Wayland);
        EXPECT_EQ(kind.HasXDisplay(), !c.env.display.empty());
    }
}

TEST(SessionKind, KeepsTheDesktopNamesAndThePlasmaVersion) {
    SessionKind::Environment env = Env("wayland", "wayland-0", "ubuntu::GNOME", ":1");
    env.kdeVersion = "6";
    const SessionKind kind = SessionKind::Detect(env);
    // The empty part between the two colons is dropped from DesktopNames.
    EXPECT_EQ(kind.DesktopNames(), (std::vector<std::string>{"ubuntu", "GNOME"}));
    EXPECT_EQ(kind.XDisplay(), ":1");
    EXPECT_EQ(kind.PlasmaVersion(), 6);
    // An empty, non-numeric, partly numeric, negative or too large version all come out as 0.
    for (const char* odd : {"", "six", "6a", "-1", "99999"}) {
        env.kdeVersion = odd;
        EXPECT_EQ(SessionKind::Detect(env).PlasmaVersion(), 0) << odd;
    }
}

// Wayland with an X display forces "xcb" without a notice; Wayland with none gets "wayland" and a
// notice. A user's own choice leaves the platform empty, so nothing is forced, and X11 and console
// sessions are left empty too.
TEST(QtPlatformChoice, WaylandGoesThroughXWaylandUnlessTheUserChose) {
    const struct {
        SessionKind::Environment env;
        const char* user;
        const char* platform;
        bool notice;
    } cases[] = {
        {Env("wayland", "wayland-0", "GNOME", ":0"), "", "xcb", false},
        {Env("tty", "wayland-1", "", ":2", "/run/sway.sock"), "", "xcb", false},
        // No XWayland: native windows, and the user is told what is lost.
        {Env("wayland", "wayland-0", "GNOME", ""), "", "wayland", true},
        // The user's own choice stands, whatever the session.
        {Env("wayland", "wayland-0", "KDE", ":0"), "wayland", "", false},
        {Env("wayland", "wayland-0", "KDE", ""), "offscreen", "", false},
        // X11 and consoles are left to Qt.
        {Env("x11", "", "XFCE", ":0"), "", "", false},
        {Env("tty", "", "", ""), "", "", false},
    };
    for (const auto& c : cases) {
        const QtPlatformChoice::Decision decision =
            QtPlatformChoice::Decide(SessionKind::Detect(c.env), c.user);
        EXPECT_EQ(decision.platform, c.platform) << "type " << c.env.sessionType << " display \""
                                                 << c.env.display << "\" user \"" << c.user << "\"";
        // Only the notice's presence is compared; what it says is checked in the next test.
        EXPECT_EQ(!decision.notice.empty(), c.notice) << decision.notice;
    }
}

TEST(QtPlatformChoice, TheNoticeNamesWhatNativeWindowsLose) {
    // A Wayland session with neither a desktop nor an X display gets the native platform, so the
    // notice must be non-empty here.
    const std::string notice =
        QtPlatformChoice::Decide(SessionKind::Detect(Env("wayland", "wayland-0", "", "")), "")
            .notice;
    // Each word must appear somewhere in the notice; the whole notice is printed when one is
    // missing.
    for (const char* lost : {"XWayland", "places", "above", "shapes"}) {
        EXPECT_NE(notice.find(lost), std::string::npos) << lost << " in: " << notice;
    }
}

}  // namespace
