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

// A window drawn straight onto the desktop in exactly the shape of what it
// shows: its shape is cut from a black-and-white mask (black is cut away).
// It is a frameless tool window that stays on top and never takes the focus.
// The user drags it by any visible pixel; a double click or a context-menu
// request is passed on to the main window and changes nothing here.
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
    // The shape last built, in window coordinates; empty when nothing is
    // visible. (The window's own mask differs for an empty shape, see
    // ApplyShape.)
    const QRegion& Shape() const { return m_shape; }
    // The window rectangle in screen coordinates.
    QRect WindowRect() const { return geometry(); }
    bool IsTimerActive() const { return m_timer.isActive(); }

signals:
    // To the main window: a double click (contextMenu false, screenPoint null)
    // or a context-menu request at screenPoint.
    void notifyMainWindow(QWidget* window, bool contextMenu, QPoint screenPoint);

protected:
    // What DrawMask paints over `size`, as an image.
    QImage RenderMask(QSize size);
    // Gives the window the shape `region` (window coordinates).
    void ApplyShape(const QRegion& region);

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
    bool m_bCreated = false;
    QRegion m_shape;
    // A left-button drag: where it started, and whether the window moves.
    bool m_pressed = false;
    bool m_moving = false;
    QPoint m_pressGlobal;
    QPoint m_pressWindowPos;
};
