#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class CCalWnd;

// One cell of the calendar's table of days: a day (its full date, kind and
// notes as its name; selected when it is the calendar's day; "Press" selects
// it as a click does) or, in row -1, the header of a weekday column. It reads
// the calendar when asked; the table that holds it is only its parent.
class DayCellAccessible : public QAccessibleInterface,
                          public QAccessibleTableCellInterface,
                          public QAccessibleActionInterface {
public:
    // A cell of `table`, which shows `calendar`; row -1: the header of
    // `column`. A day's `header` is the header cell of its column.
    DayCellAccessible(CCalWnd* calendar, QAccessibleInterface* table, int row, int column,
                      QAccessibleInterface* header = nullptr);

    bool IsHeader() const { return m_row < 0; }
    // The day's place on the page (0 ... 41), -1 for a header.
    int DayIndex() const;

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    CCalWnd* Calendar() const;

    QPointer<CCalWnd> m_calendar;
    QAccessibleInterface* m_table;
    QAccessibleInterface* m_header;
    int m_row;
    int m_column;
};
