/*
 * Works out which of the three panes has the keyboard and hands it to the next one that is shown.
 * Move asks PaneOf for the pane of the focus widget, Available for the panes on screen and Next
 * for the target, then Enter gives that pane the keyboard. The lists window is fetched through the
 * callback on each call, as it may not be made yet.
 */
#include "app/frame/framepanes.h"

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QWidget>

#include <utility>

#include "alarm/lists/listsdlg.h"
#include "view/alarmview.h"
#include "view/calwnd.h"

int FramePanes::Next(int current, const std::array<bool, kCount>& available, bool forward) {
    // Stepping by kCount - 1 modulo kCount is one step back without a negative remainder: from
    // pane 0, (0 + 2) % 3 gives 2.
    const int step = forward ? 1 : kCount - 1;
    // From no pane, the first step lands on the first (or last) pane.
    int pane = current >= 0 && current < kCount ? current : (forward ? kCount - 1 : 0);
    // Each pane is tried once, the starting one last, so a current pane that is the only one shown
    // is chosen again: current 2, forward, only kLists shown tries 0, 1, then 2.
    for (int tried = 0; tried < kCount; ++tried) {
        pane = (pane + step) % kCount;
        if (available[pane]) {
            return pane;
        }
    }
    return kNone;
}

FramePanes::FramePanes(CAlarmView& view, std::function<CListsDlg*()> lists)
    : m_view(view), m_lists(std::move(lists)) {}

std::array<bool, FramePanes::kCount> FramePanes::Available() const {
    const CCalWnd* calendar = m_view.Calendar();
    const CListsDlg* lists = m_lists ? m_lists() : nullptr;
    const bool shown = calendar != nullptr && m_view.isVisible();
    // The days and the month strip are shown together: both need the calendar made and the view
    // visible.
    return {shown, shown, lists != nullptr && lists->isVisible()};
}

int FramePanes::PaneOf(const QWidget* focus) const {
    if (focus == nullptr) {
        return kNone;
    }
    // The lists window is tested first because it is a window of its own; any widget inside it
    // counts as that pane.
    if (const CListsDlg* lists = m_lists ? m_lists() : nullptr;
        lists != nullptr && focus->window() == lists) {
        return kLists;
    }
    const CCalWnd* calendar = m_view.Calendar();
    if (calendar == nullptr) {
        return kNone;
    }
    for (const QWidget* strip : {static_cast<const QWidget*>(calendar->MonthList()),
                                 static_cast<const QWidget*>(calendar->YearField())}) {
        if (focus == strip || strip->isAncestorOf(focus)) {
            return kMonthStrip;
        }
    }
    // The view and the frame around it count as the days: the keyboard is
    // there when nothing else of the window has it.
    if (focus == calendar || focus->window() == m_view.window()) {
        return kDays;
    }
    return kNone;
}

int FramePanes::Move(bool forward) {
    const int pane = Next(PaneOf(QApplication::focusWidget()), Available(), forward);
    Enter(pane);
    return pane;
}

void FramePanes::Enter(int pane) {
    CCalWnd* calendar = m_view.Calendar();
    switch (pane) {
        case kDays:
        case kMonthStrip: {
            // The frame is raised and made active first, as the keyboard may be in the lists
            // window; focus set inside an inactive window would not reach the keyboard.
            QWidget* frame = m_view.window();
            frame->raise();
            frame->activateWindow();
            QWidget* target = pane == kDays ? static_cast<QWidget*>(calendar)
                                            : static_cast<QWidget*>(calendar->MonthList());
            target->setFocus(Qt::OtherFocusReason);
            break;
        }
        case kLists:
            // Only Move calls Enter, and Next picks kLists there only when Available found the
            // lists window made and visible.
            m_lists()->ActivateCurrentList();
            break;
        default:
            break;
    }
}
