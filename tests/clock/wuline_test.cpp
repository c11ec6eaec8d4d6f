/*
 * Tests DrawWuLine, which draws an antialiased line into a QImage in a colour whose low byte is
 * red, so 0x0000FF shows as qRgb(255, 0, 0). Each test fills an image, draws one or more lines and
 * reads pixels back, comparing coverage, colour mixing and clipping against worked values.
 */
#include "clock/wuline.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

QImage White(int w = 40, int h = 30) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Reads only the red channel, so it measures coverage only for grey or black lines on white: 255
// is fully covered, 0 untouched.
int Ink(const QImage& image, int x, int y) {
    return 255 - qRed(image.pixel(x, y));
}

}  // namespace

TEST(WuLine, SameWhicheverEndComesFirst) {
    const QLine lines[] = {{2, 3, 37, 11},  {5, 28, 30, 1},   {20, 2, 23, 27},
                           {30, 25, 4, 19}, {10, 10, 25, 25}, {3, 14, 36, 14}};
    for (const QLine& line : lines) {
        QImage forward = White();
        QImage backward = White();
        DrawWuLine(forward, line.p1(), line.p2(), 0x000000);
        DrawWuLine(backward, line.p2(), line.p1(), 0x000000);
        // The two images must match pixel for pixel, so swapping the end points may change neither
        // which pixels are touched nor how much.
        EXPECT_EQ(forward, backward)
            << line.x1() << "," << line.y1() << " " << line.x2() << "," << line.y2();
    }
}

TEST(WuLine, EndpointsFullAndStepsSharedBetweenTwoPixels) {
    QImage image = White();
    // Rises 1 over 4: the exact line at x = 2 lies half way between rows 10
    // and 11, at x = 1 a quarter of the way.
    DrawWuLine(image, QPoint(0, 10), QPoint(4, 11), 0x000000);
    EXPECT_EQ(Ink(image, 0, 10), 255);
    EXPECT_EQ(Ink(image, 4, 11), 255);
    // At x = 2 the exact y is 10.5, so each row gets half of 255, about 128; at x = 1 it is 10.25,
    // giving 0.75 × 255 ≈ 191 in row 10 and 64 in row 11.
    EXPECT_NEAR(Ink(image, 2, 10), 128, 1);
    EXPECT_NEAR(Ink(image, 2, 11), 128, 1);
    EXPECT_NEAR(Ink(image, 1, 10), 191, 1);
    EXPECT_NEAR(Ink(image, 1, 11), 64, 1);
    // Nothing outside the two rows the line runs between.
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(Ink(image, x, 9), 0) << x;
        EXPECT_EQ(Ink(image, x, 12), 0) << x;
    }
    // Column 5 lies past the end point, so the line stops there.
    EXPECT_EQ(Ink(image, 5, 11), 0);
}

TEST(WuLine, StraightAndDiagonalLinesAreSolid) {
    QImage image = White();
    DrawWuLine(image, QPoint(3, 5), QPoint(3, 20), 0x0000FF);
    DrawWuLine(image, QPoint(10, 2), QPoint(20, 12), 0x0000FF);
    for (int y = 5; y <= 20; ++y) {
        EXPECT_EQ(image.pixel(3, y), qRgb(255, 0, 0)) << y;
        EXPECT_EQ(image.pixel(4, y), qRgb(255, 255, 255)) << y;
    }
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(image.pixel(10 + i, 2 + i), qRgb(255, 0, 0)) << i;
        EXPECT_EQ(image.pixel(11 + i, 2 + i), qRgb(255, 255, 255)) << i;
    }
}

TEST(WuLine, SharedPixelsMixLineAndBackground) {
    // Light line on a dark background and dark line on a light one: each
    // component moves from what was there toward the line by the same share.
    struct Case {
        QColor background;
        std::uint32_t line;
        QRgb half;
    };
    // Worked case: on white, the red byte 0x10 of 0x402010 at half share gives 255 − (255 − 16) /
    // 2 ≈ 136.
    const Case cases[] = {
        {QColor(0, 200, 0), 0x0000FF, qRgb(128, 100, 0)},
        {QColor(0, 0, 0), 0xFFFFFF, qRgb(128, 128, 128)},
        {QColor(255, 255, 255), 0x402010, qRgb(136, 144, 160)},
    };
    for (const Case& c : cases) {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(c.background);
        DrawWuLine(image, QPoint(0, 4), QPoint(4, 5), c.line);
        const QRgb got = image.pixel(2, 4);
        EXPECT_NEAR(qRed(got), qRed(c.half), 1) << std::hex << c.line;
        EXPECT_NEAR(qGreen(got), qGreen(c.half), 1) << std::hex << c.line;
        EXPECT_NEAR(qBlue(got), qBlue(c.half), 1) << std::hex << c.line;
        // The exact y at x = 2 is 4.5, so both rows get the same share.
        EXPECT_EQ(image.pixel(2, 4), image.pixel(2, 5));
    }
}

TEST(WuLine, PartsOutsideTheImageAreLeftOut) {
    QImage image = White(20, 20);
    // Far beyond every edge, through the middle of the image.
    DrawWuLine(image, QPoint(-1000, -1000), QPoint(1000, 1000), 0x000000);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Ink(image, i, i), 255) << i;
    }
    DrawWuLine(image, QPoint(-5, 25), QPoint(-1, 40), 0x000000);
    DrawWuLine(image, QPoint(20, 0), QPoint(20, 19), 0x000000);
    int inked = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            inked += Ink(image, x, y) != 0 ? 1 : 0;
        }
    }
    // Only the diagonal's 20 pixels count; the other two lines lie wholly outside, since column 20
    // is one past the last.
    EXPECT_EQ(inked, 20);
}
