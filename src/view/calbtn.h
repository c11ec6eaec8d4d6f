#pragma once

#include <cstdint>

#include <QRect>
#include <QString>

#include "model/datetime.h"
#include "view/calscheme.h"
#include "view/monthgrid.h"
#include "view/systemcolors.h"

class CCalWnd;
class QFont;
class QPainter;

// One day of the calendar: a drawn cell, not a window. It carries its date,
// its display marks and a copy of the calendar's colours.
class CCalBtn {
public:
    // How the cell is drawn, colours 0x00BBGGRR.
    struct Look {
        std::uint32_t fill = 0;
        std::uint32_t text = 0;
        bool sunkenEdge = false;  // selected day and today
        bool frame = false;       // the day carries note text
        std::uint32_t frameColor = 0;
        int frameInset = 1;
        bool focus = false;  // the mouse button is held over it
    };

    // Takes the day's date; the day number text follows it.
    void SetDate(const DateTime& date);
    // Takes date, kind, marks and note of a day of the month's page and
    // clears the selected and pressed marks.
    void SetDay(const MonthGrid::Day& day);

    // The fill, text colour, edge and frame for the cell's state; `system`
    // gives the colour of the selected day's frame.
    Look GetLook(const SystemColors& system) const;
    void Draw(QPainter& p, const QFont& font, const SystemColors& system) const;

    CalScheme m_scheme;
    CCalWnd* m_pCal = nullptr;
    QString m_strDay;
    QString m_strNote;
    // The tooltip: the texts of all notes of the day, one a line.
    QString m_strNotes;
    bool m_bSelected = false;
    int m_nKind = MonthGrid::OtherMonth;
    bool m_bPressed = false;
    DateTime m_dtDate;
    QRect m_rc;
    bool m_bHot = false;
    bool m_bAnniversary = false;
    bool m_bFree = false;
};
