#pragma once

#include <QString>

#include "alarm/lists/listctrl.h"

class CAlarmDoc;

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
    };

    explicit CAlarmListCtrl(QWidget* parent = nullptr);

    // Times and dates are written as the interface language writes them.
    // The state mark is a picture; its word goes to screen readers as the
    // mark's text and as the description of the whole row, and shows as the
    // mark's tooltip.
    void Fill(CAlarmDoc& doc, const Texts& texts);
};
