/*
 * Rebuilds the day-note list from the document: one row per note in document order, with its text
 * in column 1 and its date label in column 2.
 */
#include "alarm/lists/daylistctrl.h"

#include "model/alarmdoc.h"
#include "model/weekdaynames.h"

CDayListCtrl::CDayListCtrl(QWidget* parent) : CListCtrl(kDateColumnWidth, parent) {}

void CDayListCtrl::Fill(CAlarmDoc& doc, const WeekdayNames& names) {
    // Painting is held off while rows are rebuilt, so the list repaints once, after FitLastColumn.
    setUpdatesEnabled(false);
    clear();
    for (const CDayInfo* day = doc.GetFirstDay(); day != nullptr; day = doc.GetNextDay()) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(1, QString::fromStdString(day->m_strText));
        item->setText(2, QString::fromStdString(day->GetDateLabel(names)));
    }
    FitLastColumn();
    setUpdatesEnabled(true);
}
