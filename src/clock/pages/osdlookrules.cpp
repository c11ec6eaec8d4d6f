#include "clock/pages/osdlookrules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "clock/textfonts.h"

namespace {

// Sizes closer than this are the same size: a point size makes a round trip
// through a font dialog as a floating-point number.
constexpr double kSamePoints = 1e-3;

// Qt's weights run from 1 to 1000; a stored 0 ("don't care") draws as normal.
int QtWeight(int weight) {
    return std::clamp(weight <= 0 ? 400 : weight, 1, 1000);
}

// The size of `font` in points, whether it was given in points or pixels.
double PointSize(const QFont& font, double dpi) {
    if (font.pointSizeF() > 0) {
        return font.pointSizeF();
    }
    return font.pixelSize() * 72.0 / dpi;
}

}  // namespace

std::optional<int> ParseShadowShift(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < kMinShadowShift || value > kMaxShadowShift) {
        return std::nullopt;
    }
    return value;
}

QFont ChooserFont(const OsdLook& look, double dpi) {
    QFont font(QString::fromStdString(look.face));
    font.setWeight(static_cast<QFont::Weight>(QtWeight(look.weight)));
    font.setItalic(look.italic);
    const int pixels = CTextFonts::PixelSizeFor(font, look.size);
    font.setPointSizeF(pixels * 72.0 / dpi);
    return font;
}

void TakeChosenFont(OsdLook& look, const QFont& offered, const QFont& chosen, double dpi) {
    look.face = chosen.family().toStdString();
    const double points = PointSize(chosen, dpi);
    const double offeredPoints = PointSize(offered, dpi);
    const bool sameSize = std::abs(points - offeredPoints) < kSamePoints ||
                          std::abs(points - std::round(offeredPoints)) < kSamePoints;
    if (!sameSize) {
        look.size = -std::max(1, static_cast<int>(std::lround(points * dpi / 72.0)));
    }
    if (std::abs(chosen.weight() - offered.weight()) >= 100) {
        look.weight = chosen.weight();
    }
    look.italic = chosen.italic();
}
