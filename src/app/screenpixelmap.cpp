/*
 * Converts window positions between Qt's logical coordinates and stored screen pixels. Current
 * lists the desktop's screens with the primary first. ScreenOf picks the first screen containing a
 * point, testing stored points against each screen's device rectangle and logical points against
 * its logical one. ToLogical and ToStored then scale the offset from that screen's top-left corner
 * by its ratio.
 */
#include "app/screenpixelmap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

#include <utility>

namespace {

// The screen's own pixels: the same top-left corner, the size times its ratio.
QRect DeviceRect(const ScreenArea& screen) {
    return QRect(screen.logical.topLeft(), (QSizeF(screen.logical.size()) * screen.ratio).toSize());
}

}  // namespace

ScreenPixelMap::ScreenPixelMap(std::vector<ScreenArea> screens) : m_screens(std::move(screens)) {}

ScreenPixelMap ScreenPixelMap::Current() {
    std::vector<ScreenArea> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) {
        screens.push_back({primary->geometry(), primary->devicePixelRatio()});
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            screens.push_back({screen->geometry(), screen->devicePixelRatio()});
        }
    }
    return ScreenPixelMap(std::move(screens));
}

ScreenArea ScreenPixelMap::ScreenOf(QPoint point, bool stored) const {
    for (const ScreenArea& screen : m_screens) {
        if ((stored ? DeviceRect(screen) : screen.logical).contains(point)) {
            return screen;
        }
    }
    // With no screens an empty area of ratio 1 comes back, at origin (0,0), so both conversions
    // leave points unchanged.
    return m_screens.empty() ? ScreenArea{} : m_screens.front();
}

QPoint ScreenPixelMap::ToLogical(QPoint stored) const {
    const ScreenArea screen = ScreenOf(stored, true);
    // A zero or negative ratio cannot be divided by, so the point is returned as stored.
    if (screen.ratio <= 0) {
        return stored;
    }
    const QPoint origin = screen.logical.topLeft();
    // Example: a screen at (1920,0) with ratio 2 holds stored (2920,100); the offset (1000,100)
    // halves to (500,50), giving (2420,50), and ToStored doubles it back.
    return origin + (QPointF(stored - origin) / screen.ratio).toPoint();
}

QPoint ScreenPixelMap::ToStored(QPoint logical) const {
    const ScreenArea screen = ScreenOf(logical, false);
    const QPoint origin = screen.logical.topLeft();
    return origin + (QPointF(logical - origin) * screen.ratio).toPoint();
}
