#include "desktop/scaledskin.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace {

constexpr QRgb kRed = qRgb(200, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 200);
constexpr QRgb kKey = qRgb(255, 0, 255);

// Two columns of red, two of blue, two of the see-through colour.
QImage Stripes() {
    QImage skin(6, 2, QImage::Format_RGB32);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 2; ++y) {
            skin.setPixel(x, y, x < 2 ? kRed : x < 4 ? kBlue : kKey);
        }
    }
    return skin;
}

TEST(ScaledSkin, ComesInTheDevicesPixelsWithItsRatio) {
    const struct {
        qreal ratio;
        QSize size;
    } cases[] = {{2.0, {12, 4}}, {1.5, {9, 3}}, {3.0, {18, 6}}, {1.25, {8, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const QImage scaled = ScaledSkin(Stripes(), kKey, c.ratio);
        EXPECT_EQ(scaled.size(), c.size);
        EXPECT_DOUBLE_EQ(scaled.devicePixelRatio(), c.ratio);
        // Drawn at the skin's own size.
        EXPECT_EQ(scaled.deviceIndependentSize().toSize(), QSize(6, 2));
    }
    // At single scale the skin's very pixels, the see-through colour kept
    // for the window's shape to cut away.
    EXPECT_EQ(ScaledSkin(Stripes(), kKey, 1.0), Stripes());
    EXPECT_TRUE(ScaledSkin(QImage(), kKey, 2.0).isNull());
}

TEST(ScaledSkin, BlendsEdgesSmoothlyWithoutTheSeeThroughColour) {
    const QImage scaled = ScaledSkin(Stripes(), kKey, 2.0);
    // Where red meets blue, device pixels take colours between the two.
    bool blended = false;
    for (int x = 0; x < scaled.width(); ++x) {
        const QColor c = QColor::fromRgba(scaled.pixel(x, 1));
        blended = blended || (c.red() > 30 && c.blue() > 30 && c.alpha() == 255);
    }
    EXPECT_TRUE(blended);
    // Blue fades out where the see-through colour begins: none of the
    // see-through colour's red comes into it.
    for (int x = 6; x < scaled.width(); ++x) {
        for (int y = 0; y < scaled.height(); ++y) {
            SCOPED_TRACE(x);
            const QColor c = QColor::fromRgba(scaled.pixel(x, y));
            EXPECT_LE(c.red(), 8);
        }
    }
    EXPECT_EQ(qAlpha(scaled.pixel(11, 0)), 0);
    EXPECT_EQ(qAlpha(scaled.pixel(2, 0)), 255);
}

}  // namespace
