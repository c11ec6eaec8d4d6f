#include "alarm/lists/alarmlistctrl.h"

#include "alarm/lists/listtexts.h"
#include "alarm/lists/reminderstateicon.h"
#include "model/alarmdoc.h"
#include "platform/interfaceformat.h"
#include "strings/stringtable.h"

CAlarmListCtrl::CAlarmListCtrl(QWidget* parent) : CListCtrl(kTimeColumnWidth, parent) {}

void CAlarmListCtrl::Fill(CAlarmDoc& doc, const Texts& texts) {
    setUpdatesEnabled(false);
    clear();
    const QIcon active = ReminderStateIcon::Icon(true);
    const QIcon inactive = ReminderStateIcon::Icon(false);
    const InterfaceFormat format(StringTable::Instance().Language());
    for (const CAlarmLine* line = doc.GetFirstAlarm(); line != nullptr; line = doc.GetNextAlarm()) {
        const bool on = line->m_nState != CAlarmLine::Inactive;
        const QString state = on ? texts.active : texts.inactive;
        auto* item = new QTreeWidgetItem(this);
        item->setIcon(0, on ? active : inactive);
        item->setData(0, Qt::AccessibleTextRole, state);
        item->setToolTip(0, state);
        item->setText(1, QString::fromStdString(line->m_strText));
        item->setText(2, ListTexts::AlarmTime(*line, texts.daily, texts.timer, format));
        for (int column = 0; column < columnCount(); ++column) {
            item->setData(column, Qt::AccessibleDescriptionRole, state);
        }
    }
    FitLastColumn();
    setUpdatesEnabled(true);
}
