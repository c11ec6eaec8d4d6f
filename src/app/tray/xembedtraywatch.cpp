/*
 * Watches an X display for an XEmbed tray over an xcb connection of its own. The constructor
 * connects, interns the tray selection and MANAGER atoms, listens for structure events on the root
 * window and hooks the connection's socket to ReadEvents(). ReadEvents() drains the queued events
 * and calls Follow() on a MANAGER message for this screen's selection or when the owner's window
 * is destroyed. Follow() re-reads the owner and emits ownerChanged() only when ownership flips. If
 * the connection fails, m_connection is null, there is no notifier, and IsOwned() stays false.
 */
#include "app/tray/xembedtraywatch.h"

#include <xcb/xcb.h>
#include <QSocketNotifier>

#include <cstdlib>

namespace {

using Reply = std::unique_ptr<void, decltype(&std::free)>;

// A blocking round trip. With onlyIfExists false the atom is created if absent, and a failed
// request gives XCB_ATOM_NONE.
uint32_t Atom(xcb_connection_t* connection, const QByteArray& name, bool onlyIfExists) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, onlyIfExists, uint16_t(name.size()), name.constData()),
        nullptr);
    // xcb allocates replies with malloc; this frees the reply on every return path, including a
    // null one.
    const Reply owned(reply, &std::free);
    return reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
}

// The selection's owner window, or none when there is no owner or the request fails.
uint32_t SelectionOwner(xcb_connection_t* connection, uint32_t selection) {
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const Reply owned(reply, &std::free);
    return reply ? reply->owner : uint32_t(XCB_WINDOW_NONE);
}

// Screen 0 gives "_NET_SYSTEM_TRAY_S0".
QByteArray SelectionName(int screen) {
    return "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
}

// Null when the display has fewer screens than `number`.
xcb_screen_t* ScreenAt(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0 && i < number; ++i) {
        xcb_screen_next(&it);
    }
    return it.rem > 0 ? it.data : nullptr;
}

}  // namespace

XEmbedTrayWatch::XEmbedTrayWatch(const QByteArray& display, QObject* parent) : QObject(parent) {
    if (display.isEmpty()) {
        return;
    }
    // xcb_connect stores the display's default screen number in m_screen.
    m_connection = xcb_connect(display.constData(), &m_screen);
    const xcb_screen_t* screen =
        xcb_connection_has_error(m_connection) ? nullptr : ScreenAt(m_connection, m_screen);
    if (!screen) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    m_selection = Atom(m_connection, SelectionName(m_screen), false);
    m_manager = Atom(m_connection, "MANAGER", false);
    // A tray's MANAGER message goes to those listening for the root
    // window's structure.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Event masks are kept per client, so this sets only this connection's interest in the root
    // window.
    xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    // Owned by the unique_ptr rather than by a Qt parent, so the destructor can drop it before the
    // descriptor is closed.
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection),
                                                   QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &XEmbedTrayWatch::ReadEvents);
    // Events that xcb queued while Follow() waited for its replies do not make the socket
    // readable, so they are drained here at once.
    Follow();
    ReadEvents();
}

// The notifier goes first, so it never watches a descriptor that xcb_disconnect has closed.
XEmbedTrayWatch::~XEmbedTrayWatch() {
    m_notifier.reset();
    if (m_connection) {
        xcb_disconnect(m_connection);
    }
}

void XEmbedTrayWatch::Follow() {
    const bool was = IsOwned();
    // With the server held, the owner cannot go between being found and
    // being watched, which would leave its end unheard.
    xcb_grab_server(m_connection);
    m_owner = SelectionOwner(m_connection, m_selection);
    if (m_owner != XCB_WINDOW_NONE) {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Structure events on the owner's window include its DestroyNotify, which is how the
        // tray's end is heard.
        xcb_change_window_attributes(m_connection, m_owner, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_ungrab_server(m_connection);
    // Sends the mask change and the ungrab, neither of which has a reply to wait for.
    xcb_flush(m_connection);
    if (IsOwned() != was) {
        emit ownerChanged(IsOwned());
    }
}

void XEmbedTrayWatch::ReadEvents() {
    // Reached only with a live m_connection, because the notifier exists only after a successful
    // connect.
    if (xcb_connection_has_error(m_connection)) {
        // The X server is gone, and its tray with it.
        m_notifier->setEnabled(false);
        if (IsOwned()) {
            m_owner = 0;
            emit ownerChanged(false);
        }
        return;
    }
    // Also the events read while waiting for Follow()'s replies.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        const Reply owned(event, &std::free);
        // The high bit marks an event sent by another client. It is masked off so that a tray's
        // MANAGER message, which is sent that way, is still recognised.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            // In a MANAGER message, data32[1] holds the selection atom, so trays of other screens
            // or other selections are ignored.
            if (message->type == m_manager && message->format == 32 &&
                message->data.data32[1] == m_selection) {
                Follow();
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            const auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            // Only the current owner's end matters; other destroyed windows are ignored.
            if (destroyed->window == m_owner) {
                Follow();
            }
        }
    }
}
