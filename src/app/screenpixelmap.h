#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

// One screen as Qt places windows on it: its place and size in Qt's scaled
// (logical) coordinates and its device pixel ratio.
struct ScreenArea {
    QRect logical;
    qreal ratio = 1.0;
};

// Stored window positions count the screens' own pixels, so that a window
// comes back to the same place on the screen whatever scale the desktop had
// when it was stored (QT_SCALE_FACTOR, Xft.dpi), while Qt places windows in
// scaled coordinates. This converts between the two as Qt maps each screen:
// a screen keeps its top-left corner and its size is divided by its ratio.
// A point on no screen goes by the primary one.
class ScreenPixelMap {
public:
    // The first screen is the primary one; with none, nothing is scaled.
    explicit ScreenPixelMap(std::vector<ScreenArea> screens);
    // The desktop's screens now.
    static ScreenPixelMap Current();

    // A stored position (screen pixels) in Qt's coordinates.
    QPoint ToLogical(QPoint stored) const;
    // A position in Qt's coordinates as stored (screen pixels).
    QPoint ToStored(QPoint logical) const;

private:
    // The screen holding `point` in screen pixels (stored) or in Qt's
    // coordinates, else the primary one.
    ScreenArea ScreenOf(QPoint point, bool stored) const;

    std::vector<ScreenArea> m_screens;
};
