#pragma once

#include <string>
#include <vector>

// What kind of graphical session the program runs in: the display protocol
// and the desktop. Every backend that acts differently per desktop (the Qt
// platform, global keys, the wallpaper, the tray) asks this one place, so they
// never disagree about where they are.
class SessionKind {
public:
    enum class Type { X11, Wayland, Tty };
    enum class Desktop { Gnome, Kde, Sway, Other };

    // The variables the answer is made from, as the session sets them.
    struct Environment {
        std::string sessionType;     // XDG_SESSION_TYPE
        std::string waylandDisplay;  // WAYLAND_DISPLAY
        std::string currentDesktop;  // XDG_CURRENT_DESKTOP
        std::string display;         // DISPLAY
        std::string swaySocket;      // SWAYSOCK
        std::string kdeVersion;      // KDE_SESSION_VERSION
    };

    // The session of these variables:
    // - Type: XDG_SESSION_TYPE "wayland" or "x11" decides. Otherwise (sway
    //   started from a console keeps "tty"; other launchers leave it unset)
    //   a Wayland display makes it Wayland, an X display X11, none Tty.
    // - Desktop: the first name of XDG_CURRENT_DESKTOP (a ":" list, most
    //   specific first) that is GNOME (or a GNOME-... variant), KDE or sway;
    //   sway also when it names none of them but SWAYSOCK is set, since sway
    //   exports no desktop name of its own.
    static SessionKind Detect(const Environment& env);

    // The session of this process's environment.
    static SessionKind Current();
    static Environment CurrentEnvironment();

    Type SessionType() const { return m_type; }
    Desktop DesktopKind() const { return m_desktop; }
    bool IsWayland() const { return m_type == Type::Wayland; }
    // An X server to show windows on: the session's own, or XWayland's.
    bool HasXDisplay() const { return !m_xDisplay.empty(); }
    // DISPLAY of that server; empty without one.
    const std::string& XDisplay() const { return m_xDisplay; }
    // The names of XDG_CURRENT_DESKTOP in their order, for backends that know
    // more desktops than the four kinds.
    const std::vector<std::string>& DesktopNames() const { return m_names; }
    // KDE_SESSION_VERSION as a number; 0 when not set or not a number.
    int PlasmaVersion() const { return m_plasmaVersion; }

    // "x11", "wayland", "tty" and "GNOME", "KDE", "sway", "other", for messages.
    static const char* TypeName(Type type);
    static const char* DesktopName(Desktop desktop);

private:
    Type m_type = Type::Tty;
    Desktop m_desktop = Desktop::Other;
    std::string m_xDisplay;
    std::vector<std::string> m_names;
    int m_plasmaVersion = 0;
};
