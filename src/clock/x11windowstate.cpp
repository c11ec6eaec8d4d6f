/*
 * Adds _NET_WM_STATE atoms to a Qt window. The names are interned in one batch. When the window is
 * unmapped, the states are merged into its own property; when it is mapped, they are sent to the
 * window manager as client messages on the root. Names the server cannot intern are dropped.
 * Nothing is done off X11, without a native window, or with no states to add.
 */
#include "clock/x11windowstate.h"

#include <QGuiApplication>
#include <QList>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>

#include "clock/x11connection.h"

namespace {

// _NET_WM_STATE's client message: add the states, asked by an application.
constexpr std::uint32_t kStateAdd = 1;
// Fourth data word of the request message.
constexpr std::uint32_t kSourceApplication = 1;

// The atoms of `names`, asked all at once (one round trip); 0 for one the
// server did not give.
QList<xcb_atom_t> Atoms(xcb_connection_t* c, const QByteArrayList& names) {
    QList<xcb_intern_atom_cookie_t> cookies;
    for (const QByteArray& name : names) {
        // Only-if-exists is 0, so each name is created when the server does not know it yet.
        cookies.append(xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.constData()));
    }
    QList<xcb_atom_t> atoms;
    for (const xcb_intern_atom_cookie_t& cookie : cookies) {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
        // A missing reply gives XCB_ATOM_NONE in its place, so the result stays index-aligned with
        // `names`.
        atoms.append(reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
    }
    return atoms;
}

bool IsMapped(xcb_connection_t* c, xcb_window_t window) {
    XcbReply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // Viewable and unviewable both count as mapped. Only an unmapped window, or one whose
    // attributes cannot be read, gets its property written.
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

void MergeIntoProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                       const QList<xcb_atom_t>& states) {
    QList<xcb_atom_t> held;
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
    // A missing property, or one of another type or format, counts as empty, so it is replaced by
    // the new states alone.
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        held = QList<xcb_atom_t>(values, values + reply->value_len);
    }
    bool changed = false;
    for (xcb_atom_t state : states) {
        if (!held.contains(state)) {
            held.append(state);
            changed = true;
        }
    }
    // Written only when something new was added, so repeating a call with states already held
    // sends no request.
    if (changed) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                            std::uint32_t(held.size()), held.constData());
    }
}

void AskWindowManager(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                      const QList<xcb_atom_t>& states) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // One message carries two states.
    for (qsizetype i = 0; i < states.size(); i += 2) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = property;
        event.data.data32[0] = kStateAdd;
        event.data.data32[1] = states[i];
        event.data.data32[2] = i + 1 < states.size() ? states[i + 1] : 0;
        event.data.data32[3] = kSourceApplication;
        // Sent to the root with the redirect and notify masks, as EWMH asks, so the window manager
        // gets the request rather than the window.
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }
}

}  // namespace

void X11WindowState::Add(QWindow* window, const QByteArrayList& states) {
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr || window == nullptr || window->handle() == nullptr || states.isEmpty()) {
        return;
    }
    QByteArrayList names = states;
    names.prepend(QByteArrayLiteral("_NET_WM_STATE"));
    QList<xcb_atom_t> atoms = Atoms(c, names);
    // The first atom is the property itself; the rest are the states in the caller's order.
    const xcb_atom_t property = atoms.takeFirst();
    atoms.removeAll(xcb_atom_t(XCB_ATOM_NONE));
    if (property == XCB_ATOM_NONE || atoms.isEmpty()) {
        return;
    }
    const auto id = xcb_window_t(window->winId());
    if (IsMapped(c, id)) {
        AskWindowManager(c, id, property, atoms);
    } else {
        MergeIntoProperty(c, id, property, atoms);
    }
    // Flushed so the requests reach the server without waiting for Qt's next flush.
    xcb_flush(c);
}
