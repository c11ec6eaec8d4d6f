/*
 * A push button that the style draws as usual, then fills the style's contents area with a
 * rectangle of the stored colour. The size hint asks the style for a button built around a 40 by
 * 14 swatch.
 */
#include "clock/pages/colorbutton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "clock/textpainter.h"

namespace {

constexpr int kSwatchWidth = 40;
constexpr int kSwatchHeight = 14;

}  // namespace

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {}

void CColorButton::SetColor(std::uint32_t colorref) {
    if (m_color == colorref) {
        return;
    }
    m_color = colorref;
    update();
}

QSize CColorButton::sizeHint() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option,
                                     QSize(kSwatchWidth, kSwatchHeight), this);
}

void CColorButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    QPainter p(this);
    // A disabled button shows its colour faded, as its text would be.
    if (!isEnabled()) {
        p.setOpacity(0.4);
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(ColorFromRef(m_color));
    // The rectangle is outlined in the text colour and inset from the contents area, by 1 at the
    // top left and by 2 at the bottom right.
    p.drawRect(face.adjusted(1, 1, -2, -2));
}
