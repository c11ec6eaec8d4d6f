#include "clock/x11quietshape.h"

#include <QWidget>

#include "clock/x11connection.h"

void X11QuietShape::Change(QWidget& window, const std::function<void()>& change) {
    xcb_connection_t* c = QtX11Connection();
    if (c == nullptr || !window.isWindow() || !window.testAttribute(Qt::WA_WState_Created)) {
        change();
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (id != m_window) {
        const XcbReply<xcb_get_window_attributes_reply_t> reply(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
        m_window = reply ? id : 0;
        m_events = reply ? reply->your_event_mask : 0;
    }
    if (m_window == 0 || (m_events & XCB_EVENT_MASK_EXPOSURE) == 0) {
        change();
        return;
    }
    // The three requests go in this order on the one connection: the shape
    // is changed while the window asks for no exposures.
    const uint32_t quiet = m_events & ~uint32_t(XCB_EVENT_MASK_EXPOSURE);
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &quiet);
    change();
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &m_events);
    xcb_flush(c);
}
