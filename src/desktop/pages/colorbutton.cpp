/*
 * Keeps a 0x00BBGGRR colour and shows it as an icon swatch on the button. A click hands the
 * current colour to the chooser function. A chosen colour passes through SetColor, which repaints
 * the swatch, before colorChosen reports it.
 */
#include "desktop/pages/colorbutton.h"

#include <QColorDialog>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "desktop/colorref.h"

namespace {

constexpr int kSwatchWidth = 32;
constexpr int kSwatchHeight = 14;
// SetColor masks with this, so 0xFF123456 is kept as 0x123456 and compares equal to it.
constexpr std::uint32_t kColorBits = 0xFFFFFF;

}  // namespace

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {
    setIconSize(QSize(kSwatchWidth, kSwatchHeight));
    // Installs the dialog chooser, so m_chooser is always callable when OnClicked runs.
    SetColorChooser(nullptr);
    connect(this, &QPushButton::clicked, this, &CColorButton::OnClicked);
    UpdateSwatch();
}

void CColorButton::SetColor(std::uint32_t colorref) {
    colorref &= kColorBits;
    if (colorref == m_color) {
        return;
    }
    m_color = colorref;
    UpdateSwatch();
}

void CColorButton::SetColorChooser(ColorChooser chooser) {
    if (chooser) {
        m_chooser = std::move(chooser);
        return;
    }
    m_chooser = [this](const QColor& current, QWidget* parent) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, parent, accessibleDescription());
        if (!chosen.isValid()) {
            return std::nullopt;
        }
        return chosen;
    };
}

void CColorButton::OnClicked() {
    const std::optional<QColor> chosen = m_chooser(ColorFromRef(m_color), window());
    // A chooser may return an invalid colour inside the optional; that counts as a cancel too.
    if (!chosen || !chosen->isValid()) {
        return;
    }
    SetColor(ColorRefFrom(*chosen));
    emit colorChosen(m_color);
}

void CColorButton::UpdateSwatch() {
    QPixmap swatch(kSwatchWidth, kSwatchHeight);
    swatch.fill(ColorFromRef(m_color));
    QPainter painter(&swatch);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    // Width and height less one keep the one-pixel outline inside the 32 by 14 pixmap.
    painter.drawRect(0, 0, kSwatchWidth - 1, kSwatchHeight - 1);
    painter.end();
    // The icon's disabled form fades the swatch with the rest of the button.
    setIcon(QIcon(swatch));
}
