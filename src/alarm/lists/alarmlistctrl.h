#pragma once

#include "alarm/lists/listctrl.h"

class CAlarmDoc;

// The reminder list: the state mark, the message and the time of each
// reminder, in the document's order (a row is the reminder's index).
class CAlarmListCtrl : public CListCtrl {
    Q_OBJECT

public:
    static constexpr int kTimeColumnWidth = 100;

    explicit CAlarmListCtrl(QWidget* parent = nullptr);

    // dailyLabel, timerLabel: the words before a daily time and a timer.
    void Fill(CAlarmDoc& doc, const QString& dailyLabel, const QString& timerLabel);
};
