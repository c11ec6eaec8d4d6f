#pragma once

#include "alarm/lists/listctrl.h"

class CAlarmDoc;
class WeekdayNames;

// The day-note list: the text and the date of each note, in the document's
// order (a row is the note's index). The mark column stays empty.
class CDayListCtrl : public CListCtrl {
    Q_OBJECT

public:
    static constexpr int kDateColumnWidth = 70;

    explicit CDayListCtrl(QWidget* parent = nullptr);

    // names: the weekday names of weekly notes.
    void Fill(CAlarmDoc& doc, const WeekdayNames& names);
};
