#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

#include "clock/stackingorder.h"

class QWindow;

// Hears from the X server when the stacking of the screen's top-level
// windows may have changed: a window mapped, raised, lowered, moved or
// reparented (a window manager's frame). The program then looks once
// whether its on-screen windows are still on top, instead of raising them
// on a timer. Nothing happens off X11.
class X11StackingWatch : public QObject, public QAbstractNativeEventFilter {
public:
    // `changed` is called once for a burst of such events, from the event
    // loop after them.
    explicit X11StackingWatch(std::function<void()> changed, QObject* parent = nullptr);
    ~X11StackingWatch() override;

    // Whether the X server tells it about the screen's windows.
    bool IsWatching() const { return m_watching; }

    // The screen's top-level windows from the bottom up; empty off X11.
    static std::vector<StackedWindow> Stack();
    // The top-level window that holds `window` (the window manager's frame
    // around it, or the window itself); 0 when there is none.
    static std::uint32_t TopLevelOf(const QWindow* window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> m_changed;
    std::uint32_t m_root = 0;
    bool m_watching = false;
    bool m_queued = false;
};
