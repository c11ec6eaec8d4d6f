#pragma once

#include <cstdint>

#include <QPushButton>

// A push button that shows a colour: a swatch of it fills the button's face.
// Clicking is left to the owner, which opens whatever chooser it likes.
class CColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit CColorButton(QWidget* parent = nullptr);

    // The colour as 0x00BBGGRR.
    void SetColor(std::uint32_t colorref);
    std::uint32_t Color() const { return m_color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t m_color = 0;
};
