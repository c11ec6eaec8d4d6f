/*
 * Watches the root window's substructure events through Qt's native event filter. Each burst of
 * map, configure, circulate or reparent notifications reported on the root becomes one queued call
 * of the callback. The constructor adds the substructure mask to this client's existing mask on
 * the root, then installs the filter. The destructor removes the filter again. Stack and
 * TopLevelOf are separate static queries the callback can use: Stack lists the root's children
 * bottom up, and TopLevelOf climbs from a Qt window to the root's child that holds it.
 */
#include "clock/x11stackingwatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <memory>
#include <utility>

#include "clock/x11connection.h"

namespace {

// The root of the first screen in the connection's setup data.
xcb_window_t RootOf(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

}  // namespace

X11StackingWatch::X11StackingWatch(std::function<void()> changed, QObject* parent)
    : QObject(parent), m_changed(std::move(changed)) {
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr) {
        return;
    }
    m_root = RootOf(c);
    // The root's children are the top-level windows (or their frames); its
    // substructure events report every map, restack and move among them.
    // Added to what the program already hears from the root, not in place
    // of it.
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_root), nullptr));
    // Without the root's current mask the watch stays off: IsWatching is false and no filter is
    // installed.
    if (!attributes) {
        return;
    }
    // OR-ing keeps every event this client already selected on the root; writing the substructure
    // bit alone would replace them.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
    // Flushed here so the server applies the new mask now, not at the next unrelated request.
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_watching = true;
}

X11StackingWatch::~X11StackingWatch() {
    // Only a filter that was installed is removed, and only while the application object still
    // exists.
    if (m_watching && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool X11StackingWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Only xcb events are examined, and every path returns false, so Qt still handles each event
    // itself.
    if (eventType != "xcb_generic_event_t" || message == nullptr) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    xcb_window_t parent = XCB_WINDOW_NONE;
    // The top bit only marks an event sent with SendEvent, so masking it lets synthetic
    // notifications count too.
    switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
            // `event` is the window the notification was reported to: the root when it comes from
            // the root's substructure selection.
            parent = reinterpret_cast<const xcb_map_notify_event_t*>(event)->event;
            break;
        case XCB_CONFIGURE_NOTIFY:
            parent = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->event;
            break;
        case XCB_CIRCULATE_NOTIFY:
            parent = reinterpret_cast<const xcb_circulate_notify_event_t*>(event)->event;
            break;
        case XCB_REPARENT_NOTIFY:
            parent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->event;
            break;
        default:
            return false;
    }
    // Events about other windows are ignored, and while a call is queued, further ones in the
    // burst add nothing.
    if (parent != m_root || m_queued) {
        return false;
    }
    // A burst (a window dragged, a desktop switched) is looked at once.
    m_queued = true;
    // A zero-delay single shot runs once the pending events have been handled. Because it is tied
    // to `this`, it is dropped if the watch is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        if (m_changed) {
            m_changed();
        }
    });
    return false;
}

std::vector<StackedWindow> X11StackingWatch::Stack() {
    std::vector<StackedWindow> stack;
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr) {
        return stack;
    }
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, RootOf(c)), nullptr));
    // A failed query, such as on a broken connection, gives an empty list.
    if (!tree) {
        return stack;
    }
    // QueryTree lists the children in bottom-to-top stacking order, which is the order the result
    // keeps.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // Asked all at once: one wait for all the answers.
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(std::size_t(count));
    // Every request goes out before the first reply is waited for.
    for (int i = 0; i < count; ++i) {
        cookies.push_back(xcb_get_window_attributes(c, children[i]));
    }
    stack.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        XcbReply<xcb_get_window_attributes_reply_t> reply(
            xcb_get_window_attributes_reply(c, cookies[std::size_t(i)], nullptr));
        StackedWindow window;
        window.id = children[i];
        // A window gone meanwhile covers nothing.
        window.viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        // A missing reply counts as false here too.
        window.overrideRedirect = reply && reply->override_redirect != 0;
        stack.push_back(window);
    }
    return stack;
}

std::uint32_t X11StackingWatch::TopLevelOf(const QWindow* window) {
    xcb_connection_t* c = QtX11Connection();
    // Without a native window there is no X id to start the climb from.
    if (c == nullptr || window == nullptr || window->handle() == nullptr) {
        return 0;
    }
    auto id = xcb_window_t(window->winId());
    // A window manager puts a frame (sometimes two) around the window.
    for (int depth = 0; depth < 8; ++depth) {
        XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
        if (!tree) {
            return 0;
        }
        // When the parent is the root, `id` is a direct child of the root: the outermost frame, or
        // the window itself when it has no frame.
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
            return id;
        }
        id = tree->parent;
    }
    return 0;
}
