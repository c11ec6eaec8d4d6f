/*
 * Picks QT_QPA_PLATFORM before Qt starts. Decide depends only on the session and the user's value,
 * and ApplyToEnvironment gives it this process's environment, then sets the variable and prints
 * the notice.
 */
#include "platform/qtplatformchoice.h"

#include <cstdio>
#include <cstdlib>

QtPlatformChoice::Decision QtPlatformChoice::Decide(const SessionKind& session,
                                                    const std::string& userPlatform) {
    Decision decision;
    // A value set by the user, or any non-Wayland session, leaves both fields empty, so Qt chooses
    // on its own.
    if (!userPlatform.empty() || !session.IsWayland()) {
        return decision;
    }
    if (session.HasXDisplay()) {
        decision.platform = "xcb";
        return decision;
    }
    decision.platform = "wayland";
    decision.notice =
        "zorvane: this Wayland session has no XWayland, so the program's windows are native "
        "Wayland windows: the on-screen clock and alarm texts cannot keep their places, stay "
        "above other windows or take the shapes of their skins.";
    return decision;
}

QtPlatformChoice::Decision QtPlatformChoice::ApplyToEnvironment() {
    const char* user = std::getenv("QT_QPA_PLATFORM");
    const Decision decision = Decide(SessionKind::Current(), user ? user : "");
    if (!decision.platform.empty()) {
        // Overwriting is harmless, because a platform is only decided when the variable was unset
        // or empty.
        setenv("QT_QPA_PLATFORM", decision.platform.c_str(), 1);
    }
    if (!decision.notice.empty()) {
        std::fprintf(stderr, "%s\n", decision.notice.c_str());
    }
    return decision;
}
