/*
 * Returns Qt's own X11 connection, or null when there is no application, no X11 interface, or the
 * connection has an error.
 */
#include "clock/x11connection.h"

#include <QGuiApplication>

xcb_connection_t* QtX11Connection() {
    // Neither Qt nor xcb is called when there is no application object.
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    return c != nullptr && xcb_connection_has_error(c) == 0 ? c : nullptr;
}
