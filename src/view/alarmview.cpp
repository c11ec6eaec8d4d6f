/*
 * Lays out the main window's analog clock and month calendar as child widgets and keeps their
 * colours in step with the skin. The constructor only fixes the large-font flag and starts every
 * colour at the system button face. OnInitialUpdate makes the two children once and must run
 * before ApplySkin can reach them; ApplySkin then reads the dark and light colours and passes the
 * profile on to the calendar. The calendar's Notes menu item is caught in OnCalendarCommand and
 * becomes notesRequested for the calendar's hot day. sizeHint wraps the children's united
 * geometry, and OnInitialUpdate fits the window to it.
 */
#include "view/alarmview.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <QScreen>

#include "clock/roundclockstatic.h"
#include "clock/textpainter.h"
#include "skin/analogclocklook.h"
#include "skin/profile.h"
#include "view/calwnd.h"
#include "view/systemcolors.h"
#include "view/viewmetrics.h"

namespace {
// Least width and height of the clock's box; the dialog-unit rectangle is widened to this when it
// comes out smaller.
constexpr int kFaceSize = 164;
// Room left beside and below the clock and the calendar.
constexpr int kMargin = 5;
}  // namespace

CAlarmView::CAlarmView(CAlarmDoc& doc, const Clock& clock, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_clock(clock) {
    // Without a screen the large-font flag keeps its default of false.
    if (const QScreen* s = screen(); s != nullptr) {
        m_bLargeFonts =
            ViewMetrics::IsLargeFontDpi(s->logicalDotsPerInchX(), s->logicalDotsPerInchY());
    }
    // Both colours start at the button face until a skin gives them. The background starts as the
    // dark one, which BackColor then reports.
    m_clrDark = m_clrLight = SystemColors::Current().buttonFace;
    // Needed so that the palette's Window role is actually painted; without it SetBackColor would
    // change nothing visible.
    setAutoFillBackground(true);
    SetBackColor(m_clrDark);
}

// Keeps m_clrBrush and the palette's Window colour equal, so BackColor always reports what is
// painted.
void CAlarmView::SetBackColor(std::uint32_t colorref) {
    m_clrBrush = colorref;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFromRef(colorref));
    setPalette(pal);
}

void CAlarmView::OnInitialUpdate() {
    // The null checks make repeated calls only select today again and refit, never create second
    // children.
    if (m_wndClock == nullptr) {
        m_wndClock = new CRoundClockStatic(m_clock, this);
        m_wndClock->SetSkin(QString(), CRoundClockStatic::kBuiltInFace, kDefaultHandsColor);
        // The clock's place is a fixed box in dialog units of the interface
        // font, never smaller than the face.
        const QFontMetrics fm(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        QRect rect = ViewMetrics::ClockRect(fm.averageCharWidth(), fm.height());
        // For example, a 150x140 box from the metrics becomes 164x164; a 170x180 box stays as it
        // is.
        rect.setSize(rect.size().expandedTo(QSize(kFaceSize, kFaceSize)));
        m_wndClock->Create(this, QStringLiteral("clock"), rect);
        // The clock takes the dark colour while the view's own background may later take the light
        // one.
        m_wndClock->SetBackColor(m_clrDark);
    }
    if (m_wndCal == nullptr) {
        // The position comes from the large-font flag as it stands now, so SetLargeFonts only
        // matters before this first creation.
        const ViewMetrics metrics = ViewMetrics::For(m_bLargeFonts);
        m_wndCal = new CCalWnd(m_clock, m_bLargeFonts, this);
        m_wndCal->setObjectName(QStringLiteral("ZuduZud"));
        m_wndCal->move(metrics.calendarLeft, metrics.calendarTop);
        m_wndCal->SetBkColors(m_clrLight, m_clrDark);
        m_wndCal->SetDocument(&m_doc);
        m_wndCal->ShowNavigation(true);
        // The id returned here is what OnCalendarCommand compares incoming commands against.
        m_nNotesCommand = m_wndCal->AddMenuItem(kNotesStringId);
        connect(m_wndCal, &CCalWnd::menuCommand, this, &CAlarmView::OnCalendarCommand);
    }
    // This runs on every call, so each OnInitialUpdate brings the calendar back to the clock's
    // current day.
    m_wndCal->SetDate(m_clock.Now());
    m_wndCal->show();

    // updateGeometry announces the new sizeHint. A hosting frame then fits itself around the view;
    // a top-level view resizes itself.
    updateGeometry();
    if (QWidget* frame = window(); frame != this) {
        frame->adjustSize();
    } else {
        resize(sizeHint());
    }
}

void CAlarmView::ApplySkin(CProfile& store) {
    const AnalogClockLook look = ReadAnalogClockLook(store);
    if (m_wndClock != nullptr) {
        m_wndClock->ApplyLook(look);
        // A skin without a face of its own has the built-in one; a face
        // that cannot be read keeps the face the clock has.
        if (look.face.empty()) {
            m_wndClock->SetSkin(QString(), CRoundClockStatic::kBuiltInFace, look.handsColor);
        } else {
            m_wndClock->SetSkin(QString::fromStdString(look.face), 0, look.handsColor);
        }
    }
    // Both skin colours fall back to the system button face when the UI section lacks their keys.
    const std::uint32_t buttonFace = SystemColors::Current().buttonFace;
    m_clrDark = store.GetColor("UI", "DarkBackground1", buttonFace);
    m_clrLight = store.GetColor("UI", "LightBackground1", buttonFace);
    // After a skin, the background is the light colour, while the dark one is only stored for
    // DarkColor.
    SetBackColor(m_clrLight);
    if (m_wndCal != nullptr) {
        m_wndCal->ApplySkin(store);
        m_wndCal->update();
    }
    update();
}

void CAlarmView::RefillCalendar() {
    if (m_wndCal != nullptr) {
        m_wndCal->FillMonth();
    }
}

void CAlarmView::ReloadTexts() {
    if (m_wndCal != nullptr) {
        m_wndCal->ReloadTexts();
    }
}

void CAlarmView::OnCalendarCommand(int id) {
    // Other items of the calendar's menu are ignored here.
    if (id != m_nNotesCommand) {
        return;
    }
    bool found = false;
    const DateTime date = m_wndCal->HotCellDate(&found);
    // When no cell is hot, found stays false and no signal is sent.
    if (found) {
        emit notesRequested(date);
    }
}

QSize CAlarmView::sizeHint() const {
    // used starts as a null rectangle, so uniting it with the first child gives that child's
    // geometry.
    QRect used;
    for (const QWidget* child :
         {static_cast<const QWidget*>(m_wndClock), static_cast<const QWidget*>(m_wndCal)}) {
        if (child != nullptr) {
            used = used.united(child->geometry());
        }
    }
    // Before OnInitialUpdate neither child exists, and Qt's default hint is used.
    if (used.isNull()) {
        return QWidget::sizeHint();
    }
    // QRect right and bottom are inclusive, hence +1. For example, a calendar at (170,5) sized
    // 200x150 has right 369 and bottom 154, giving a hint of 375x160.
    return QSize(used.right() + 1 + kMargin, used.bottom() + 1 + kMargin);
}
