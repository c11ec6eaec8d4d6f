#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "desktop/basestaticcontext.h"

class CTBNotifierContext;
class CWPStickerContext;

// Shows a notifier or sticker skin as it will look: the skin bitmap with a
// test message in its text area and a hatched frame around that area, scaled
// to the preview's width, its magenta pixels left out so the page shows
// through.
class CPreviewStatic : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* kDefaultText = "This is a test message";
    // Pixels of this colour (0x00BBGGRR) are never copied, whatever the
    // skin's own transparent colour.
    static constexpr std::uint32_t kLeftOutColor = 0xFF00FF;
    // The frame around the text area (0x00BBGGRR).
    static constexpr std::uint32_t kFrameColor = 0x808080;

    explicit CPreviewStatic(QWidget* parent = nullptr);

    void SetText(const QString& text);
    const QString& Text() const { return m_strText; }

    // Keeps the context (it must outlive the preview or be replaced) and
    // loads its bitmap. A context without a bitmap path, or whose bitmap does
    // not load, leaves the preview without a bitmap: it paints nothing.
    void SetNotifier(const CTBNotifierContext* context);
    void SetSticker(const CWPStickerContext* context);

    const CBaseStaticContext* Context() const { return m_pContext; }
    bool HasBitmap() const { return !m_bitmap.isNull(); }
    const QImage& Bitmap() const { return m_bitmap; }

    // Draws the preview into `target` as it appears on a window of the
    // target's size: the whole of it filled with `face`, then the skin with
    // the text, scaled to the width. Without a bitmap the target stays as it is.
    void Render(QImage& target, const QColor& face) const;
    // The skin bitmap with the text and the frame drawn on it (unscaled).
    QImage DecoratedBitmap() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Load(const CBaseStaticContext* context, const CBaseStaticContext::Rect& textRect);

    QString m_strText;
    QString m_strSkinPath;
    const CBaseStaticContext* m_pContext = nullptr;
    CBaseStaticContext::Rect m_rcText;
    QImage m_bitmap;
};
