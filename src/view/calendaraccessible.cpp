/*
 * Exposes the month calendar to Qt accessibility as a grouping. Its children are the widget's own
 * controls followed by one extra child, the table of drawn days. The table interface is created
 * and registered with this object and deleted by its id in the destructor. childCount, child,
 * indexOfChild and childAt all place the table at the index equal to the widget-child count.
 */
#include "view/calendaraccessible.h"

#include "strings/stringtable.h"
#include "view/calendardaytext.h"
#include "view/calwnd.h"
#include "view/daycellaccessible.h"
#include "view/daytableaccessible.h"

CalendarAccessible::CalendarAccessible(CCalWnd* calendar)
    : QAccessibleWidget(calendar, QAccessible::Grouping) {
    m_days = new DayTableAccessible(calendar, this);
    // Registering gives the table an id, which the destructor uses to delete it through Qt.
    QAccessible::registerAccessibleInterface(m_days);
}

CalendarAccessible::~CalendarAccessible() {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_days));
}

CCalWnd* CalendarAccessible::Calendar() const {
    return static_cast<CCalWnd*>(widget());
}

QString CalendarAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name: {
            const QString own = QAccessibleWidget::text(t);
            // An accessible name set on the widget itself wins; the table text is used otherwise.
            return own.isEmpty() ? AccessibilityText(QStringLiteral("calendar")) : own;
        }
        case QAccessible::Description:
            // The description follows the month shown now, for example "March 2023" in English.
            return CalendarMonthName(Calendar()->ShownMonth(), StringTable::Instance().Language());
        default:
            return QAccessibleWidget::text(t);
    }
}

int CalendarAccessible::childCount() const {
    return QAccessibleWidget::childCount() + 1;
}

QAccessibleInterface* CalendarAccessible::child(int index) const {
    const int widgets = QAccessibleWidget::childCount();
    // With 3 widget children, indices 0 to 2 are the controls and index 3 is the table.
    if (index == widgets) {
        return m_days;
    }
    return QAccessibleWidget::child(index);
}

int CalendarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == m_days) {
        return QAccessibleWidget::childCount();
    }
    return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface* CalendarAccessible::focusChild() const {
    // The keyboard works the days while the calendar itself has it.
    if (Calendar()->hasFocus()) {
        // When no day is selected, focus is reported on the table as a whole.
        if (DayCellAccessible* cell = m_days->SelectedCell()) {
            return cell;
        }
        return m_days;
    }
    return QAccessibleWidget::focusChild();
}

QAccessibleInterface* CalendarAccessible::childAt(int x, int y) const {
    // Controls are tested first, so a control lying over the days' rectangle takes the point;
    // outside both, the result is null.
    if (QAccessibleInterface* control = QAccessibleWidget::childAt(x, y)) {
        return control;
    }
    return m_days->rect().contains(x, y) ? m_days : nullptr;
}
