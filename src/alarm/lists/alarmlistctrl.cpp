/*
 * Fills the reminder list from the document, one row per reminder. Column 0 shows the Active mark
 * as an icon, column 1 the message, and column 2 either the coming time or, for a finished
 * reminder, the moment it finished. Finished rows are greyed and can be hidden instead of removed.
 * Each call rebuilds every row from scratch.
 */
#include "alarm/lists/alarmlistctrl.h"

#include "alarm/lists/listtexts.h"
#include "alarm/lists/reminderstateicon.h"
#include "model/alarmdoc.h"
#include "platform/interfaceformat.h"
#include "strings/stringtable.h"

CAlarmListCtrl::CAlarmListCtrl(QWidget* parent) : CListCtrl(kTimeColumnWidth, parent) {}

void CAlarmListCtrl::Fill(CAlarmDoc& doc, const Texts& texts, const DateTime& now,
                          bool hideFinished) {
    // Painting is paused while all rows are rebuilt, then resumed at the end.
    setUpdatesEnabled(false);
    clear();
    const QIcon active = ReminderStateIcon::Icon(true);
    const QIcon inactive = ReminderStateIcon::Icon(false);
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    const InterfaceFormat format(StringTable::Instance().Language());
    // The document walks its reminders with a first/next cursor, which is why it is taken
    // non-const.
    for (const CAlarmLine* line = doc.GetFirstAlarm(); line != nullptr; line = doc.GetNextAlarm()) {
        // The mark is the editor's "Active" box; a done reminder is told by
        // its greyed text and its word.
        const bool on = line->m_nState != CAlarmLine::Inactive;
        const bool finished = line->IsFinishedAt(now);
        // "Finished" wins over the active and inactive words, while the icon still follows the
        // Active box.
        const QString state = finished ? texts.finished : on ? texts.active : texts.inactive;
        auto* item = new QTreeWidgetItem(this);
        item->setIcon(0, on ? active : inactive);
        item->setData(0, Qt::AccessibleTextRole, state);
        item->setToolTip(0, state);
        item->setText(1, QString::fromStdString(line->m_strText));
        if (finished) {
            bool rang = false;
            // FinishMoment reports through `rang` whether the reminder actually rang, which picks
            // between the two tooltip texts.
            const DateTime moment = ListTexts::FinishMoment(*line, rang);
            const QString when = format.DateAndTime(moment);
            item->setText(2, when);
            item->setToolTip(2, (rang ? texts.rangAt : texts.dueAt).arg(when));
            // Greying starts at column 1, so the state icon keeps its colour.
            for (int column = 1; column < columnCount(); ++column) {
                item->setForeground(column, grey);
            }
        } else {
            item->setText(2, ListTexts::AlarmTime(*line, texts.daily, texts.timer, format));
        }
        for (int column = 0; column < columnCount(); ++column) {
            item->setData(column, Qt::AccessibleDescriptionRole, state);
        }
        // A finished row is hidden only when asked and is never removed, so it remains in the
        // list.
        item->setHidden(finished && hideFinished);
    }
    FitLastColumn();
    setUpdatesEnabled(true);
}
