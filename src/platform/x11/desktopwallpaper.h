#pragma once

#include <memory>
#include <string>

#include "platform/wallpapersetter.h"

// The ways of setting the wallpaper, one per kind of desktop.
enum class WallpaperDesktop { Gnome, Cinnamon, Mate, Plasma, Xfce, X11Root, None };

// The way for a session. xdgCurrentDesktop is XDG_CURRENT_DESKTOP, a list of
// names separated by ":" with the most specific first; the first known name
// decides. A session with none known uses the X11 root window when it has an
// X display, unless it is a Wayland session: there the root window of the X
// server for older programs is not what the user sees.
WallpaperDesktop ChooseWallpaperDesktop(const std::string& xdgCurrentDesktop,
                                        const std::string& display,
                                        const std::string& waylandDisplay);

// The setter for a session (see ChooseWallpaperDesktop); for no way known,
// one that fails and says why.
std::unique_ptr<WallpaperSetter> MakeWallpaperSetter(const std::string& xdgCurrentDesktop,
                                                     const std::string& display,
                                                     const std::string& waylandDisplay);

// The setter for this process's session, from XDG_CURRENT_DESKTOP, DISPLAY
// and WAYLAND_DISPLAY, reporting its first failure on standard error (see
// QuietWallpaperSetter).
std::unique_ptr<WallpaperSetter> MakeSessionWallpaperSetter();
