/*
 * Picks the way of setting the wallpaper for a session and builds the matching setter. FromName
 * maps a single desktop name to a way. ChooseWallpaperDesktop tries the session's names in order,
 * then applies the sway, Plasma 6 and X11 fallbacks. MakeWallpaperSetter turns that choice into a
 * setter, or into one that only reports why none exists. MakeSessionWallpaperSetter first looks
 * for Plasma's tool on PATH and wraps the result in a QuietWallpaperSetter.
 */
#include "platform/x11/desktopwallpaper.h"

#include <QStandardPaths>
#include <QString>

#include <string_view>

#include "platform/gsettingswallpapersetter.h"
#include "platform/plasmaapplywallpapersetter.h"
#include "platform/plasmawallpapersetter.h"
#include "platform/quietwallpapersetter.h"
#include "platform/swaybgwallpapersetter.h"
#include "platform/unavailablewallpapersetter.h"
#include "platform/x11/x11rootwallpapersetter.h"
#include "platform/xfconfwallpapersetter.h"

namespace {

std::string Lower(std::string_view text) {
    // Only ASCII letters change; all other bytes, including UTF-8, pass through untouched.
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return out;
}

// The way for one name of XDG_CURRENT_DESKTOP, or None for a name not known.
WallpaperDesktop FromName(const std::string& name) {
    // Names are compared in lower case, so "KDE" and "X-Cinnamon" match. rfind with position 0
    // below tests for a prefix.
    const std::string n = Lower(name);
    // GNOME's variants ("GNOME-Flashback", "GNOME-Classic") and the desktops
    // built on its settings keep the wallpaper in GNOME's keys.
    if (n == "gnome" || n.rfind("gnome-", 0) == 0 || n == "unity" || n == "budgie" ||
        n == "pantheon") {
        return WallpaperDesktop::Gnome;
    }
    if (n == "x-cinnamon" || n == "cinnamon") {
        return WallpaperDesktop::Cinnamon;
    }
    if (n == "mate") {
        return WallpaperDesktop::Mate;
    }
    if (n == "kde") {
        return WallpaperDesktop::Plasma;
    }
    if (n == "xfce") {
        return WallpaperDesktop::Xfce;
    }
    if (n == "sway") {
        return WallpaperDesktop::Sway;
    }
    return WallpaperDesktop::None;
}

}  // namespace

WallpaperDesktop ChooseWallpaperDesktop(const SessionKind& session, bool plasmaToolPresent) {
    WallpaperDesktop desktop = WallpaperDesktop::None;
    // The first known name wins. For "ubuntu:GNOME", "ubuntu" is unknown and "GNOME" gives Gnome.
    for (const std::string& name : session.DesktopNames()) {
        desktop = FromName(name);
        if (desktop != WallpaperDesktop::None) {
            break;
        }
    }
    // The sway fallback applies only when no name matched.
    if (desktop == WallpaperDesktop::None && session.DesktopKind() == SessionKind::Desktop::Sway) {
        desktop = WallpaperDesktop::Sway;
    }
    // The tool is chosen only when Plasma is 6 or newer and the tool was found; otherwise Plasma
    // keeps the desktop script.
    if (desktop == WallpaperDesktop::Plasma && session.PlasmaVersion() >= 6 && plasmaToolPresent) {
        return WallpaperDesktop::PlasmaTool;
    }
    // A Wayland session with no known name stays None, even when it has an X display.
    if (desktop == WallpaperDesktop::None && session.HasXDisplay() && !session.IsWayland()) {
        return WallpaperDesktop::X11Root;
    }
    return desktop;
}

std::unique_ptr<WallpaperSetter> MakeWallpaperSetter(const SessionKind& session,
                                                     bool plasmaToolPresent) {
    // Each way has its own case. None falls out of the switch to the failure setter built below.
    switch (ChooseWallpaperDesktop(session, plasmaToolPresent)) {
        case WallpaperDesktop::Gnome:
            return std::make_unique<GsettingsWallpaperSetter>(
                GsettingsWallpaperSetter::Desktop::Gnome);
        case WallpaperDesktop::Cinnamon:
            return std::make_unique<GsettingsWallpaperSetter>(
                GsettingsWallpaperSetter::Desktop::Cinnamon);
        case WallpaperDesktop::Mate:
            return std::make_unique<GsettingsWallpaperSetter>(
                GsettingsWallpaperSetter::Desktop::Mate);
        case WallpaperDesktop::Plasma:
            return std::make_unique<PlasmaWallpaperSetter>();
        case WallpaperDesktop::PlasmaTool:
            return std::make_unique<PlasmaApplyWallpaperSetter>();
        case WallpaperDesktop::Xfce:
            return std::make_unique<XfconfWallpaperSetter>();
        case WallpaperDesktop::Sway:
            return std::make_unique<SwaybgWallpaperSetter>();
        case WallpaperDesktop::X11Root:
            // The root setter is given the session's display name.
            return std::make_unique<X11RootWallpaperSetter>(session.XDisplay());
        case WallpaperDesktop::None:
            break;
    }
    // The names are joined with ":", so {"foo", "bar"} gives the desktop "foo:bar".
    std::string names;
    for (const std::string& name : session.DesktopNames()) {
        names += (names.empty() ? "" : ":") + name;
    }
    const std::string desktop =
        names.empty() ? "an unnamed desktop" : "the desktop \"" + names + "\"";
    // A session that reaches this point without Wayland had no X display, or X11Root would have
    // been chosen, so the second text holds.
    const std::string reason =
        session.IsWayland()
            ? "No way is known to set the wallpaper of " + desktop + " under Wayland"
            : "No way is known to set the wallpaper of " + desktop + " without an X display";
    return std::make_unique<UnavailableWallpaperSetter>(reason);
}

std::unique_ptr<WallpaperSetter> MakeSessionWallpaperSetter() {
    // findExecutable gives an empty string when the tool is not on PATH.
    const bool plasmaTool =
        !QStandardPaths::findExecutable(QString::fromLatin1(PlasmaApplyWallpaperSetter::kTool))
             .isEmpty();
    return std::make_unique<QuietWallpaperSetter>(
        MakeWallpaperSetter(SessionKind::Current(), plasmaTool));
}
