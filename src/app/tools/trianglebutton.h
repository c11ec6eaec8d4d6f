#pragma once

#include <QAbstractButton>
#include <QPolygon>

// A close button shaped as the right-angled triangle of a window's top-right
// corner: its corners are the top-left, top-right and bottom-right of its own
// square. Only the triangle takes the mouse; elsewhere the window beneath it
// does.
class CTriangleButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CTriangleButton(int side, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The triangle in the button's own coordinates.
    QPolygon Triangle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    int m_side;
};
