// The skin preview: what it paints, pixel by pixel, from a small bitmap whose
// left quarter is magenta and the rest teal.
#include "desktop/pages/previewstatic.h"

#include <gtest/gtest.h>

#include <QImage>

#include "desktop/tbnotifiercontext.h"
#include "desktop/wpstickercontext.h"

namespace {

const std::string kData = ZRV_TEST_DATA "/desktop/pages/";
// Colours without their alpha byte, as At() reads them.
constexpr QRgb kTeal = 0x208080;
constexpr QRgb kMagenta = 0xFF00FF;
constexpr QRgb kGrey = 0x808080;
constexpr QRgb kFace = 0xD0C8B0;
constexpr QRgb kUntouched = 0x112233;

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

// A skin on the fixture bitmap (40 x 20) with no text area.
CTBNotifierContext Notifier(const std::string& file = "preview.bmp") {
    CTBNotifierContext context(kData + file);
    context.m_rcText = {0, 0, 0, 0};
    context.m_strFontName = "DejaVu Sans";
    context.m_nFontSize = 80;
    context.m_clrText = 0x0000FF;  // red
    return context;
}

QImage Target(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(kUntouched));
    return image;
}

TEST(PreviewStatic, StartsWithTheDefaultTextAndNoBitmap) {
    CPreviewStatic preview;
    EXPECT_EQ(preview.Text(), QStringLiteral("This is a test message"));
    EXPECT_FALSE(preview.HasBitmap());
    EXPECT_EQ(preview.Context(), nullptr);
}

TEST(PreviewStatic, ScalesToTheWidthLeavingOutMagenta) {
    const CTBNotifierContext skin = Notifier();
    CPreviewStatic preview;
    preview.SetNotifier(&skin);
    ASSERT_TRUE(preview.HasBitmap());
    EXPECT_EQ(preview.Context(), &skin);

    // 80 wide: twice the bitmap, so 40 rows of skin and the rest face.
    QImage target = Target(80, 60);
    preview.Render(target, QColor::fromRgb(kFace));
    for (int y : {0, 10, 39}) {
        // Columns 0..19 come from the magenta columns 0..9: the face shows.
        EXPECT_EQ(At(target, 0, y), kFace) << y;
        EXPECT_EQ(At(target, 19, y), kFace) << y;
        EXPECT_EQ(At(target, 20, y), kTeal) << y;
        EXPECT_EQ(At(target, 79, y), kTeal) << y;
    }
    for (int x : {0, 40, 79}) {
        EXPECT_EQ(At(target, x, 40), kFace) << x;
        EXPECT_EQ(At(target, x, 59), kFace) << x;
    }
    // Nothing anywhere is the left-out colour.
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            ASSERT_NE(At(target, x, y), kMagenta) << x << "," << y;
        }
    }
}

TEST(PreviewStatic, NarrowerThanTheBitmapShrinksIt) {
    const CWPStickerContext skin = [] {
        CWPStickerContext s(kData + "preview.bmp");
        s.m_rcText = {0, 0, 0, 0};
        return s;
    }();
    CPreviewStatic preview;
    preview.SetSticker(&skin);
    // 20 wide: half the bitmap, 10 rows.
    QImage target = Target(20, 30);
    preview.Render(target, QColor::fromRgb(kFace));
    EXPECT_EQ(At(target, 4, 0), kFace);
    EXPECT_EQ(At(target, 5, 0), kTeal);
    EXPECT_EQ(At(target, 19, 9), kTeal);
    EXPECT_EQ(At(target, 19, 10), kFace);
}

TEST(PreviewStatic, WithoutABitmapPaintsNothing) {
    const CTBNotifierContext noPath = [] {
        CTBNotifierContext c;
        c.m_strSkinPath.clear();
        return c;
    }();
    const CTBNotifierContext missing = Notifier("missing.bmp");
    const CTBNotifierContext broken = Notifier("notapicture.bmp");
    const CTBNotifierContext good = Notifier();
    for (const CTBNotifierContext* skin : {&noPath, &missing, &broken}) {
        CPreviewStatic preview;
        // A good skin first: the next one must not keep its bitmap.
        preview.SetNotifier(&good);
        preview.SetNotifier(skin);
        EXPECT_FALSE(preview.HasBitmap()) << skin->m_strSkinPath;
        EXPECT_EQ(preview.Context(), skin);
        QImage target = Target(50, 50);
        preview.Render(target, QColor::fromRgb(kFace));
        EXPECT_EQ(At(target, 25, 25), kUntouched) << skin->m_strSkinPath;
        EXPECT_EQ(At(target, 0, 49), kUntouched) << skin->m_strSkinPath;
    }
}

