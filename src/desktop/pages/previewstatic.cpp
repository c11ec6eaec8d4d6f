/*
 * Paints a preview of a notifier or sticker skin. Load copies the chosen context's text rectangle
 * and loads its skin file into an RGB32 image. DecoratedBitmap then draws a hatched frame and the
 * current text on a fresh copy of that image. Render scales the result by nearest pixel to the
 * target's width over a face-coloured fill, skipping pixels of the left-out colour, and paintEvent
 * runs Render into an image of the widget's size. The context pointer is kept, not copied, and is
 * read again on each paint for the font and the text colour.
 */
#include "desktop/pages/previewstatic.h"

#include <algorithm>

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include "desktop/colorref.h"
#include "desktop/dibimage.h"
#include "desktop/stickerpainter.h"
#include "desktop/tbnotifiercontext.h"
#include "desktop/wpstickercontext.h"

namespace {

// Point sizes are meant for a 96-dpi screen, whatever the platform reports.
constexpr int kDotsPerMeter96Dpi = 3780;
// Returned by sizeHint; the layout may still stretch the preview beyond this.
constexpr int kPreferredWidth = 250;
constexpr int kPreferredHeight = 180;

// Masked to the 24 colour bits so it compares equal with a pixel whatever that pixel's alpha byte,
// as Render needs.
QRgb RgbOf(std::uint32_t colorref) {
    return ColorFromRef(colorref).rgb() & 0xFFFFFF;
}

QFont SkinFont(const CBaseStaticContext& context) {
    QFont font(QString::fromStdString(context.m_strFontName));
    // The size is stored in tenths of a point: 90 gives 9.0 pt. Zero or a negative size keeps the
    // font's default size.
    if (context.m_nFontSize > 0) {
        font.setPointSizeF(context.m_nFontSize / 10.0);
    }
    const std::uint32_t style = context.m_nFontStyle;
    // Each style bit is tested on its own, so bold, italic and underline combine freely.
    font.setWeight((style & CBaseStaticContext::kFontBold) ? QFont::Bold : QFont::Normal);
    font.setItalic((style & CBaseStaticContext::kFontItalic) != 0);
    font.setUnderline((style & CBaseStaticContext::kFontUnderline) != 0);
    return font;
}

}  // namespace

CPreviewStatic::CPreviewStatic(QWidget* parent)
    : QWidget(parent), m_strText(QString::fromLatin1(kDefaultText)) {}

void CPreviewStatic::SetText(const QString& text) {
    m_strText = text;
    update();
}

void CPreviewStatic::SetNotifier(const CTBNotifierContext* context) {
    // A null context clears the preview, with an empty text rectangle.
    Load(context, context != nullptr ? context->m_rcText : CBaseStaticContext::Rect{});
}

void CPreviewStatic::SetSticker(const CWPStickerContext* context) {
    Load(context, context != nullptr ? context->m_rcText : CBaseStaticContext::Rect{});
}

void CPreviewStatic::Load(const CBaseStaticContext* context,
                          const CBaseStaticContext::Rect& textRect) {
    m_pContext = context;
    m_rcText = textRect;
    // The old image is dropped first, so a skin that fails to load leaves no bitmap rather than
    // the previous skin's.
    m_bitmap = QImage();
    m_strSkinPath.clear();
    if (context != nullptr && !context->m_strSkinPath.empty()) {
        m_strSkinPath = QString::fromStdString(context->m_strSkinPath);
        CDibImage picture;
        // The image is kept only when loading reports a nonzero result and the picture is not
        // empty; RGB32 lets Render read each row as QRgb values.
        if (picture.LoadByExtension(context->m_strSkinPath) != 0 && !picture.IsEmpty()) {
            m_bitmap = picture.ToQImage().convertToFormat(QImage::Format_RGB32);
        }
    }
    update();
}

