/*
 * Drives the on-screen clock's text. The constructor sets the default look and shows the default
 * format at once. SetFormat checks a format and stores it, and each OnClockTimer expands it
 * through the optional expander, formats it at the clock's current time, passes the result to
 * SetText and then calls Refresh. m_changesOnlyOnMinutes is recomputed on every update and cleared
 * by SetFormat, so the owner's wake-up interval follows the last expansion. While the window is
 * visible, an update warms up the digit glyphs, but only when the fonts, the ratio or the screen
 * resolution differ from the last warm-up.
 */
#include "clock/clockstatic.h"

#include <utility>

#include <QGuiApplication>
#include <QScreen>

#include "clock/clocktext.h"
#include "clock/deviceimage.h"
#include "clock/textlayout.h"

CClockStatic::CClockStatic(const Clock& clock, QWidget* parent)
    : CTextStatic(parent), m_clock(clock), m_strFormat(QString::fromLatin1(kDefaultClockFormat)) {
    m_nCountdown = 0xFFFFFFFF;
    m_look.m_clrText = 0x00FF00;
    m_look.m_fonts.SetFontFace(28, 350, false, QStringLiteral("Comic Sans MS"));
    m_look.m_clrShadow = 0x000000;
    m_look.m_ptShadow = QPoint(1, 1);
    m_look.m_bGradient = false;
    SetText(FormatClockText(kDefaultClockFormat, m_clock.Now()));
}

void CClockStatic::SetExpander(Expander expander) {
    m_expander = std::move(expander);
}

void CClockStatic::SetFormat(const QString& format) {
    const bool usable = IsUsableClockFormat(format.toStdString(), m_clock.Now());
    m_strFormat = usable ? format : QString::fromLatin1(kDefaultClockFormat);
    // Not known until the new format is expanded at the next update.
    m_changesOnlyOnMinutes = false;
    Refresh();
}

bool CClockStatic::NeedsHalfSeconds() const {
    return ChangesBetweenSeconds(m_strFormat.toStdString());
}

void CClockStatic::OnClockTimer() {
    std::string format = m_strFormat.toStdString();
    const bool steadyCodes = ::ChangesOnlyOnWholeMinutes(format);
    if (m_expander) {
        format = m_expander(format);
    }
    // Both the format and its expansion must be free of finer codes, since the expansion can bring
    // in a seconds code that the format alone does not show.
    m_changesOnlyOnMinutes = steadyCodes && ::ChangesOnlyOnWholeMinutes(format);
    SetText(FormatClockText(format, m_clock.Now()));
    if (isVisible()) {
        WarmUpDigits();
    }
    Refresh();
}

void CClockStatic::WarmUpDigits() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const Warmed now{m_look.m_fonts.Main(), m_look.m_fonts.Small(), DrawingRatio(),
                     screen != nullptr ? screen->logicalDotsPerInchY() : 0.0};
    // m_warmed is empty before the first warm-up, so the first visible update always draws the
    // digits.
    if (m_warmed == now) {
        return;
    }
    m_warmed = now;
    // The digits are written twice, on both sides of kSmallMark, so each glyph is drawn in the
    // main font and in the small font.
    static const QString kDigits =
        QStringLiteral("0123456789") + QChar(kSmallMark) + QStringLiteral("0123456789");
    CTextPainter digits = m_look;
    digits.m_strText = kDigits;
    // The shape's image and the window's, as the clock's own updates draw them.
    const QSize size = digits.Layout().size + QSize(10, 10);
    QImage image = BlackDeviceImage(size, now.ratio);
    QPainter p(&image);
    digits.DrawMask(p, size);
    digits.Draw(p, size);
}

void CClockStatic::OnTimer() {
    OnClockTimer();
}
