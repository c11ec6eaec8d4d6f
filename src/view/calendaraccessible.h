#pragma once

#include <QAccessibleWidget>

class CCalWnd;
class DayTableAccessible;

// The month calendar as a screen reader meets it: a group named "Calendar"
// holding the navigation strip's own controls and, after them, the table of
// days (DayTableAccessible). The days are drawn, not widgets, so without this
// the calendar would read as one silent picture. The calendar tells of a
// moved selection through the table's selected cell.
class CalendarAccessible : public QAccessibleWidget {
public:
    explicit CalendarAccessible(CCalWnd* calendar);
    ~CalendarAccessible() override;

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
