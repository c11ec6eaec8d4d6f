#include "clock/textstatic.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleEvent>
#include <QPaintDevice>
#include <QScreen>
#include <QtMath>

#include "clock/onscreenwindows.h"

namespace {

// The painted image's size in the window's (logical) pixels.
QSize DeviceSize(const QPainter& p) {
    const QPaintDevice* device = p.device();
    if (device == nullptr) {
        return {};
    }
    const qreal ratio = device->devicePixelRatioF();
    return QSize(qRound(device->width() / ratio), qRound(device->height() / ratio));
}

}  // namespace

CTextStatic::CTextStatic(QWidget* parent) : CRgnStatic(parent) {
    m_look.m_fonts.SetFontFace(60, 150, false, QStringLiteral("Arial"));
}

void CTextStatic::SetText(const QString& text) {
    QString stripped = text;
    stripped.remove(QLatin1Char('\r'));
    if (stripped == m_look.m_strText) {
        // The clock sets the same text twice a second: nothing to redo.
        return;
    }
    m_bDirty = true;
    m_look.m_strText = stripped;
    Redraw();
    AnnounceText();
}

bool CTextStatic::AnnounceText() {
    if (DesktopRole() != OnScreenWindows::Role::Notification) {
        return false;
    }
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    return true;
}

void CTextStatic::SetTextColor(std::uint32_t colorref) {
    m_look.m_clrText = colorref;
    m_bDirty = true;
    Redraw();
}

void CTextStatic::SetGradEndColor(std::uint32_t colorref) {
    m_look.m_clrGradEnd = colorref;
    Redraw();
}

void CTextStatic::SetShadowColor(std::uint32_t colorref) {
    m_look.m_clrShadow = colorref;
    Redraw();
}

void CTextStatic::SetGradient(bool on, bool vertical) {
    m_look.m_bGradient = on;
    m_look.m_bVertGradient = vertical;
    Redraw();
}

void CTextStatic::SetShadow(bool on) {
    // The shadow is part of the shape: without a rebuild, switching it off
    // would leave its outline showing in black.
    m_bDirty = m_bDirty || on != m_look.m_bShadow;
    m_look.m_bShadow = on;
}

void CTextStatic::SetShadowOffset(QPoint offset) {
    m_look.m_ptShadow = offset;
    m_bDirty = true;
    Refresh();
}

void CTextStatic::SetAlign(int flags) {
    // The placement moves the text inside the window, so the shape moves too.
    m_bDirty = m_bDirty || flags != m_look.m_nAlign;
    m_look.m_nAlign = flags;
    Refresh();
}

void CTextStatic::SetFont(const QFont& font) {
    m_look.m_fonts.SetFont(font);
    m_bDirty = true;
    Refresh();
}

void CTextStatic::SetFontFace(int height, int weight, bool italic, const QString& face) {
    m_look.m_fonts.SetFontFace(height, weight, italic, face);
    m_bDirty = true;
    Refresh();
}

void CTextStatic::SetDefaultCountdown(std::uint32_t n) {
    m_nDefaultCountdown = n;
}

void CTextStatic::Show(std::uint32_t n) {
    m_nCountdown = n != 0 ? n : m_nDefaultCountdown;
    m_bRaisePending = true;
    UpdateTimer();
    Refresh();
}

void CTextStatic::Hide() {
    m_nCountdown = 0;
    hide();
    UpdateTimer();
}

bool CTextStatic::Create(QWidget* parent, const QString& name, const QRect& rect) {
    if (IsCreated()) {
        return false;
    }
    m_rcCreate = rect;
    // Before the base shows the window: its first mapping is already off the
    // task list.
    OnScreenWindows::Add(this, DesktopRole());
    const bool created = CRgnStatic::Create(parent, name, rect);
    UpdateTimer();
    return created;
}

void CTextStatic::Refresh() {
    if (!IsCreated()) {
        return;
    }
    if (m_bDirty) {
        UpdateRegion();
    }
    if (m_nCountdown != 0) {
        const bool wanted = m_bVisible > 0;
        bool raise = m_bRaisePending;
        if (isVisible() != wanted) {
            setVisible(wanted);
            raise = true;
        }
        if (wanted && raise) {
            OnScreenWindows::Raise(this);
        }
        m_bRaisePending = false;
    }
}

void CTextStatic::UpdateRegion() {
    // The text shows within the screen the window is on, whatever its length.
    if (const QScreen* shown = screen()) {
        m_look.m_bounds = shown->geometry().size() - QSize(10, 10);
    }
    m_sizeText = MeasureText();
    setGeometry(QRect(geometry().topLeft(), m_sizeText + QSize(10, 10)));
    CRgnStatic::UpdateRegion();
    m_bDirty = false;
    update();
}

void CTextStatic::DrawMask(QPainter& p) {
    m_look.DrawMask(p, DeviceSize(p));
}

void CTextStatic::Draw(QPainter& p) {
    m_look.Draw(p, DeviceSize(p));
}

void CTextStatic::OnTimer() {
    // The step never passes 0: an unsigned countdown that is not a multiple
    // of 5 would otherwise wrap round and keep the text up for years.
    m_nCountdown -= std::min<std::uint32_t>(m_nCountdown, 5);
    if (m_nCountdown == 0 && isVisible()) {
        hide();
    }
    UpdateTimer();
}

QSize CTextStatic::MeasureText() const {
    return m_look.Layout().size;
}

QPoint CTextStatic::Placement(QSize windowSize) const {
    return m_look.Placement(windowSize, MeasureText());
}

void CTextStatic::UpdateTimer() {
    // A window shown with nothing to count hides at the next step, so the
    // timer runs for it too.
    const bool wanted = IsCreated() && RunsOwnTimer() && (m_nCountdown != 0 || isVisible());
    if (!wanted) {
        m_timer.stop();
    } else if (!m_timer.isActive()) {
        m_timer.start(m_nTimerPeriodMs);
    }
}

void CTextStatic::Redraw() {
    if (IsCreated()) {
        update();
    }
}
