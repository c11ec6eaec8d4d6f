#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QColor>
#include <QPushButton>

// The wallpaper page's colour button: its text with a swatch of the colour
// beside it; a click asks for a new colour. Colours are 0x00BBGGRR.
class WallpaperColorButton : public QPushButton {
    Q_OBJECT

public:
    // Asks the user for a colour starting from `current`; nothing when cancelled.
    using ColorChooser = std::function<std::optional<QColor>(const QColor& current)>;

    explicit WallpaperColorButton(QWidget* parent = nullptr);

    void SetColor(std::uint32_t colorref);
    std::uint32_t Color() const { return m_color; }
    // Null restores the colour dialog.
    void SetColorChooser(ColorChooser chooser);

    static QColor ToQColor(std::uint32_t colorref);
    static std::uint32_t ToColorRef(const QColor& color);

signals:
    // The user chose a colour.
    void colorChosen(std::uint32_t colorref);

private:
    void OnClicked();
    void UpdateSwatch();

    std::uint32_t m_color = 0;
    ColorChooser m_chooser;
};
