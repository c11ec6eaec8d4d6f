#include "app/tools/trianglebutton.h"

#include <QPainter>
#include <QRegion>

CTriangleButton::CTriangleButton(int side, QWidget* parent)
    : QAbstractButton(parent), m_side(side) {
    setFixedSize(side, side);
    // The window under the corner gets every click outside the triangle.
    setMask(QRegion(Triangle()));
    setCursor(Qt::PointingHandCursor);
    // Escape closes the window from the keyboard; a focused button would close
    // it on a stray Space as well.
    setFocusPolicy(Qt::NoFocus);
}

QSize CTriangleButton::sizeHint() const {
    return {m_side, m_side};
}

QPolygon CTriangleButton::Triangle() const {
    return QPolygon({QPoint(0, 0), QPoint(m_side, 0), QPoint(m_side, m_side)});
}

bool CTriangleButton::hitButton(const QPoint& pos) const {
    // On or above the diagonal from the top-left to the bottom-right corner.
    return rect().contains(pos) && pos.x() >= pos.y();
}

void CTriangleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill(0xB0, 0x3A, 0x2E);
    if (isDown()) {
        fill = fill.darker(130);
    } else if (underMouse()) {
        fill = fill.lighter(125);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(Triangle());

    // A small cross in the wide part of the triangle.
    const double s = m_side;
    const QPointF centre(s * 0.70, s * 0.30);
    const double arm = s * 0.12;
    p.setPen(QPen(QColor(0xF4, 0xEE, 0xE8), std::max(1.5, s / 13.0), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    p.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}
