// The on-screen text, the clock and the analog clock on a screen at double
// scale: this program runs with QT_SCALE_FACTOR=2, so every window draws at
// a device pixel ratio of 2, as on a desktop with Xft.dpi 192.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include "clock/analogclockpainter.h"
#include "clock/clockstatic.h"
#include "clock/roundclockstatic.h"
#include "clock/textstatic.h"
#include "desktop/regionfrombitmap.h"
#include "model/manualclock.h"
#include "skin/analogclocklook.h"

namespace {

// Before the application exists (it is made when the tests start).
[[maybe_unused]] const bool g_doubleScale = qputenv("QT_SCALE_FACTOR", "2");

const QString kFace = QStringLiteral("DejaVu Sans");
const QString kRoundFace = QStringLiteral(ZRV_TEST_DATA "/clock/roundface.bmp");

bool IsInk(QRgb pixel) {
    return (pixel & 0xFFFFFF) != 0;
}

// Aligned 2x2 blocks of device pixels whose four pixels are not all alike.
// Drawn at single size and doubled, a picture has none; drawn at full
// resolution, its edges are full of them.
int MixedBlocks(const QImage& image) {
    int mixed = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            mixed += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                     image.pixel(x + 1, y + 1) != p;
        }
    }
    return mixed;
}

// The same for a region of device pixels: blocks partly inside.
int MixedBlocks(const QRegion& region) {
    const QRect box = region.boundingRect();
    QImage image(box.right() + 2, box.bottom() + 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    for (const QRect& r : region) {
        p.fillRect(r, Qt::white);
    }
    p.end();
    return MixedBlocks(image);
}

// The white pixels of a mask image as a region of its pixels.
QRegion WhitePixels(const QImage& mask) {
    return RegionFromBitmap(mask, 0x000000, 0x101010);
}

TEST(DoubleScale, WindowsDrawAtRatioTwo) {
    QWidget window;
    EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), 2.0);
}

// What the text window paints, with the same look, at single size and at
// full resolution.
class TextAtRatioTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_look.m_fonts.SetFontFace(-40, 700, false, kFace);
        m_look.m_nAlign = kAlignCenterVert | kAlignCenterHorz;
        m_look.m_strText = QStringLiteral("Ox");
        m_look.m_clrText = 0x0000FF;
        m_look.m_clrShadow = 0x00FF00;
        m_look.m_ptShadow = QPoint(3, 3);
        m_look.m_bGradient = false;
        m_window = m_look.Layout().size + QSize(10, 10);
    }

    QImage Image(qreal ratio) const {
        QImage image(m_window * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        return image;
    }
    QImage Mask(qreal ratio) const {
        QImage image = Image(ratio);
        QPainter p(&image);
        m_look.DrawMask(p, m_window);
        return image;
    }
    QImage Drawn(qreal ratio) const {
        QImage image = Image(ratio);
        QPainter p(&image);
        m_look.Draw(p, m_window);
        return image;
    }

    CTextPainter m_look;
    QSize m_window;
};

TEST_F(TextAtRatioTest, MaskIsDrawnAtFullResolution) {
    const QImage single = Mask(1);
    const QImage full = Mask(2);
    ASSERT_EQ(full.size(), single.size() * 2);
    const QRect singleBox = WhitePixels(single).boundingRect();
    const QRect fullBox = WhitePixels(full).boundingRect();
    // The same letters in the same place, twice as large...
    EXPECT_NEAR(fullBox.left(), 2 * singleBox.left(), 3);
    EXPECT_NEAR(fullBox.top(), 2 * singleBox.top(), 3);
    EXPECT_NEAR(fullBox.width(), 2 * singleBox.width(), 4);
    EXPECT_NEAR(fullBox.height(), 2 * singleBox.height(), 4);
    // ...but drawn there, not doubled.
    EXPECT_EQ(MixedBlocks(single.scaled(single.size() * 2)), 0);
    EXPECT_GT(MixedBlocks(full), 40);
}

