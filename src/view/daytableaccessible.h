#pragma once

#include <array>

#include <QAccessibleInterface>
#include <QPointer>

#include "view/monthgrid.h"

class CCalWnd;
class DayCellAccessible;

// The calendar's six weeks as a table: rows are weeks, columns weekdays, the
// column headers the weekdays' full names. Its children are the seven header
// cells, then the 42 day cells row by row. The cells read the calendar when
// asked, so they follow its month and notes without being made again.
class DayTableAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    DayTableAccessible(CCalWnd* calendar, QAccessibleInterface* parent);
    ~DayTableAccessible() override;

    // The cell of day `index` (0 ... 41, row by row).
    DayCellAccessible* DayCell(int index) const;
    // The header cell of weekday column `column`.
    DayCellAccessible* HeaderCell(int column) const;
    // The cell of the selected day, or null when the shown page lacks it.
    DayCellAccessible* SelectedCell() const;
    CCalWnd* Calendar() const { return m_calendar.data(); }

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override { return m_parent; }
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return MonthGrid::kColumns; }
    int rowCount() const override { return MonthGrid::kRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // A whole week or weekday is never selected: one day is.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    QPointer<CCalWnd> m_calendar;
    QAccessibleInterface* m_parent;
    std::array<DayCellAccessible*, MonthGrid::kColumns> m_headers{};
    std::array<DayCellAccessible*, MonthGrid::kCells> m_days{};
};
