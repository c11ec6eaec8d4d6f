#pragma once

#include <memory>
#include <string>

#include "platform/sessionkind.h"
#include "platform/wallpapersetter.h"

// The ways of setting the wallpaper, one per kind of desktop. Plasma is
// Plasma's desktop script over D-Bus, PlasmaTool Plasma 6's own
// plasma-apply-wallpaperimage.
enum class WallpaperDesktop {
    Gnome,
    Cinnamon,
    Mate,
    Plasma,
    PlasmaTool,
    Xfce,
    Sway,
    X11Root,
    None
};

// The way for a session. The first name of XDG_CURRENT_DESKTOP that is known
// decides; sway also when the session says it is sway in another way (see
// SessionKind). KDE Plasma 6 with its tool on PATH (`plasmaToolPresent`) takes
// the tool, older Plasma the desktop script. A session with no known desktop
// uses the X11 root window when it has an X display, unless it is a Wayland
// session: there the root window of the X server for older programs is not
// what the user sees.
WallpaperDesktop ChooseWallpaperDesktop(const SessionKind& session, bool plasmaToolPresent);

// The setter for a session (see ChooseWallpaperDesktop); for no way known,
// one that fails and says why.
std::unique_ptr<WallpaperSetter> MakeWallpaperSetter(const SessionKind& session,
                                                     bool plasmaToolPresent);

// The setter for this process's session (SessionKind::Current()), reporting
// its first failure on standard error (see QuietWallpaperSetter).
std::unique_ptr<WallpaperSetter> MakeSessionWallpaperSetter();
