#pragma once

#include <QDialog>
#include <QPoint>
#include <QTimer>

#include <memory>

#include "app/tools/stopwatchclock.h"
#include "app/tools/stopwatchstate.h"

class QLabel;
class CTriangleButton;

// The stopwatch: a small frameless window that counts from its opening in
// hours, minutes, seconds and milliseconds, refreshed every 100 ms.
//
// A double click or Ctrl+F3 / Ctrl+F4 freezes the display (a split time) and
// releases it, while the count goes on; a right click or Ctrl+F2 resets the
// count to zero and releases the display. The window is dragged by any point;
// the triangle in its top-right corner, Escape and the window's close end it.
// Nothing is kept between openings.
//
// Tests find the time as "display" and the close button as "closeButton".
class CStopWatchDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTickMs = 100;

    // Without a clock the system's monotonic clock counts.
    explicit CStopWatchDlg(QWidget* parent = nullptr,
                           std::shared_ptr<const StopwatchClock> clock = {});

    // The display's update: the time since the start, unless frozen.
    void OnTick();
    void OnReset();
    void OnToggleFreeze();

    const StopwatchState& State() const { return m_state; }
    QString DisplayText() const;
    bool IsCounting() const { return m_timer.isActive(); }

    // Closing in any way ends the count with the window.
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void AddAccelerators();

    std::shared_ptr<const StopwatchClock> m_clock;
    StopwatchState m_state;
    QTimer m_timer;
    QLabel* m_display = nullptr;
    CTriangleButton* m_close = nullptr;
    // Where in the window the left button took hold of it, while dragging.
    QPoint m_grab;
    bool m_dragging = false;
};