TEST(PreviewStatic, FramesTheTextAreaWithAGreyHatch) {
    CTBNotifierContext skin = Notifier();
    skin.m_rcText = {12, 2, 38, 18};
    CPreviewStatic preview;
    preview.SetText(QString());
    preview.SetNotifier(&skin);
    const QImage decorated = preview.DecoratedBitmap();
    ASSERT_EQ(decorated.size(), QSize(40, 20));

    // The frame runs on the edge of the area: only grey and teal there, and
    // some of each, as a hatch has.
    int grey = 0;
    int teal = 0;
    auto visit = [&](int x, int y) {
        const QRgb c = At(decorated, x, y);
        EXPECT_TRUE(c == kGrey || c == kTeal) << x << "," << y;
        grey += c == kGrey;
        teal += c == kTeal;
    };
    for (int x = 12; x < 38; ++x) {
        visit(x, 2);
        visit(x, 17);
    }
    for (int y = 2; y < 18; ++y) {
        visit(12, y);
        visit(37, y);
    }
    EXPECT_GT(grey, 4);
    EXPECT_GT(teal, 4);
    // Inside (no text) and outside the frame the bitmap is as it was.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool onFrame = (x >= 12 && x < 38 && (y == 2 || y == 17)) ||
                                 (y >= 2 && y < 18 && (x == 12 || x == 37));
            if (!onFrame) {
                ASSERT_EQ(At(decorated, x, y), x < 10 ? kMagenta : kTeal) << x << "," << y;
            }
        }
    }
    // The loaded bitmap itself is never drawn on.
    EXPECT_EQ(At(preview.Bitmap(), 12, 2), kTeal);
}

// Pixels of the text colour inside a rectangle of the decorated bitmap.
int TextPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = At(image, x, y);
            count += qRed(c) > 0xA0 && qGreen(c) < 0x60 && qBlue(c) < 0x60;
        }
    }
    return count;
}

// A text longer than the area shows as whole lines, never a line cut in
// half at the area's bottom.
TEST(PreviewStatic, ShowsOnlyWholeLinesOfALongText) {
    CTBNotifierContext skin = Notifier();
    skin.m_rcText = {1, 1, 39, 20};
    CPreviewStatic preview;
    preview.SetText(QStringLiteral("W W W W W W W W W W W W"));
    preview.SetNotifier(&skin);
    const QImage decorated = preview.DecoratedBitmap();
    // The skin's font as the preview draws it, on a 96-dpi bitmap.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(3780);
    probe.setDotsPerMeterY(3780);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.0);
    const int line = QFontMetrics(font, &probe).height();
    ASSERT_LT(line, 19);
    ASSERT_GT(2 * line, 19);  // room for one line only
    EXPECT_GT(TextPixels(decorated, QRect(2, 2, 36, line - 1)), 0);
    EXPECT_EQ(TextPixels(decorated, QRect(2, 1 + line, 36, 18 - line)), 0);
}

TEST(PreviewStatic, WritesTheTextInsideTheAreaOnly) {
    CTBNotifierContext skin = Notifier();
    skin.m_rcText = {12, 1, 39, 19};
    CPreviewStatic preview;
    preview.SetText(QStringLiteral("W W W W W W W W"));
    preview.SetNotifier(&skin);
    const QImage decorated = preview.DecoratedBitmap();
    EXPECT_GT(TextPixels(decorated, QRect(13, 2, 25, 16)), 0);
    // Nothing of the text leaves its area.
    EXPECT_EQ(TextPixels(decorated, QRect(0, 0, 12, 20)), 0);
    EXPECT_EQ(TextPixels(decorated, QRect(0, 19, 40, 1)), 0);

    // A new text replaces the old one instead of landing on it.
    preview.SetText(QString());
    EXPECT_EQ(TextPixels(preview.DecoratedBitmap(), QRect(0, 0, 40, 20)), 0);
}

}  // namespace
