/*
 * Derives a SessionKind from environment strings. Detect parses a plain Environment, so it can be
 * given made-up values; Current reads the real variables through CurrentEnvironment first.
 */
#include "platform/sessionkind.h"

#include <cstdlib>
#include <sstream>

namespace {

// Lowers ASCII letters only, whatever the C locale: "KDE" becomes "kde", and bytes outside A to Z
// pass unchanged.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return text;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The kind one desktop name stands for; Other for names of other desktops.
SessionKind::Desktop FromName(const std::string& name) {
    const std::string n = Lower(name);
    // rfind at position 0 is a prefix test, so "GNOME-Classic" matches while "GNOMEish" does not.
    if (n == "gnome" || n.rfind("gnome-", 0) == 0) {
        return SessionKind::Desktop::Gnome;
    }
    if (n == "kde") {
        return SessionKind::Desktop::Kde;
    }
    if (n == "sway") {
        return SessionKind::Desktop::Sway;
    }
    return SessionKind::Desktop::Other;
}

}  // namespace

SessionKind SessionKind::Detect(const Environment& env) {
    SessionKind kind;
    const std::string type = Lower(env.sessionType);
    // An explicit type wins over the displays; "tty" with WAYLAND_DISPLAY set falls through to the
    // display checks and gives Wayland.
    if (type == "wayland") {
        kind.m_type = Type::Wayland;
    } else if (type == "x11") {
        kind.m_type = Type::X11;
    } else if (!env.waylandDisplay.empty()) {
        kind.m_type = Type::Wayland;
    } else if (!env.display.empty()) {
        kind.m_type = Type::X11;
    } else {
        kind.m_type = Type::Tty;
    }
    // DISPLAY is kept on Wayland too, where it names XWayland's server; HasXDisplay relies on it.
    kind.m_xDisplay = env.display;

    std::istringstream names(env.currentDesktop);
    std::string name;
    // Empty segments, as in "KDE::" or a leading colon, are skipped. Every other name is kept in
    // order, but the kind comes from the first recognised one: "ubuntu:GNOME" gives Gnome.
    while (std::getline(names, name, ':')) {
        if (name.empty()) {
            continue;
        }
        kind.m_names.push_back(name);
        if (kind.m_desktop == Desktop::Other) {
            kind.m_desktop = FromName(name);
        }
    }
    if (kind.m_desktop == Desktop::Other && !env.swaySocket.empty()) {
        kind.m_desktop = Desktop::Sway;
    }

    const std::string& version = env.kdeVersion;
    // Only one to three digits are accepted, so atoi cannot overflow: "5" gives 5, while "5.27" or
    // "" leave 0.
    if (!version.empty() && version.size() < 4 &&
        version.find_first_not_of("0123456789") == std::string::npos) {
        kind.m_plasmaVersion = std::atoi(version.c_str());
    }
    return kind;
}

SessionKind::Environment SessionKind::CurrentEnvironment() {
    Environment env;
    env.sessionType = Env("XDG_SESSION_TYPE");
    env.waylandDisplay = Env("WAYLAND_DISPLAY");
    env.currentDesktop = Env("XDG_CURRENT_DESKTOP");
    env.display = Env("DISPLAY");
    env.swaySocket = Env("SWAYSOCK");
    env.kdeVersion = Env("KDE_SESSION_VERSION");
    return env;
}

SessionKind SessionKind::Current() {
    return Detect(CurrentEnvironment());
}

const char* SessionKind::TypeName(Type type) {
    switch (type) {
        case Type::X11:
            return "x11";
        case Type::Wayland:
            return "wayland";
        case Type::Tty:
            break;
    }
    return "tty";
}

const char* SessionKind::DesktopName(Desktop desktop) {
    switch (desktop) {
        case Desktop::Gnome:
            return "GNOME";
        case Desktop::Kde:
            return "KDE";
        case Desktop::Sway:
            return "sway";
        case Desktop::Other:
            break;
    }
    return "other";
}