// The raster operations of the shadow meet pixel for pixel at ratio 2: the
// letters in the text colour, the shadow in its colour where it shows, and
// nothing drawn outside the mask.
TEST_F(TextAtRatioTest, DrawingMatchesItsMaskAtRatioTwo) {
    const QImage mask = Mask(2);
    const QImage drawn = Drawn(2);
    ASSERT_EQ(drawn.size(), mask.size());

    CTextPainter lettersOnly = m_look;
    lettersOnly.m_bShadow = false;
    QImage letters = Image(2);
    {
        QPainter p(&letters);
        lettersOnly.DrawMask(p, m_window);
    }

    int text = 0;
    int shadow = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb pixel = drawn.pixel(x, y) & 0xFFFFFF;
            if (!IsInk(mask.pixel(x, y))) {
                ASSERT_EQ(pixel, 0u) << x << "," << y;
            } else if (IsInk(letters.pixel(x, y))) {
                ASSERT_EQ(pixel, 0xFF0000u) << x << "," << y;  // 0x0000FF is red
                ++text;
            } else {
                ASSERT_EQ(pixel, 0x00FF00u) << x << "," << y;
                ++shadow;
            }
        }
    }
    EXPECT_GT(text, 1000);
    EXPECT_GT(shadow, 100);
    EXPECT_GT(MixedBlocks(drawn), 40);
}

// The alarm text window: its shape is cut from the mask drawn at ratio 2,
// pixel for pixel, and what it paints agrees with it.
TEST(TextWindowAtRatioTwo, ShapeIsExactInDevicePixels) {
    CTextStatic text;
    text.SetFontFace(-40, 700, false, kFace);
    text.SetAlign(kAlignCenterVert | kAlignCenterHorz);
    text.SetTextColor(0x0000FF);
    text.SetShadowColor(0x00FF00);
    text.SetGradient(false, false);
    text.SetText(QStringLiteral("Ox"));
    ASSERT_TRUE(text.Create(nullptr, QStringLiteral("AlarmText"), QRect(100, 200, 900, 120)));
    EXPECT_EQ(text.size(), text.MeasureText() + QSize(10, 10));
    EXPECT_DOUBLE_EQ(text.DrawingRatio(), 2.0);
    EXPECT_DOUBLE_EQ(text.ShapeRatio(), 2.0);

    QImage mask(text.size() * 2, QImage::Format_RGB32);
    mask.setDevicePixelRatio(2);
    mask.fill(Qt::black);
    {
        QPainter p(&mask);
        text.DrawMask(p);
    }
    const QRegion shape = text.Shape();
    EXPECT_EQ(shape, WhitePixels(mask));
    EXPECT_TRUE(QRect(QPoint(0, 0), text.size() * 2).contains(shape.boundingRect()));
    EXPECT_GT(MixedBlocks(shape), 40);

    // Without an X server's own shapes Qt's mask holds every logical pixel
    // the shape touches, and no other.
    for (const QRect& r : shape) {
        const QRect logical(QPoint(r.left() / 2, r.top() / 2),
                            QPoint(r.right() / 2, r.bottom() / 2));
        ASSERT_TRUE(text.mask().contains(logical)) << r.x() << "," << r.y();
    }
    int touched = 0;
    for (const QRect& r : text.mask()) {
        touched += r.width() * r.height();
    }
    int covered = 0;
    for (int y = 0; y < text.height(); ++y) {
        for (int x = 0; x < text.width(); ++x) {
            covered += !(shape & QRect(2 * x, 2 * y, 2, 2)).isEmpty();
        }
    }
    EXPECT_EQ(touched, covered);

    // The paint: at the full resolution, nothing drawn outside the shape.
    const QImage painted = text.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(painted.size(), text.size() * 2);
    int inside = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const bool ink = IsInk(painted.pixel(x, y));
            ASSERT_EQ(ink, shape.contains(QPoint(x, y))) << x << "," << y;
            inside += ink;
        }
    }
    EXPECT_GT(inside, 1000);
}

