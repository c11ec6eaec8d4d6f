#include "clock/textpainter.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QScreen>
#include <QTextLayout>

#include "clock/deviceimage.h"

namespace {

int Component(std::uint32_t color, int shift) {
    return static_cast<int>((color >> shift) & 0xFF);
}

// A window is its text block and 5 pixels on each side.
constexpr int kMargins = 10;
// The bounds when there is no screen to take them from.
constexpr int kNoScreen = 4096;

// round(q / n) for n > 0 with halves away from zero, in integers.
int RoundedQuotient(int q, int n) {
    const int magnitude = (2 * (q < 0 ? -q : q) + n) / (2 * n);
    return q < 0 ? -magnitude : magnitude;
}

}  // namespace

std::uint32_t GradientColor(std::uint32_t start, std::uint32_t end, int i, int n) {
    std::uint32_t color = 0;
    for (const int shift : {0, 8, 16}) {
        const int s = Component(start, shift);
        const int value = s + RoundedQuotient(i * (Component(end, shift) - s), n);
        color |= static_cast<std::uint32_t>(value & 0xFF) << shift;
    }
    return color;
}

TextBlock CTextPainter::Layout() const {
    // The metrics of fonts made without a device follow the screen's dots per inch.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 0.0;
    // Never more than a screen can show, whatever the text.
    QSize bounds = m_bounds;
    if (bounds.isEmpty()) {
        bounds = (screen != nullptr ? screen->geometry().size() : QSize(kNoScreen, kNoScreen)) -
                 QSize(kMargins, kMargins);
    }
    const bool sameFonts =
        m_laidOut && m_laidOut->dpi == dpi && m_laidOut->main == m_fonts.Main() &&
        m_laidOut->small == m_fonts.Small() && m_laidOut->symbol == m_fonts.Symbol();
    if (!sameFonts) {
        m_advances.clear();
    }
    if (!sameFonts || m_laidOut->bounds != bounds || m_laidOut->text != m_strText) {
        m_laidOut = LaidOut{m_strText,
                            m_fonts.Main(),
                            m_fonts.Small(),
                            m_fonts.Symbol(),
                            dpi,
                            bounds,
                            LayOutText(m_strText, m_fonts, &m_advances, bounds)};
    }
    return m_laidOut->block;
}

QPoint CTextPainter::Placement(QSize window, QSize block) const {
    return PlaceTextBlock(m_nAlign, window, block);
}

