#include "alarm/lists/alarmlistctrl.h"

#include "alarm/lists/listtexts.h"
#include "alarm/lists/reminderstateicon.h"
#include "model/alarmdoc.h"

CAlarmListCtrl::CAlarmListCtrl(QWidget* parent) : CListCtrl(kTimeColumnWidth, parent) {}

void CAlarmListCtrl::Fill(CAlarmDoc& doc, const QString& dailyLabel, const QString& timerLabel) {
    setUpdatesEnabled(false);
    clear();
    const QIcon active = ReminderStateIcon::Icon(true);
    const QIcon inactive = ReminderStateIcon::Icon(false);
    for (const CAlarmLine* line = doc.GetFirstAlarm(); line != nullptr; line = doc.GetNextAlarm()) {
        auto* item = new QTreeWidgetItem(this);
        item->setIcon(0, line->m_nState != CAlarmLine::Inactive ? active : inactive);
        item->setText(1, QString::fromStdString(line->m_strText));
        item->setText(2, ListTexts::AlarmTime(*line, dailyLabel, timerLabel));
    }
    FitLastColumn();
    setUpdatesEnabled(true);
}
