#pragma once

#include <QTreeWidget>

#include <vector>

class ListsSkinColors;

// What the two lists of the lists window share: three columns (a state mark,
// the text, a time or date), several rows selectable at once, and the skin's
// colours.
class CListCtrl : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr int kMarkColumnWidth = 18;

    // lastColumnWidth: the least width of the time or date column.
    CListCtrl(int lastColumnWidth, QWidget* parent = nullptr);

    void SetColors(const ListsSkinColors& colors);
    // How many rows are not hidden.
    int ShownRowCount() const;
    // The selected rows, in order; a hidden row is never among them.
    std::vector<int> SelectedRows() const;
    // Makes `row` the one selected row; nothing for a row that is not there
    // or is hidden.
    void SelectRow(int row);
    // Selects exactly these rows (those that are there and shown), the first
    // of them current.
    void SelectRows(const std::vector<int>& rows);

protected:
    // Called after a refill: the last column keeps its width unless a text needs more.
    void FitLastColumn();

private:
    int m_lastColumnWidth;
};
