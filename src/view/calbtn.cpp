/*
 * Holds and paints one drawn calendar day. SetDay fills the cell from a month-grid day, and
 * GetLook turns its state and copied colour scheme into fill, text colour, edge and frame. Draw
 * then paints these inside m_rc with the caller's painter and restores the painter afterwards, so
 * one painter can draw every cell in turn.
 */
#include "view/calbtn.h"

#include <QFont>
#include <QPainter>

#include "clock/textpainter.h"

void CCalBtn::SetDate(const DateTime& date) {
    m_dtDate = date;
    // An invalid date leaves the number text empty, so the cell is drawn blank.
    m_strDay = date.IsValid() ? QString::number(date.GetDay()) : QString();
}

void CCalBtn::SetDay(const MonthGrid::Day& day) {
    SetDate(day.date);
    m_nKind = day.kind;
    m_bAnniversary = day.anniversary;
    m_bFree = day.free;
    m_strNote = QString::fromStdString(day.note);
    m_strNotes = QString::fromStdString(day.allNotes);
    // A refilled page starts with no selected or pressed day; the caller marks them again
    // afterwards.
    m_bSelected = false;
    m_bPressed = false;
}

CCalBtn::Look CCalBtn::GetLook(const SystemColors& system) const {
    Look look;
    const bool hasNote = !m_strNote.isEmpty();
    look.focus = m_bPressed;
    // The selected state overrides kind, day-off and anniversary colours. Its note frame uses the
    // system window colour, inset 2, so it stands out on the selection fill.
    if (m_bSelected) {
        look.sunkenEdge = true;
        look.fill = m_scheme.clSelectedBrush;
        look.text = m_scheme.clHighLightText;
        look.frame = hasNote;
        look.frameColor = system.window;
        look.frameInset = 2;
        return look;
    }
    const bool dimmed = m_nKind == MonthGrid::OtherMonth;
    look.sunkenEdge = m_nKind == MonthGrid::Today;
    look.fill = dimmed ? m_scheme.clDimmedBrush : m_scheme.clBackground1;
    // A day of another month under the mouse shows in full colour.
    look.text = dimmed && !m_bHot ? m_scheme.clDimmed : m_scheme.clText;
    // Later checks win: an anniversary that is also a day off takes the anniversary colour. These
    // marks use their dimmed variants on other months' days even under the mouse.
    if (m_bFree) {
        look.text = dimmed ? m_scheme.clFreeDimmed : m_scheme.clFree;
    }
    if (m_bAnniversary) {
        look.text = dimmed ? m_scheme.clAnniversaryDimmed : m_scheme.clAnniversary;
    }
    look.frame = hasNote;
    look.frameColor = m_scheme.clNotesFrame;
    look.frameInset = 1;
    return look;
}

void CCalBtn::Draw(QPainter& p, const QFont& font, const SystemColors& system) const {
    const Look look = GetLook(system);
    const QRect r = m_rc;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (m_bSelected) {
        // The selected fill leaves a one-pixel ring of whatever lies beneath the cell.
        p.fillRect(r.adjusted(1, 1, -1, -1), ColorFromRef(look.fill));
    } else {
        p.fillRect(r, ColorFromRef(look.fill));
    }
    if (look.sunkenEdge) {
        // Sunken outer edge: shadow above and left, highlight below and right.
        p.setPen(ColorFromRef(system.buttonShadow));
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        p.setPen(ColorFromRef(system.buttonHighlight));
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
    if (look.frame) {
        const int i = look.frameInset;
        p.setPen(ColorFromRef(look.frameColor));
        p.setBrush(Qt::NoBrush);
        // A one-pixel aliased drawRect covers one pixel past its right and bottom edges, hence the
        // extra -1. With inset 1 on a 20x20 cell, the frame runs from pixel 1 to pixel 18 on each
        // axis.
        p.drawRect(r.adjusted(i, i, -i - 1, -i - 1));
    }
    p.setFont(font);
    p.setPen(ColorFromRef(look.text));
    // The day number sits right-aligned with 4 pixels of padding on each side.
    p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
               m_strDay);
    if (look.focus) {
        QPen dotted(ColorFromRef(look.text));
        dotted.setStyle(Qt::DotLine);
        p.setPen(dotted);
        p.setBrush(Qt::NoBrush);
        // This dotted box lies on the cell's outermost pixels, outside any note frame.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.restore();
}