const CTextPainter::Shaped& CTextPainter::ShapedFor(const QPainter& p, const QString& text) const {
    // The painter's font, resolved for its device, is the one drawText uses.
    const QFont font = p.font();
    const int dpi = p.device() != nullptr ? p.device()->logicalDpiY() : 0;
    auto key = std::make_tuple(font, dpi, text);
    const auto found = m_shaped.find(key);
    if (found != m_shaped.end()) {
        return found->second;
    }
    // Texts and fonts come and go with the user's settings: a bound, not a history.
    constexpr std::size_t kMaxShaped = 512;
    if (m_shaped.size() >= kMaxShaped) {
        m_shaped.clear();
    }
    QTextLayout layout(text, font, p.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(p.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    Shaped shaped;
    shaped.ascent = line.isValid() ? line.ascent() : 0;
    shaped.runs = layout.glyphRuns();
    return m_shaped.emplace(std::move(key), std::move(shaped)).first->second;
}

void CTextPainter::DrawTextAt(QPainter& p, const TextBlock& block, QPoint origin,
                              const QColor& color) const {
    const qreal ratio = p.device() != nullptr ? p.device()->devicePixelRatioF() : 1.0;
    p.save();
    p.setPen(color);
    // Qt smooths text drawn through a scaling transform whatever the font
    // asks, and a smoothed edge would not match the mask. So at a device
    // pixel ratio the glyphs are drawn in device pixels, with fonts of the
    // device size, at the places the layout gives scaled: hard edges at full
    // resolution.
    const bool scaled = !qFuzzyCompare(ratio, 1.0);
    if (scaled) {
        p.scale(1 / ratio, 1 / ratio);
    }
    const auto deviceFont = [ratio, scaled](QFont font) {
        if (scaled) {
            if (font.pixelSize() > 0) {
                font.setPixelSize(std::max(1, qRound(font.pixelSize() * ratio)));
            } else {
                font.setPointSizeF(font.pointSizeF() * ratio);
            }
        }
        return font;
    };
    TextFontRole selected = TextFontRole::Main;
    p.setFont(deviceFont(m_fonts.Main()));
    int ascent = QFontMetrics(m_fonts.Main()).ascent();
    for (const TextGlyph& glyph : block.glyphs) {
        if (glyph.role != selected) {
            selected = glyph.role;
            p.setFont(deviceFont(m_fonts.Font(selected)));
            ascent = QFontMetrics(m_fonts.Font(selected)).ascent();
        }
        // Each glyph hangs from the top of its cell, so the small font sits
        // raised against the main one.
        const QPoint baseline = origin + glyph.topLeft + QPoint(0, ascent);
        const QPoint at =
            scaled ? QPoint(qRound(baseline.x() * ratio), qRound(baseline.y() * ratio)) : baseline;
        // Shaped once and kept, drawn as drawText draws it at `at`.
        const Shaped& shaped = ShapedFor(p, glyph.text);
        for (const QGlyphRun& run : shaped.runs) {
            p.drawGlyphRun(QPointF(at) - QPointF(0, shaped.ascent), run);
        }
    }
    p.restore();
}

void CTextPainter::DrawGradient(QPainter& p, QPoint origin, QSize block) const {
    // One line of the colours, stretched over the block without smoothing:
    // every row (or column) keeps its step's colour, one draw for them all.
    const int n = (m_bVertGradient ? block.height() : block.width()) + 5;
    QImage steps(m_bVertGradient ? 1 : n, m_bVertGradient ? n : 1, QImage::Format_RGB32);
    for (int i = 0; i < n; ++i) {
        const QRgb color = ColorFromRef(GradientColor(m_clrText, m_clrGradEnd, i, n)).rgb();
        steps.setPixel(m_bVertGradient ? 0 : i, m_bVertGradient ? i : 0, color);
    }
    const QRect target(origin, block + QSize(5, 5));
    const qreal ratio = p.device() != nullptr ? p.device()->devicePixelRatioF() : 1.0;
    const int bandRows = UnthreadedRows(ratio);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int top = 0; top < target.height(); top += bandRows) {
        const int rows = std::min(bandRows, target.height() - top);
        // A vertical run has a colour per row, a horizontal one a colour per
        // column, the same on every row.
        const QRect source = m_bVertGradient ? QRect(0, top, 1, rows) : QRect(0, 0, n, 1);
        p.drawImage(QRect(target.left(), target.top() + top, target.width(), rows), steps, source);
    }
    p.restore();
}

void CTextPainter::DrawMask(QPainter& p, QSize window) const {
    p.fillRect(QRect(QPoint(0, 0), window), Qt::black);
    const TextBlock block = Layout();
    const QPoint origin = Placement(window, block.size);
    if (m_bShadow) {
        DrawTextAt(p, block, origin + m_ptShadow, Qt::white);
    }
    DrawTextAt(p, block, origin, Qt::white);
}

void CTextPainter::Draw(QPainter& p, QSize window) const {
    p.fillRect(QRect(QPoint(0, 0), window), Qt::black);
    const TextBlock block = Layout();
    const QPoint origin = Placement(window, block.size);

    QImage letters;
    QImage shadow;
    if (m_bShadow) {
        const qreal ratio = p.device() != nullptr ? p.device()->devicePixelRatioF() : 1.0;
        letters = BlackDeviceImage(window, ratio);
        QPainter lp(&letters);
        DrawTextAt(lp, block, origin, Qt::white);
        lp.end();

        shadow = BlackDeviceImage(window, ratio);
        QPainter sp(&shadow);
        DrawTextAt(sp, block, origin + m_ptShadow, ColorFromRef(m_clrShadow));
        DrawTextAt(sp, block, origin, Qt::black);
        sp.end();
    }

    DrawTextAt(p, block, origin, ColorFromRef(m_clrText));
    if (m_bGradient) {
        DrawGradient(p, origin, block.size);
    }
    if (m_bShadow) {
        p.save();
        const QRegion whole(QRect(QPoint(0, 0), window));
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        DrawImageInBands(p, letters, whole);
        p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        DrawImageInBands(p, shadow, whole);
        p.restore();
    }
}
