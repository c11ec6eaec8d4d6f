#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QColor>
#include <QPushButton>

// A push button that shows a colour: a swatch of it, beside the button's text
// when it has one. A click asks the chooser for a new colour, starting from
// the one shown; a chosen colour is shown and reported by colorChosen().
// Colours are 0x00BBGGRR.
class CColorButton : public QPushButton {
    Q_OBJECT

public:
    // Asks the user for a colour starting from `current`, over `parent`;
    // nothing when the user cancels.
    using ColorChooser =
        std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;

    explicit CColorButton(QWidget* parent = nullptr);

    // The top byte is not part of the colour and is dropped.
    void SetColor(std::uint32_t colorref);
    std::uint32_t Color() const { return m_color; }

    // The chooser is given the button's window as parent. Null restores the
    // colour dialog, titled with the button's accessible description.
    void SetColorChooser(ColorChooser chooser);

signals:
    // The user chose a colour; the button shows it already.
    void colorChosen(std::uint32_t colorref);

private:
    void OnClicked();
    void UpdateSwatch();

    std::uint32_t m_color = 0;
    ColorChooser m_chooser;
};
