#pragma once

#include <string>

#include "platform/sessionkind.h"

// The Qt platform the program's windows use, settled before the application
// object exists.
//
// On a Wayland session the whole program runs as one X11 client of XWayland.
// Native Wayland windows cannot place themselves, stay above other windows or
// be shaped to a skin, and the on-screen clock and alarm text need all three;
// XWayland keeps them on GNOME, KDE and wlroots desktops alike. The other way,
// the on-screen windows alone as layer-shell surfaces of a second client,
// works on neither GNOME (no layer shell) nor Debian's Qt 6.4 (no layer-shell
// integration packaged), and would split one program across two display
// connections that cannot share focus, tray menus or dialogs' parents.
class QtPlatformChoice {
public:
    struct Decision {
        // The value for QT_QPA_PLATFORM; empty leaves Qt's own choice.
        std::string platform;
        // What the user loses with that choice, for standard error; empty
        // when nothing.
        std::string notice;
    };

    // The choice for a session when the user set `userPlatform` (the
    // QT_QPA_PLATFORM of the environment; a choice of the user's is kept).
    static Decision Decide(const SessionKind& session, const std::string& userPlatform);

    // Decides for this process's session and environment, sets
    // QT_QPA_PLATFORM and writes the notice, if any, on standard error.
    static Decision ApplyToEnvironment();
};
