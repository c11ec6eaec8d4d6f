#pragma once

#include <cstdint>
#include <functional>

class QWidget;

// Changes a window's shape without the X server answering with an Expose: a
// window whose shape grows is sent an Expose of the pixels it gained, which
// the program is about to paint anyway. Taking that event would wake the
// program's X thread, and the window once more, after every redraw of the
// clock. Exposures from other windows moving away are sent as ever. Off
// X11, or before the native window exists, the change is simply made.
class X11QuietShape {
public:
    void Change(QWidget& window, const std::function<void()>& change);

private:
    // The event mask Qt gave the native window, asked of the server once:
    // asking at every redraw would be a round trip, the very wake-up saved.
    uint32_t m_window = 0;
    uint32_t m_events = 0;
};
