/*
 * Exposes the calendar's day table to assistive tools. It builds seven weekday header cells and 42
 * day cells once, registers them with QAccessible and hands them out as children in that order.
 * Table queries are answered from the calendar's live state, so a new month or new notes need no
 * rebuilding. The calendar is held through a QPointer: once it is gone, isValid turns false and
 * most queries return empty values. The destructor deletes every cell through the registry.
 */
#include "view/daytableaccessible.h"

#include <QWidget>

#include "strings/stringtable.h"
#include "view/calendardaytext.h"
#include "view/calwnd.h"
#include "view/daycellaccessible.h"

// Headers are made first so that each day cell can be given the header of its column. For example,
// day index 9 lands in row 9 / 7 = 1 and column 9 % 7 = 2, under header 2.
DayTableAccessible::DayTableAccessible(CCalWnd* calendar, QAccessibleInterface* parent)
    : m_calendar(calendar), m_parent(parent) {
    for (int column = 0; column < MonthGrid::kColumns; ++column) {
        m_headers[column] = new DayCellAccessible(calendar, this, -1, column);
        // Registering gives each cell the unique id that the destructor uses to delete it.
        QAccessible::registerAccessibleInterface(m_headers[column]);
    }
    for (int i = 0; i < MonthGrid::kCells; ++i) {
        const int column = i % MonthGrid::kColumns;
        m_days[i] = new DayCellAccessible(calendar, this, i / MonthGrid::kColumns, column,
                                          m_headers[column]);
        QAccessible::registerAccessibleInterface(m_days[i]);
    }
}

// Cells are deleted by their registered id, so the registry entry and the object go together.
DayTableAccessible::~DayTableAccessible() {
    for (DayCellAccessible* cell : m_headers) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
    }
    for (DayCellAccessible* cell : m_days) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
    }
}

// An index outside 0...41 gives null rather than reading past the array; 42 and -1 both give null.
DayCellAccessible* DayTableAccessible::DayCell(int index) const {
    return index >= 0 && index < MonthGrid::kCells ? m_days[index] : nullptr;
}

DayCellAccessible* DayTableAccessible::HeaderCell(int column) const {
    return column >= 0 && column < MonthGrid::kColumns ? m_headers[column] : nullptr;
}

// The selected button's offset from the start of Cells() is its day index, so the tenth button
// gives 9. DayCell turns any offset outside the page into null.
DayCellAccessible* DayTableAccessible::SelectedCell() const {
    if (!isValid()) {
        return nullptr;
    }
    const CCalBtn* selected = m_calendar->SelectedCell();
    if (selected == nullptr) {
        return nullptr;
    }
    return DayCell(int(selected - m_calendar->Cells().data()));
}

bool DayTableAccessible::isValid() const {
    return !m_calendar.isNull();
}

QWindow* DayTableAccessible::window() const {
    return m_parent->window();
}

// Children 0...6 are the headers and 7...48 the days. For example, child(7) is day 0 and child(49)
// falls through to DayCell(42), which is null.
QAccessibleInterface* DayTableAccessible::child(int index) const {
    if (index < 0) {
        return nullptr;
    }
    if (index < MonthGrid::kColumns) {
        return m_headers[index];
    }
    return DayCell(index - MonthGrid::kColumns);
}

int DayTableAccessible::childCount() const {
    return MonthGrid::kColumns + MonthGrid::kCells;
}

// Linear search over all 49 children; any interface that is not one of them gives -1.
int DayTableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0; i < childCount(); ++i) {
        if (this->child(i) == child) {
            return i;
        }
    }
    return -1;
}

// Each cell's rect is in screen coordinates, so x and y are too. Headers are tried before days,
// and the first cell containing the point wins.
QAccessibleInterface* DayTableAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* cell = child(i);
        if (cell->rect().contains(x, y)) {
            return cell;
        }
    }
    return nullptr;
}

// A cell has focus only while the calendar widget has keyboard focus. Even then it is null when
// the selected day is not on the shown page.
QAccessibleInterface* DayTableAccessible::focusChild() const {
    if (isValid() && m_calendar->hasFocus()) {
        return SelectedCell();
    }
    return nullptr;
}

// Only the name is given: the "days" text with the shown month's name in the string table's
// language.
QString DayTableAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid()) {
        return QString();
    }
    return AccessibilityText(QStringLiteral("days"))
        .arg(CalendarMonthName(m_calendar->ShownMonth(), StringTable::Instance().Language()));
}

// Unites the header boxes and day cells in calendar coordinates. The area is then moved to the
// screen by its top-left corner only, since mapping is a plain shift and keeps the size.
QRect DayTableAccessible::rect() const {
    if (!isValid()) {
        return QRect();
    }
    QRect area;
    for (int column = 0; column < MonthGrid::kColumns; ++column) {
        area |= m_calendar->HeaderRect(column);
    }
    for (const CCalBtn& cell : m_calendar->Cells()) {
        area |= cell.m_rc;
    }
    return QRect(m_calendar->mapToGlobal(area.topLeft()), area.size());
}

QAccessible::State DayTableAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.invisible = !m_calendar->isVisible();
    s.focusable = true;
    s.focused = m_calendar->hasFocus();
    s.disabled = !m_calendar->isEnabled();
    return s;
}

// Only the table interface is offered here; cell interfaces are reached through the children.
void* DayTableAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return nullptr;
}

// Row-major lookup, so row 2, column 3 is day 17. The header row -1 is rejected, so headers are
// not reachable through cellAt.
QAccessibleInterface* DayTableAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= MonthGrid::kRows || column < 0 || column >= MonthGrid::kColumns) {
        return nullptr;
    }
    return m_days[row * MonthGrid::kColumns + column];
}

int DayTableAccessible::selectedCellCount() const {
    return SelectedCell() != nullptr ? 1 : 0;
}

QList<QAccessibleInterface*> DayTableAccessible::selectedCells() const {
    if (DayCellAccessible* cell = SelectedCell()) {
        return {cell};
    }
    return {};
}

// Which weekday a column names depends on WeekStartsOnSunday, so column 0 can name different days.
QString DayTableAccessible::columnDescription(int column) const {
    if (!isValid() || column < 0 || column >= MonthGrid::kColumns) {
        return QString();
    }
    return CalendarWeekdayName(column, m_calendar->WeekStartsOnSunday(),
                               StringTable::Instance().Language());
}
