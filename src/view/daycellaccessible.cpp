/*
 * Presents one weekday header or one day cell of CCalWnd to assistive technologies as a cell of
 * the calendar's table. Name, rectangle, state and selection are read from the calendar on each
 * call, so they follow every FillMonth without the object being rebuilt. The press action goes
 * through ChooseDay, the same path as a click. When m_calendar is null, isValid is false and the
 * methods return empty results.
 */
#include "view/daycellaccessible.h"

#include "strings/stringtable.h"
#include "view/calendardaytext.h"
#include "view/calwnd.h"

DayCellAccessible::DayCellAccessible(CCalWnd* calendar, QAccessibleInterface* table, int row,
                                     int column, QAccessibleInterface* header)
    : m_calendar(calendar), m_table(table), m_header(header), m_row(row), m_column(column) {}

CCalWnd* DayCellAccessible::Calendar() const {
    return m_calendar.data();
}

int DayCellAccessible::DayIndex() const {
    // Row-major: row 2, column 3 gives 2 × kColumns + 3.
    return IsHeader() ? -1 : m_row * MonthGrid::kColumns + m_column;
}

bool DayCellAccessible::isValid() const {
    return !m_calendar.isNull();
}

QWindow* DayCellAccessible::window() const {
    return m_table->window();
}

QAccessibleInterface* DayCellAccessible::parent() const {
    return m_table;
}

QString DayCellAccessible::text(QAccessible::Text t) const {
    // Only the Name text is provided; every other text kind is empty.
    if (t != QAccessible::Name || !isValid()) {
        return QString();
    }
    const int language = StringTable::Instance().Language();
    if (IsHeader()) {
        return CalendarWeekdayName(m_column, Calendar()->WeekStartsOnSunday(), language);
    }
    const CCalBtn& cell = Calendar()->Cells()[DayIndex()];
    return CalendarDayName(cell.m_dtDate, cell.m_nKind, cell.m_bFree, cell.m_bAnniversary,
                           cell.m_strNotes, language);
}

QRect DayCellAccessible::rect() const {
    if (!isValid()) {
        return QRect();
    }
    const QRect local =
        IsHeader() ? Calendar()->HeaderRect(m_column) : Calendar()->Cells()[DayIndex()].m_rc;
    // Converts to screen coordinates, as assistive technologies expect.
    return QRect(Calendar()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role DayCellAccessible::role() const {
    return IsHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State DayCellAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.invisible = !Calendar()->isVisible();
    s.disabled = !Calendar()->isEnabled();
    if (!IsHeader()) {
        s.selectable = true;
        s.focusable = true;
        s.selected = isSelected();
        // Only the selected cell of a focused calendar reports focus, in step with
        // AnnounceSelection.
        s.focused = s.selected && Calendar()->hasFocus();
        s.active = s.focused;
    }
    return s;
}

void* DayCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    // Headers expose no action, since they cannot be chosen.
    if (type == QAccessible::ActionInterface && !IsHeader()) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

bool DayCellAccessible::isSelected() const {
    return isValid() && !IsHeader() && Calendar()->Cells()[DayIndex()].m_bSelected;
}

QList<QAccessibleInterface*> DayCellAccessible::columnHeaderCells() const {
    if (IsHeader() || m_header == nullptr) {
        return {};
    }
    return {m_header};
}

QAccessibleInterface* DayCellAccessible::table() const {
    return m_table;
}

QStringList DayCellAccessible::actionNames() const {
    return {pressAction()};
}

void DayCellAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() && isValid() && !IsHeader()) {
        // ChooseDay refuses days beyond the limits, so the action can do nothing.
        Calendar()->ChooseDay(DayIndex());
    }
}
