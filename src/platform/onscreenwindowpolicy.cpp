/*
 * Decides from the session kind and, for translucency, the compositing flag, how the on-screen
 * windows are made; nothing else is looked at.
 */
#include "platform/onscreenwindowpolicy.h"

bool OnScreenWindowPolicy::BypassesWindowManager(const SessionKind& session) {
    if (!session.IsWayland()) {
        return false;
    }
    const SessionKind::Desktop desktop = session.DesktopKind();
    // On Wayland, any desktop kind other than Gnome or Kde bypasses the window manager.
    return desktop != SessionKind::Desktop::Gnome && desktop != SessionKind::Desktop::Kde;
}

bool OnScreenWindowPolicy::Translucent(const SessionKind& session, bool compositingManager) {
    return session.IsWayland() || compositingManager;
}
