#include "platform/x11/desktopwallpaper.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/gsettingswallpapersetter.h"
#include "platform/plasmawallpapersetter.h"
#include "platform/quietwallpapersetter.h"
#include "platform/unavailablewallpapersetter.h"
#include "platform/x11/x11rootwallpapersetter.h"
#include "platform/xfconfwallpapersetter.h"

namespace {

std::string Lower(std::string_view text) {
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
    return WallpaperDesktop::None;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

WallpaperDesktop ChooseWallpaperDesktop(const std::string& xdgCurrentDesktop,
                                        const std::string& display,
                                        const std::string& waylandDisplay) {
    std::istringstream names(xdgCurrentDesktop);
    std::string name;
    while (std::getline(names, name, ':')) {
        const WallpaperDesktop desktop = FromName(name);
        if (desktop != WallpaperDesktop::None) {
            return desktop;
        }
    }
    if (!display.empty() && waylandDisplay.empty()) {
        return WallpaperDesktop::X11Root;
    }
    return WallpaperDesktop::None;
}

std::unique_ptr<WallpaperSetter> MakeWallpaperSetter(const std::string& xdgCurrentDesktop,
                                                     const std::string& display,
                                                     const std::string& waylandDisplay) {
    switch (ChooseWallpaperDesktop(xdgCurrentDesktop, display, waylandDisplay)) {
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
        case WallpaperDesktop::Xfce:
            return std::make_unique<XfconfWallpaperSetter>();
        case WallpaperDesktop::X11Root:
            return std::make_unique<X11RootWallpaperSetter>(display);
        case WallpaperDesktop::None:
            break;
    }
    const std::string desktop = xdgCurrentDesktop.empty()
                                    ? "an unnamed desktop"
                                    : "the desktop \"" + xdgCurrentDesktop + "\"";
    const std::string reason =
        !waylandDisplay.empty()
            ? "No way is known to set the wallpaper of " + desktop + " under Wayland"
            : "No way is known to set the wallpaper of " + desktop + " without an X display";
    return std::make_unique<UnavailableWallpaperSetter>(reason);
}

std::unique_ptr<WallpaperSetter> MakeSessionWallpaperSetter() {
    return std::make_unique<QuietWallpaperSetter>(
        MakeWallpaperSetter(Env("XDG_CURRENT_DESKTOP"), Env("DISPLAY"), Env("WAYLAND_DISPLAY")));
}