QImage CPreviewStatic::DecoratedBitmap() const {
    if (m_bitmap.isNull() || m_pContext == nullptr) {
        return m_bitmap;
    }
    // Drawn on a fresh copy each time, so a new text never lands on an old one.
    QImage skin = m_bitmap.copy();
    skin.setDotsPerMeterX(kDotsPerMeter96Dpi);
    skin.setDotsPerMeterY(kDotsPerMeter96Dpi);
    // Rect holds edges while QRect wants a width and height: left 10 and right 110 give width 100.
    const QRect area(m_rcText.left, m_rcText.top, m_rcText.right - m_rcText.left,
                     m_rcText.bottom - m_rcText.top);
    if (area.width() <= 0 || area.height() <= 0) {
        return skin;
    }

    QPainter painter(&skin);
    // A one-pixel frame on the edge of the text area, in a grey diagonal hatch.
    const QBrush hatch(ColorFromRef(kFrameColor), Qt::BDiagPattern);
    // With a transparent background the gaps in the hatch leave the skin's own pixels showing.
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), hatch);
    // QRect's bottom() and right() are the last pixel inside, start plus size minus one, so all
    // four lines lie inside the area: with left 10 and width 100 the right line is at x 109.
    painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), hatch);
    painter.fillRect(QRect(area.left(), area.top(), 1, area.height()), hatch);
    painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), hatch);

    painter.setFont(SkinFont(*m_pContext));
    painter.setPen(ColorFromRef(m_pContext->m_clrText));
    // Clipping keeps a line wider than the area from spilling onto the skin around it.
    painter.setClipRect(area);
    const QFontMetrics metrics = painter.fontMetrics();
    // At least 1 so each drawn line moves the next one down.
    const int lineHeight = std::max(1, metrics.height());
    int top = area.top();
    // Whole lines only, as the sticker and the notifier show them.
    for (const QString& line :
         StickerPainter::FitLines(m_strText, metrics, area.width(), area.height())) {
        painter.drawText(QRect(area.left(), top, area.width(), lineHeight),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
        top += lineHeight;
    }
    return skin;
}

void CPreviewStatic::Render(QImage& target, const QColor& face) const {
    if (m_bitmap.isNull() || target.isNull()) {
        return;
    }
    const int width = target.width();
    // Height for the target's width at the bitmap's aspect ratio, computed in 64 bits: a 200×100
    // bitmap in a 250-wide target gives 100 * 250 / 200 = 125 rows.
    const int scaledHeight =
        static_cast<int>(static_cast<long long>(m_bitmap.height()) * width / m_bitmap.width());
    const QImage::Format format = target.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        // The loop below writes each row as 32-bit QRgb values, so any other format is converted
        // first.
        target.convertTo(QImage::Format_RGB32);
    }
    target.fill(face);
    if (width <= 0 || scaledHeight <= 0) {
        return;
    }
    const QImage skin = DecoratedBitmap();
    const QRgb leftOut = RgbOf(kLeftOutColor);
    // Nearest pixel, no smoothing: smoothing would blend the left-out colour
    // into the edges.
    const int rows = std::min(scaledHeight, target.height());
    // Each target pixel takes the source pixel at the same proportional place: with a 200×100 skin
    // and 250×125 output, x 249 reads 249 * 200 / 250 = 199 and y 124 reads 124 * 100 / 125 = 99.
    // Rows below scaledHeight keep the face colour; rows past the target's height are not drawn.
    for (int y = 0; y < rows; ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y) * skin.height() / scaledHeight);
        const auto* source = reinterpret_cast<const QRgb*>(skin.constScanLine(sy));
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * skin.width() / width);
            const QRgb pixel = source[sx];
            if ((pixel & 0xFFFFFF) != leftOut) {
                // Alpha is forced to opaque so the copied pixel fully covers the face.
                line[x] = pixel | 0xFF000000;
            }
        }
    }
}

QSize CPreviewStatic::sizeHint() const {
    return QSize(kPreferredWidth, kPreferredHeight);
}

void CPreviewStatic::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (m_bitmap.isNull()) {
        return;
    }
    // Filled by Render with the button face colour, so the area around the skin matches the page.
    QImage surface(size(), QImage::Format_RGB32);
    Render(surface, palette().color(QPalette::Button));
    QPainter painter(this);
    painter.drawImage(0, 0, surface);
}
