#pragma once

#include <QString>

#include "alarm/lists/listctrl.h"

class CAlarmDoc;
class DateTime;

// The reminder list: the state mark, the message and the time of each
// reminder, in the document's order (a row is the reminder's index).
class CAlarmListCtrl : public CListCtrl {
    Q_OBJECT

public:
    static constexpr int kTimeColumnWidth = 100;

    // The words of the list in the interface language.
    struct Texts {
        QString daily;     // before a daily time ("Daily:")
        QString timer;     // before a timer's length ("Timer:")
        QString active;    // the state mark of an active reminder, as said
        QString inactive;  // and of an inactive one
        QString finished;  // and of one that is done
        QString rangAt;    // the tip of a done one's time, "%1" the moment it rang
        QString dueAt;     // the same when it was not seen ringing, "%1" its due time
    };

    explicit CAlarmListCtrl(QWidget* parent = nullptr);

    // Times and dates are written as the interface language writes them.
    // The state mark is a picture; its word goes to screen readers as the
    // mark's text and as the description of the whole row, and shows as the
    // mark's tooltip.
    //
    // A reminder that is done at `now` (CAlarmLine::IsFinishedAt) has its
    // text greyed and its state said as done, and shows the moment it rang
    // in its window, or its due time when the program did not see it ring
    // (the tip of the time says which); its mark stays that of its "Active"
    // box. With `hideFinished` its row is there but hidden, so rows stay the
    // reminders' indexes.
    void Fill(CAlarmDoc& doc, const Texts& texts, const DateTime& now, bool hideFinished);
};
