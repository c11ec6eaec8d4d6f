#pragma once

#include <QAccessibleWidget>

class CCalWnd;
class DayTableAccessible;

// The month calendar as a screen reader meets it: a group named "Calendar"
// holding the navigation strip's own controls and, after them, the table of
// days (DayTableAccessible). The days are drawn, not widgets, so without this
// the calendar would read as one silent picture.
class CalendarAccessible : public QAccessibleWidget {
public:
    explicit CalendarAccessible(CCalWnd* calendar);
    ~CalendarAccessible() override;

    // Makes Qt ask this module for the calendar's interface; safe to call
    // again.
    static void Install();
    // The interface of `calendar`'s table of days.
    static DayTableAccessible* DaysOf(CCalWnd* calendar);
    // Tells assistive technologies that the selected day moved (selection,
    // and focus when the calendar has the keyboard).
    static void NotifySelectionMoved(CCalWnd* calendar);
    // The calendar took the keyboard: the selected day has the focus.
    static void NotifyFocus(CCalWnd* calendar);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    DayTableAccessible* Days() const { return m_days; }

private:
    CCalWnd* Calendar() const;

    DayTableAccessible* m_days = nullptr;
};
