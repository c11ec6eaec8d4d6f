#include "clock/textfonts.h"

#include <algorithm>
#include <cmath>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

namespace {

// Symbola draws every Webdings picture; the others are tried when it is
// missing, and after them Qt's own fallback looks for any font with the glyph.
const QStringList kSymbolFamilies = {
    QStringLiteral("Symbola"), QStringLiteral("Noto Sans Symbols 2"),
    QStringLiteral("Noto Sans Symbols"), QStringLiteral("DejaVu Sans")};

// A cell height is found from the font's ascent plus descent at a large size,
// where the ratio to the em is free of rounding.
constexpr int kReferencePixels = 1000;

void Prepare(QFont& font, int weight, bool italic) {
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight <= 0 ? 400 : weight, 1, 1000)));
    font.setItalic(italic);
    font.setKerning(false);
    font.setStyleStrategy(QFont::NoAntialias);
}

QFont Sized(QFont font, int height) {
    font.setPixelSize(CTextFonts::PixelSizeFor(font, height));
    return font;
}

}  // namespace

CTextFonts::CTextFonts() {
    SetFontFace(-16, 400, false, QStringLiteral("DejaVu Sans"));
}

int CTextFonts::PixelSizeFor(const QFont& font, int height) {
    if (height < 0) {
        return -height;
    }
    if (height == 0) {
        return std::max(1, QFontInfo(QFont()).pixelSize());
    }
    QFont reference(font);
    reference.setPixelSize(kReferencePixels);
    const double cell = QFontMetricsF(reference).height();
    if (cell <= 0) {
        return height;
    }
    return std::max(1, static_cast<int>(std::lround(height * kReferencePixels / cell)));
}

void CTextFonts::SetFontFace(int height, int weight, bool italic, const QString& face) {
    m_nHeight = height;
    m_fontMain = QFont(face);
    Prepare(m_fontMain, weight, italic);
    m_fontMain = Sized(m_fontMain, height);
    MakeSmallAndSymbol(weight, italic, face);
}

void CTextFonts::SetFont(const QFont& font) {
    m_fontMain = font;
    // A font given by points has its pixel size only once resolved.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    m_nHeight = -std::max(1, pixels);
    const int weight = font.weight();
    const bool italic = font.italic();
    Prepare(m_fontMain, weight, italic);
    m_fontMain.setPixelSize(-m_nHeight);
    MakeSmallAndSymbol(weight, italic, font.family());
}

void CTextFonts::MakeSmallAndSymbol(int weight, bool italic, const QString& face) {
    // Integer division, so -24 gives -18 and 60 gives 45. A height of 1 would
    // give 0, the default size, which is far larger: the small font then
    // keeps the main height.
    const int small = m_nHeight * 3 / 4;
    m_fontSmall = QFont(face);
    Prepare(m_fontSmall, weight, italic);
    m_fontSmall = Sized(m_fontSmall, small != 0 ? small : m_nHeight);

    m_fontSymbol = QFont();
    m_fontSymbol.setFamilies(kSymbolFamilies);
    Prepare(m_fontSymbol, weight, italic);
    m_fontSymbol = Sized(m_fontSymbol, m_nHeight);
}

const QFont& CTextFonts::Font(TextFontRole role) const {
    switch (role) {
        case TextFontRole::Small:
            return m_fontSmall;
        case TextFontRole::Symbol:
            return m_fontSymbol;
        case TextFontRole::Main:
            break;
    }
    return m_fontMain;
}
