#pragma once

#include <cstdint>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "clock/onscreensurface.h"
#include "clock/x11quietshape.h"

// A window drawn straight onto the desktop in exactly the shape of what it
// shows: its shape is cut from a black-and-white mask (black is cut away).
// It is a frameless tool window that stays on top and never takes the focus.
// The user drags it by any visible pixel; a double click or a context-menu
// request is passed on to the main window and changes nothing here.
//
// At a scale other than 1 (QT_SCALE_FACTOR, Xft.dpi) the window and its mask
// are drawn at the device pixel ratio, in logical coordinates, so text is
// drawn at full resolution; the shape is cut from those device pixels and
// given to the X server as it is. A child window (the analog clock) draws
// its own see-through pixels at such a ratio instead of taking a mask.
//
// Where a compositor draws the window (always under XWayland) it shows the
// window's pixels and not its X shape: there the window has an alpha channel
// and its pixels outside the shape are see-through, while the X shape still
// decides where the mouse reaches it. On a desktop that would not leave the
// window where it asks to be, it bypasses the window manager (see
// OnScreenSurface) and follows a drag itself.
class CRgnStatic : public QWidget {
    Q_OBJECT

public:
    explicit CRgnStatic(QWidget* parent = nullptr);
    ~CRgnStatic() override;

    // Makes the window: owned by `parent` (may be null), named `name` (object
    // name and title), placed at `rect`; builds its shape, shows it without
    // activating it when it is meant to be visible, puts it on top and starts
    // its timer. False when the window was already made.
    virtual bool Create(QWidget* parent, const QString& name, const QRect& rect);
    virtual void Refresh() = 0;
    // Builds the shape from DrawMask over the current size.
    virtual void UpdateRegion();
    virtual void DrawMask(QPainter& p) = 0;
    virtual void Draw(QPainter& p) = 0;
    // The timer's work, public so it can be stepped: the countdown runs down
    // by 1 and the window hides when it reaches 0.
    virtual void OnTimer();

    bool IsCreated() const { return m_bCreated; }
    // Makes the window as `surface` says instead of as this session's
    // OnScreenSurface::Current() does; only before its native window exists
    // (does nothing after).
    void UseSurface(const OnScreenSurface& surface);
    const OnScreenSurface& Surface() const { return m_surface; }
    // The shape last built, in the window's device pixels (window coordinates
    // times ShapeRatio()); empty when nothing is visible. (The window's own
    // mask differs for an empty shape, see ApplyShape.)
    const QRegion& Shape() const { return m_shape; }
    // The device pixel ratio the shape was built at.
    qreal ShapeRatio() const { return m_shapeRatio; }
    // The device pixel ratio the window draws at now.
    qreal DrawingRatio() const;
    // The window rectangle in screen coordinates.
    QRect WindowRect() const { return geometry(); }
    bool IsTimerActive() const { return m_timer.isActive(); }

signals:
    // To the main window: a double click (contextMenu false, screenPoint null)
    // or a context-menu request at screenPoint.
    void notifyMainWindow(QWidget* window, bool contextMenu, QPoint screenPoint);

protected:
    // What DrawMask paints over `size` (logical), as an image of the window's
    // device pixels (its device pixel ratio set).
    QImage RenderMask(QSize size);
    // Gives the window the shape `devicePixels`, built at `ratio`.
    void ApplyShape(const QRegion& devicePixels, qreal ratio);
    // Rebuilds the shape once the window draws at another ratio than its
    // shape was built at (it moved to a screen of another scale); the
    // rebuild runs after the paint that noticed it.
    void FollowRatio();
    // The window's pixels outside its shape are see-through.
    bool CutsToShape() const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Greater than 0: the window is shown.
    std::int32_t m_bVisible = 1;
    // Display countdown; the window hides when it runs out.
    std::uint32_t m_nCountdown = 0;
    int m_nTimerPeriodMs = 500;
    QTimer m_timer;

private:
    OnScreenSurface m_surface;
    bool m_bCreated = false;
    QRegion m_shape;
    qreal m_shapeRatio = 1.0;
    // The shape is the X server's own, in device pixels, not Qt's mask.
    bool m_nativeShape = false;
    X11QuietShape m_quietShape;
    bool m_ratioRebuildQueued = false;
    // A left-button drag: where it started, and whether the window moves.
    bool m_pressed = false;
    bool m_moving = false;
    QPoint m_pressGlobal;
    QPoint m_pressWindowPos;
};