// The on-screen clock at ratio 2: each new time gets a shape of its own
// glyphs at full resolution.
TEST(ClockWindowAtRatioTwo, TimeShapesAreCutAtFullResolution) {
    ManualClock time(DateTime(2024, 5, 5, 10, 8, 0));
    CClockStatic clock(time);
    clock.SetFontFace(-30, 400, false, kFace);
    clock.SetFormat(QStringLiteral("%H:%M"));
    ASSERT_TRUE(clock.Create(nullptr, QStringLiteral("AlarmClock"), QRect(50, 60, 400, 30)));
    clock.Show(0xFFFFFFFFu);
    clock.OnClockTimer();
    EXPECT_EQ(clock.Text(), QStringLiteral("10:08"));
    const QRegion first = clock.Shape();
    EXPECT_DOUBLE_EQ(clock.ShapeRatio(), 2.0);
    EXPECT_GT(MixedBlocks(first), 30);

    time.Set(DateTime(2024, 5, 5, 10, 9, 0));
    clock.OnClockTimer();
    EXPECT_EQ(clock.Text(), QStringLiteral("10:09"));
    EXPECT_NE(clock.Shape(), first);
    EXPECT_GT(MixedBlocks(clock.Shape()), 30);
}

// A grey round face (#C8C8C8) with magenta outside; red hour, green minute
// hands drawn flat.
std::unique_ptr<CRoundClockStatic> RoundClock(const Clock& time, QWidget* parent) {
    auto clock = std::make_unique<CRoundClockStatic>(time, parent);
    EXPECT_TRUE(clock->SetSkin(kRoundFace, 0, 0x0000FF));
    AnalogClockLook look;
    look.handsColor = 0x0000FF;
    look.minuteHandColor = 0x00FF00;
    look.secondHandColor = 0xFF0000;
    look.handType = 2;
    look.secondPresent = false;
    look.hands3D = false;
    clock->ApplyLook(look);
    return clock;
}

bool NearMagenta(QRgb pixel) {
    const QRgb c = qUnpremultiply(pixel);
    return qRed(c) > 0xD0 && qGreen(c) < 0x60 && qBlue(c) > 0xD0;
}

// The face scaled smoothly from its bitmap: inside the outline opaque grey,
// outside see-through, a soft edge between, and never a trace of magenta or
// of the back colour.
TEST(AnalogClockAtRatioTwo, FaceIsScaledSmoothlyWithAnExactOutline) {
    const ManualClock time(DateTime(2024, 5, 5, 3, 0, 0));
    const auto clock = RoundClock(time, nullptr);
    clock->SetBackColor(0x00FFFF);  // yellow: must not show
    const QImage face = clock->Face().convertToFormat(QImage::Format_RGB32);
    const QImage image = clock->Render(2.0);
    ASSERT_EQ(image.size(), QSize(328, 328));
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_TRUE(image.hasAlphaChannel());

    const auto seeThrough = [&face](int x, int y) {
        if (x < 0 || y < 0 || x >= face.width() || y >= face.height()) {
            return true;
        }
        const QRgb p = face.pixel(x, y);
        return qRed(p) >= 0xF0 && qGreen(p) <= 0x10 && qBlue(p) >= 0xF0;
    };
    int soft = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            bool allOut = true;
            bool allIn = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const bool out = seeThrough(x / 2 + dx, y / 2 + dy);
                    allOut = allOut && out;
                    allIn = allIn && !out;
                }
            }
            if (allOut) {
                ASSERT_EQ(qAlpha(pixel), 0) << x << "," << y;
            } else if (allIn) {
                ASSERT_EQ(qAlpha(pixel), 255) << x << "," << y;
            } else {
                soft += qAlpha(pixel) > 0 && qAlpha(pixel) < 255;
            }
            if (qAlpha(pixel) != 0) {
                ASSERT_FALSE(NearMagenta(pixel)) << x << "," << y;
                const QRgb c = qUnpremultiply(pixel);
                ASSERT_FALSE(qRed(c) > 0xF0 && qGreen(c) > 0xF0 && qBlue(c) < 0x40)
                    << "back colour at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(soft, 200);
    // Round, not stepped: the outline's alpha is not made of 2x2 blocks.
    QImage alpha(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            alpha.setPixel(x, y, qRgb(a, a, a));
        }
    }
    EXPECT_GT(MixedBlocks(alpha), 200);
}

