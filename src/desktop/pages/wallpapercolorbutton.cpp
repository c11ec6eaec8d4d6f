/*
 * A push button that shows a small bordered swatch of its colour. It keeps the colour as
 * 0x00BBGGRR and converts it to and from QColor each time it is used. A click runs the chooser on
 * the current colour. Only a valid answer updates the colour and swatch and emits colorChosen,
 * while SetColor from code repaints without emitting.
 */
#include "desktop/pages/wallpapercolorbutton.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSwatchWidth = 24;
constexpr int kSwatchHeight = 14;

}  // namespace

WallpaperColorButton::WallpaperColorButton(QWidget* parent) : QPushButton(parent) {
    setIconSize(QSize(kSwatchWidth, kSwatchHeight));
    // Null installs the colour dialog, so a click works before any chooser is set.
    SetColorChooser(nullptr);
    connect(this, &QPushButton::clicked, this, &WallpaperColorButton::OnClicked);
    UpdateSwatch();
}

// Red sits in the low byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
QColor WallpaperColorButton::ToQColor(std::uint32_t colorref) {
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF));
}

// Alpha is dropped, so a round trip through ToQColor keeps only the three colour channels.
std::uint32_t WallpaperColorButton::ToColorRef(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) |
           (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

void WallpaperColorButton::SetColor(std::uint32_t colorref) {
    m_color = colorref & 0xFFFFFF;
    UpdateSwatch();
}

void WallpaperColorButton::SetColorChooser(ColorChooser chooser) {
    if (chooser) {
        m_chooser = std::move(chooser);
        return;
    }
    m_chooser = [this](const QColor& current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, window(), accessibleDescription());
        if (!chosen.isValid()) {
            return std::nullopt;
        }
        return chosen;
    };
}

void WallpaperColorButton::OnClicked() {
    const std::optional<QColor> chosen = m_chooser(ToQColor(m_color));
    if (!chosen || !chosen->isValid()) {
        return;
    }
    SetColor(ToColorRef(*chosen));
    emit colorChosen(m_color);
}

void WallpaperColorButton::UpdateSwatch() {
    QPixmap swatch(kSwatchWidth, kSwatchHeight);
    swatch.fill(ToQColor(m_color));
    QPainter painter(&swatch);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(0, 0, kSwatchWidth - 1, kSwatchHeight - 1);
    painter.end();
    setIcon(QIcon(swatch));
}
