/*
 * Sets up the tree view shared by the lists window as a flat table with three columns, several
 * selectable rows and the skin's colours. Picking rows goes through SelectedRows, SelectRow and
 * SelectRows, which all treat hidden rows as if they were not there. Because of that, callers can
 * refill or filter the rows and then put a remembered selection back by index. FitLastColumn is
 * meant to run after each refill so the time or date column grows to fit its widest text.
 */
#include "alarm/lists/listctrl.h"

#include <QHeaderView>

#include <algorithm>

#include "alarm/lists/listsskincolors.h"
#include "alarm/lists/reminderstateicon.h"

CListCtrl::CListCtrl(int lastColumnWidth, QWidget* parent)
    : QTreeWidget(parent), m_lastColumnWidth(lastColumnWidth) {
    setColumnCount(3);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(ReminderStateIcon::kSize, ReminderStateIcon::kSize));
    setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* head = header();
    head->setStretchLastSection(false);
    head->setSectionsMovable(false);
    head->setMinimumSectionSize(kMarkColumnWidth);
    // Column 0 holds only the state mark at a fixed width, column 1 takes whatever width is left,
    // and column 2 stays fixed, starting at m_lastColumnWidth, until FitLastColumn widens it.
    head->setSectionResizeMode(0, QHeaderView::Fixed);
    head->setSectionResizeMode(1, QHeaderView::Stretch);
    head->setSectionResizeMode(2, QHeaderView::Fixed);
    head->resizeSection(0, kMarkColumnWidth);
    head->resizeSection(2, m_lastColumnWidth);
}

void CListCtrl::SetColors(const ListsSkinColors& colors) {
    // Active and Inactive get the same colours so the list looks the same with or without focus;
    // the Disabled group keeps the palette's own colours.
    QPalette colored = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colored.setColor(group, QPalette::Base, colors.listBackground);
        colored.setColor(group, QPalette::Text, colors.text);
        colored.setColor(group, QPalette::Highlight, colors.highlightBackground);
        colored.setColor(group, QPalette::HighlightedText, colors.highlightText);
    }
    setPalette(colored);
}

int CListCtrl::ShownRowCount() const {
    int shown = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        shown += topLevelItem(i)->isHidden() ? 0 : 1;
    }
    return shown;
}

std::vector<int> CListCtrl::SelectedRows() const {
    std::vector<int> rows;
    for (QTreeWidgetItem* item : selectedItems()) {
        // A hidden row is not chosen, whatever was selected before it hid.
        if (!item->isHidden()) {
            rows.push_back(indexOfTopLevelItem(item));
        }
    }
    // selectedItems() comes in the order the rows were picked; sorting gives callers rising
    // indices, e.g. picking row 4 and then row 1 returns {1, 4}.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CListCtrl::SelectRow(int row) {
    QTreeWidgetItem* item = row >= 0 ? topLevelItem(row) : nullptr;
    if (item == nullptr || item->isHidden()) {
        return;
    }
    setCurrentItem(item);
    scrollToItem(item);
}

void CListCtrl::SelectRows(const std::vector<int>& rows) {
    clearSelection();
    QTreeWidgetItem* first = nullptr;
    for (int row : rows) {
        QTreeWidgetItem* item = row >= 0 ? topLevelItem(row) : nullptr;
        if (item == nullptr || item->isHidden()) {
            continue;
        }
        if (first == nullptr) {
            first = item;
            // NoUpdate moves the current item to the first shown row without touching the
            // selection, so rows already selected in this loop stay selected.
            setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        }
        item->setSelected(true);
    }
    if (first != nullptr) {
        scrollToItem(first);
    }
}

void CListCtrl::FitLastColumn() {
    const QFontMetrics metrics = fontMetrics();
    // Worked example: a least width of 80, a heading 60 pixels wide (76 with its margin) and a row
    // text 90 wide (102 with its margin) give 102; if every text is shorter, the column keeps 80.
    int width = std::max(m_lastColumnWidth, metrics.horizontalAdvance(headerItem()->text(2)) + 16);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        width = std::max(width, metrics.horizontalAdvance(topLevelItem(i)->text(2)) + 12);
    }
    header()->resizeSection(2, width);
}