// The hands at full resolution: at 3:00 the minute hand straight up, the hour
// hand straight right, their sides finer than a face pixel.
TEST(AnalogClockAtRatioTwo, HandsAreDrawnAtFullResolution) {
    const ManualClock time(DateTime(2024, 5, 5, 3, 0, 0));
    const auto clock = RoundClock(time, nullptr);
    const QImage image = clock->Render(2.0).convertToFormat(QImage::Format_RGB32);
    const auto isMinute = [](QRgb p) { return qGreen(p) > 0xC0 && qRed(p) < 0x60; };
    const auto isHour = [](QRgb p) { return qRed(p) > 0xC0 && qGreen(p) < 0x60; };
    // Half way out along each hand, in device pixels.
    EXPECT_TRUE(isMinute(image.pixel(165, 2 * (82 - 28))));
    EXPECT_TRUE(isHour(image.pixel(2 * (82 + 18), 165)));
    EXPECT_FALSE(isMinute(image.pixel(2 * 82 + 12, 2 * (82 - 28))));

    // The minute hand's shading across its width runs over single device
    // pixels, not pairs.
    QImage minute(image.size(), QImage::Format_RGB32);
    minute.fill(Qt::black);
    int pixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isMinute(image.pixel(x, y))) {
                minute.setPixel(x, y, qRgb(255, 255, 255));
                ++pixels;
            }
        }
    }
    EXPECT_GT(pixels, 100);
    EXPECT_GT(MixedBlocks(minute), 20);
}

// In its parent window the clock's see-through pixels show the parent, at
// every device pixel: it takes no mask of whole logical pixels.
TEST(AnalogClockAtRatioTwo, TheParentShowsThroughAroundTheFace) {
    const ManualClock time(DateTime(2024, 5, 5, 3, 0, 0));
    QWidget parent;
    parent.resize(200, 200);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(0x20, 0x40, 0x80));
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    const auto clock = RoundClock(time, &parent);
    ASSERT_TRUE(clock->Create(&parent, QStringLiteral("clock"), QRect(10, 10, 164, 164)));
    parent.show();
    EXPECT_DOUBLE_EQ(clock->ShapeRatio(), 2.0);
    EXPECT_TRUE(clock->mask().isEmpty());

    // The shape: every device pixel the scaled face covers at all.
    const QImage rendered = clock->Render();
    QRegion covered;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            if (qAlpha(rendered.pixel(x, y)) != 0) {
                covered += QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_EQ(clock->Shape(), covered);

    const QImage shot = parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(400, 400));
    const QRgb back = qRgb(0x20, 0x40, 0x80);
    EXPECT_EQ(shot.pixel(20 + 2, 20 + 2), back);                       // the face's magenta corner
    EXPECT_EQ(shot.pixel(20 + 327, 20 + 327), back);                   // and the opposite one
    EXPECT_EQ(shot.pixel(20 + 164, 20 + 16), qRgb(0xC8, 0xC8, 0xC8));  // the face at 12
    // Along the rim the face blends into the parent.
    int blended = 0;
    for (int x = 20; x < 20 + 328; ++x) {
        const QRgb p = shot.pixel(x, 20 + 164);
        blended += p != back && p != qRgb(0xC8, 0xC8, 0xC8) && qBlue(p) > qRed(p);
    }
    EXPECT_GE(blended, 2);
}

}  // namespace
