#pragma once

#include <array>
#include <functional>

class CAlarmView;
class CListsDlg;
class QWidget;

// The panes of the main window that F6 and Shift+F6 move the keyboard
// between, in this order: the calendar's days, its month and year strip,
// and the reminder lists window while it is shown (a window of its own
// that belongs to the main window and is reached as one of its panes).
class FramePanes {
public:
    enum Pane : int { kDays = 0, kMonthStrip = 1, kLists = 2, kNone = -1 };
    static constexpr int kCount = 3;

    // The pane after (forward) or before `current` among those that are
    // `available`, round the ends; from no pane forward goes to the first,
    // backward to the last. kNone when none is available.
    static int Next(int current, const std::array<bool, kCount>& available, bool forward);

    // `lists` gives the lists window, or null before it is made.
    FramePanes(CAlarmView& view, std::function<CListsDlg*()> lists);

    // The pane that holds `focus`, kNone for none of them.
    int PaneOf(const QWidget* focus) const;
    // Moves the keyboard from the pane of the focus widget to the next (or
    // previous) pane; gives the pane that has the keyboard now.
    int Move(bool forward);

private:
    std::array<bool, kCount> Available() const;
    void Enter(int pane);

    CAlarmView& m_view;
    std::function<CListsDlg*()> m_lists;
};
