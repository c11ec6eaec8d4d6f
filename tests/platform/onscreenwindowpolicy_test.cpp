/*
 * Checks the two choices OnScreenWindowPolicy makes for a detected session: whether windows bypass
 * the window manager, and whether they may be translucent. Each test walks a table of sessions and
 * prints the session's type and desktop names on a mismatch, so the failing row can be told apart.
 */
#include "platform/onscreenwindowpolicy.h"

#include <gtest/gtest.h>

#include "platform/sessionkind.h"

namespace {

// Builds the session through SessionKind::Detect, as the program does. Every type but "x11" also
// gets a Wayland display, and each session has the X display ":0", so XWayland is always there. A
// sway socket lets a console session count as sway.
SessionKind Session(const char* type, const char* desktop, const char* sway = "") {
    SessionKind::Environment env;
    env.sessionType = type;
    env.waylandDisplay = std::string(type) == "x11" ? "" : "wayland-1";
    env.currentDesktop = desktop;
    env.display = ":0";
    env.swaySocket = sway;
    return SessionKind::Detect(env);
}

// Only sway and Hyprland under Wayland bypass; the "tty" row still counts because its sway socket
// makes Detect report a sway Wayland session, while sway on X11 does not.
TEST(OnScreenWindowPolicy, WindowsBypassOnlyCompositorsThatPlaceXWaylandWindowsThemselves) {
    const struct {
        SessionKind session;
        bool bypass;
    } cases[] = {
        {Session("wayland", "sway"), true},
        {Session("tty", "", "/run/user/1000/sway-ipc.sock"), true},
        {Session("wayland", "Hyprland"), true},
        {Session("wayland", "GNOME"), false},
        {Session("wayland", "KDE"), false},
        {Session("x11", "sway"), false},
        {Session("x11", "GNOME"), false},
        {Session("x11", "XFCE"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OnScreenWindowPolicy::BypassesWindowManager(c.session), c.bypass)
            << SessionKind::TypeName(c.session.SessionType()) << " "
            << SessionKind::DesktopName(c.session.DesktopKind());
    }
}

// Under Wayland windows are translucent whatever the compositing flag says; on X11 it takes a
// compositing manager, as the two XFCE rows show (false gives false, true gives true).
TEST(OnScreenWindowPolicy, WindowsAreTranslucentWhereACompositorDrawsThem) {
    const struct {
        SessionKind session;
        bool compositingManager;
        bool translucent;
    } cases[] = {
        {Session("wayland", "sway"), false, true}, {Session("wayland", "GNOME"), false, true},
        {Session("wayland", "KDE"), true, true},   {Session("x11", "XFCE"), false, false},
        {Session("x11", "XFCE"), true, true},      {Session("x11", "GNOME"), true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OnScreenWindowPolicy::Translucent(c.session, c.compositingManager), c.translucent)
            << SessionKind::TypeName(c.session.SessionType()) << " "
            << SessionKind::DesktopName(c.session.DesktopKind()) << " compositing "
            << c.compositingManager;
    }
}

}  // namespace
