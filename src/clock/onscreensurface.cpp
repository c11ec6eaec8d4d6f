/*
 * Picks how on-screen windows are made for the Qt platform in use. On xcb, a policy decides from
 * the session kind and from whether anyone owns the screen's _NET_WM_CM_Sn selection. On Wayland
 * the windows are translucent, and elsewhere both flags stay false.
 */
#include "clock/onscreensurface.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "clock/x11connection.h"
#include "platform/onscreenwindowpolicy.h"
#include "platform/sessionkind.h"

namespace {

// The screen number of DISPLAY (":0.1" is screen 1); 0 when it names none.
int DisplayScreen() {
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    // The dot is looked for only after the last colon, so dots in a host name are not taken for
    // the screen. For example, "host:1.2" gives screen 2.
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    if (colon < 0 || dot < 0) {
        return 0;
    }
    bool ok = false;
    const int screen = display.mid(dot + 1).toInt(&ok);
    return ok && screen >= 0 ? screen : 0;
}

}  // namespace

bool OnScreenSurface::XCompositingManagerRuns() {
    xcb_connection_t* connection = QtX11Connection();
    if (connection == nullptr) {
        return false;
    }
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DisplayScreen());
    // only_if_exists is 1, so an atom nobody interned comes back as NONE instead of being made.
    // libxcb's replies are released with std::free.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 1, std::uint16_t(name.size()), name.constData()), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        // Nobody ever made the atom, so nobody owns it.
        return false;
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

OnScreenSurface OnScreenSurface::Current() {
    OnScreenSurface surface;
    const QString platform = QGuiApplication::platformName();
    const SessionKind session = SessionKind::Current();
    if (platform == QLatin1String("xcb")) {
        surface.bypassWindowManager = OnScreenWindowPolicy::BypassesWindowManager(session);
        surface.translucent = OnScreenWindowPolicy::Translucent(session, XCompositingManagerRuns());
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        // Native Wayland windows have no shapes at all: only their pixels can
        // leave the desktop visible around the text.
        surface.translucent = true;
    }
    return surface;
}
