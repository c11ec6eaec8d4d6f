/*
 * Fills a ScreenInfo from the primary screen; without one, the ScreenInfo is returned as
 * default-constructed.
 */
#include "app/core/currentscreen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

ScreenInfo CurrentScreenInfo() {
    ScreenInfo info;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        info.width = screen->geometry().width();
        info.height = screen->geometry().height();
        // Rounded to nearest, so 95.6 dpi becomes 96.
        info.dpiX = int(std::lround(screen->logicalDotsPerInchX()));
        info.dpiY = int(std::lround(screen->logicalDotsPerInchY()));
        info.ratio = screen->devicePixelRatio();
    }
    return info;
}
