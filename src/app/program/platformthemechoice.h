#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Which Qt platform theme gives the program the desktop's own file chooser
// (and the rest of its desktop integration). Qt settles its theme when the
// application object is made, so the choice is made before that, from the
// session alone. The user's own choice (QT_QPA_PLATFORMTHEME) always stands.
//
// GNOME, Xfce, Cinnamon, MATE and the other GTK desktops get the GTK theme
// when it is installed; KDE Plasma and LXQt their own; a sandbox, and any
// desktop whose own theme is missing, the desktop portal when its file
// chooser answers; otherwise Qt keeps its own dialogs.
class PlatformThemeChoice {
public:
    static constexpr const char* kGtk = "gtk3";
    static constexpr const char* kPortal = "xdgdesktopportal";
    static constexpr const char* kKde = "kde";
    static constexpr const char* kLxqt = "lxqt";

    // What the choice is made from.
    struct Session {
        // QT_QPA_PLATFORMTHEME as the user set it.
        QString userTheme;
        // XDG_CURRENT_DESKTOP (or the session's name when that is not set):
        // one or more names, such as "ubuntu:GNOME" or "KDE".
        QString desktop;
        // The program runs in a Flatpak or Snap sandbox.
        bool sandboxed = false;
        // The keys of the platform theme plug-ins Qt can load ("gtk3",
        // "xdgdesktopportal", "kde"...).
        QStringList installedThemes;
    };

    // The theme to ask Qt for, or empty to leave the choice to Qt (the
    // user's own, or Qt's own dialogs). `portalAnswers` tells whether the
    // desktop portal's file chooser answers on the session bus; it is asked
    // only when the portal is the theme to choose.
    static QString Choose(const Session& session, const std::function<bool()>& portalAnswers);

    // The session this program runs in.
    static Session CurrentSession();
    // The keys of the platform theme plug-ins in the "platformthemes"
    // folders under `pluginFolders`, lower case.
    static QStringList InstalledThemes(const QStringList& pluginFolders);
    // Whether the desktop portal's file chooser answers on the session bus
    // within `timeoutMs`. Safe before the application object exists.
    static bool PortalFileChooserAnswers(int timeoutMs);

    // Chooses for this session and puts the choice in QT_QPA_PLATFORMTHEME
    // for the application object to read; gives what it put there (empty:
    // nothing was set).
    static QString ApplyToEnvironment();
};
