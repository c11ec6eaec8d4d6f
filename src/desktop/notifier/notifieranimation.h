#pragma once

#include <cstdint>

#include <QPoint>
#include <QRect>
#include <QSize>

// Which screen edge the taskbar occupies; the popup slides out from behind it.
enum class TaskbarEdge { Top = 1, Left = 2, Right = 3, Bottom = 4 };

enum class NotifierState { Hidden = 0, Appearing = 1, Showing = 2, Disappearing = 3 };

// The popup's three timers; at most one runs at a time.
enum class NotifierTimer { None = 0, Appear = 1, Stay = 2, Disappear = 3 };

// Whole-window alpha for an opacity in percent: (percent * 255) / 100, of
// which only the low 8 bits count (so 200 gives 254, as skins expect).
int NotifierAlpha(std::uint32_t percent);

// The edge where the available area falls short of the screen; bottom when
// nothing is taken away.
TaskbarEdge TaskbarEdgeOf(const QRect& screen, const QRect& available);

// The popup's slide in, stay and slide out, without any real timer or window:
// every call leaves the state, the position and the timer that should now be
// running with its period. The window follows it after each call.
class CNotifierAnimation {
public:
    // Pixels moved per animation step.
    static constexpr int kStep = 2;

    void SetSize(const QSize& size) { m_size = size; }
    QSize Size() const { return m_size; }

    // Starts or refreshes the popup. A popup without a size (its skin did not
    // load) cannot slide; it stays hidden and false is returned.
    bool Show(int showMs, int stayMs, int hideMs, TaskbarEdge edge, const QRect& workArea);
    // Back to hidden at once, whatever runs.
    void Hide();

    // Timer handlers.
    void AppearTick();
    void StayEnded();
    void DisappearTick();

    NotifierState State() const { return m_state; }
    TaskbarEdge Edge() const { return m_edge; }
    QPoint Start() const { return m_start; }
    QPoint Current() const { return m_current; }
    // Where the popup sits when it is all out.
    QPoint FullyShown() const;
    int Steps() const { return m_steps; }
    int ShowStepDelay() const { return m_showStepDelay; }
    int HideStepDelay() const { return m_hideStepDelay; }
    int StayTime() const { return m_stayMs; }

    NotifierTimer ActiveTimer() const { return m_timer; }
    int TimerInterval() const { return m_timerInterval; }
    // Grows whenever a timer is (re)started, so the window knows to restart it.
    int TimerGeneration() const { return m_timerGeneration; }

private:
    void StartTimer(NotifierTimer timer, int interval);
    // Moves the current position at most one step towards target; true when
    // it was already there.
    bool StepTowards(const QPoint& target);

    QSize m_size;
    NotifierState m_state = NotifierState::Hidden;
    TaskbarEdge m_edge = TaskbarEdge::Bottom;
    QRect m_workArea;
    QPoint m_start;
    QPoint m_current;
    int m_steps = 0;
    int m_showMs = 0;
    int m_stayMs = 0;
    int m_hideMs = 0;
    int m_showStepDelay = 0;
    int m_hideStepDelay = 0;
    NotifierTimer m_timer = NotifierTimer::None;
    int m_timerInterval = 0;
    int m_timerGeneration = 0;
};
