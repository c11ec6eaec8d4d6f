#include "desktop/notifier/notifieranimation.h"

#include <algorithm>

int NotifierAlpha(std::uint32_t percent) {
    return static_cast<int>(((percent * 255u) / 100u) & 0xFFu);
}

TaskbarEdge TaskbarEdgeOf(const QRect& screen, const QRect& available) {
    if (available.width() < screen.width()) {
        return available.left() == screen.left() ? TaskbarEdge::Right : TaskbarEdge::Left;
    }
    if (available.height() < screen.height() && available.top() != screen.top()) {
        return TaskbarEdge::Top;
    }
    return TaskbarEdge::Bottom;
}

QPoint CNotifierAnimation::FullyShown() const {
    const int workRight = m_workArea.x() + m_workArea.width();
    const int workBottom = m_workArea.y() + m_workArea.height();
    switch (m_edge) {
        case TaskbarEdge::Right:
            return {workRight - m_size.width(), m_start.y()};
        case TaskbarEdge::Left:
            return {m_workArea.x(), m_start.y()};
        case TaskbarEdge::Top:
            return {m_start.x(), m_workArea.y()};
        case TaskbarEdge::Bottom:
            break;
    }
    return {m_start.x(), workBottom - m_size.height()};
}

bool CNotifierAnimation::Show(int showMs, int stayMs, int hideMs, TaskbarEdge edge,
                              const QRect& workArea) {
    if (m_size.width() <= 0 || m_size.height() <= 0) {
        return false;
    }
    m_showMs = showMs;
    m_stayMs = stayMs;
    m_hideMs = hideMs;
    switch (m_state) {
        case NotifierState::Hidden: {
            // The edge and work area are taken only here: a popup already out
            // keeps sliding along the edge it came from.
            m_edge = edge;
            m_workArea = workArea;
            const int w = m_size.width();
            const int h = m_size.height();
            const bool sideways = edge == TaskbarEdge::Left || edge == TaskbarEdge::Right;
            // A skin thinner than one step still needs one step.
            m_steps = std::max(1, (sideways ? w : h) / kStep);
            // A zero period would make the timer spin; one millisecond is the least.
            m_showStepDelay = std::max(1, showMs / m_steps);
            m_hideStepDelay = std::max(1, hideMs / m_steps);
            const int workRight = workArea.x() + workArea.width();
            const int workBottom = workArea.y() + workArea.height();
            switch (edge) {
                case TaskbarEdge::Right:
                    m_start = {workRight, workBottom - h};
                    break;
                case TaskbarEdge::Left:
                    m_start = {workArea.x() - w, workBottom - h};
                    break;
                case TaskbarEdge::Top:
                    m_start = {workRight - w, workArea.y() - h};
                    break;
                case TaskbarEdge::Bottom:
                    m_start = {workRight - w, workBottom};
                    break;
            }
            m_current = m_start;
            // Appearing from now on, so that a Hide before the first tick
            // finds the timer that runs.
            m_state = NotifierState::Appearing;
            StartTimer(NotifierTimer::Appear, m_showStepDelay);
            break;
        }
        case NotifierState::Appearing:
            break;
        case NotifierState::Showing:
            StartTimer(NotifierTimer::Stay, m_stayMs);
            break;
        case NotifierState::Disappearing:
            // Snap back out; the slide out starts again from there once the
            // stay is over.
            m_current = FullyShown();
            StartTimer(NotifierTimer::Stay, m_stayMs);
            break;
    }
    return true;
}

void CNotifierAnimation::Hide() {
    m_state = NotifierState::Hidden;
    m_timer = NotifierTimer::None;
    m_timerInterval = 0;
    ++m_timerGeneration;
}

void CNotifierAnimation::AppearTick() {
    if (m_state == NotifierState::Hidden) {
        return;
    }
    m_state = NotifierState::Appearing;
    if (StepTowards(FullyShown())) {
        m_state = NotifierState::Showing;
        StartTimer(NotifierTimer::Stay, m_stayMs);
    }
}

void CNotifierAnimation::StayEnded() {
    if (m_state == NotifierState::Hidden) {
        return;
    }
    StartTimer(NotifierTimer::Disappear, m_hideStepDelay);
}

void CNotifierAnimation::DisappearTick() {
    if (m_state == NotifierState::Hidden) {
        return;
    }
    m_state = NotifierState::Disappearing;
    if (StepTowards(m_start)) {
        Hide();
    }
}

void CNotifierAnimation::StartTimer(NotifierTimer timer, int interval) {
    m_timer = timer;
    m_timerInterval = interval;
    ++m_timerGeneration;
}

bool CNotifierAnimation::StepTowards(const QPoint& target) {
    if (m_current == target) {
        return true;
    }
    // Never past the target, so a skin of odd size ends exactly in place.
    auto step = [](int from, int to) {
        if (from < to) {
            return from + std::min(kStep, to - from);
        }
        return from - std::min(kStep, from - to);
    };
    m_current = {step(m_current.x(), target.x()), step(m_current.y(), target.y())};
    return false;
}
