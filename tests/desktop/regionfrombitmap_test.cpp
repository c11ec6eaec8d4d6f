#include "desktop/regionfrombitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <QColor>
#include <QRect>

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kTolerance = 0x101010;

// 0x00BBGGRR as the program writes colours, to the QRgb a QImage stores.
QRgb FromColorRef(std::uint32_t c) {
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// A bitmap drawn from text rows: '.' is the background colour, any other
// character an opaque colour taken from the legend.
QImage Bitmap(const std::vector<std::string>& rows, std::uint32_t background,
              std::uint32_t ink = 0xFFFFFF) {
    const int h = static_cast<int>(rows.size());
    const int w = h == 0 ? 0 : static_cast<int>(rows.front().size());
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, FromColorRef(rows[y][x] == '.' ? background : ink));
        }
    }
    return image;
}

int Area(const QRegion& region) {
    int area = 0;
    for (const QRect& r : region) {
        area += r.width() * r.height();
    }
    return area;
}

// Every pixel of the bitmap is checked against the expected picture, so a
// region that is right in size but wrong in place fails too.
void ExpectShape(const QRegion& region, const std::vector<std::string>& expected) {
    int opaque = 0;
    for (int y = 0; y < static_cast<int>(expected.size()); ++y) {
        for (int x = 0; x < static_cast<int>(expected[y].size()); ++x) {
            const bool in = expected[y][x] != '.';
            opaque += in ? 1 : 0;
            EXPECT_EQ(region.contains(QPoint(x, y)), in) << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(Area(region), opaque);
}

TEST(RegionFromBitmap, ShapesFromRowRuns) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int rectCount;
    } cases[] = {
        {"all transparent", {"....", "...."}, 0},
        {"one pixel", {"....", "..#.", "...."}, 1},
        {"top-left pixel", {"#...", "...."}, 1},
        {"two runs in a row", {"##..###"}, 2},
        {"whole row", {"#####"}, 1},
        {"runs at both edges", {"#...#", ".###."}, 3},
        // Rows with the same runs merge into one taller rectangle.
        {"block", {"......", ".###..", ".###..", "......"}, 1},
        {"diagonal", {"#..", ".#.", "..#"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRegion region = RegionFromBitmap(Bitmap(c.rows, kBlack), kBlack, kTolerance);
        ExpectShape(region, c.rows);
        EXPECT_EQ(region.rectCount(), c.rectCount);
        EXPECT_EQ(region.isEmpty(), c.rectCount == 0);
    }
}

TEST(RegionFromBitmap, ExactRectangles) {
    const QRegion region =
        RegionFromBitmap(Bitmap({"......", "..##.#", "......"}, kBlack), kBlack, kTolerance);
    EXPECT_EQ(region, QRegion(2, 1, 2, 1).united(QRegion(5, 1, 1, 1)));
    EXPECT_EQ(region.boundingRect(), QRect(2, 1, 4, 1));
}

TEST(RegionFromBitmap, EmptyAndNullBitmaps) {
    EXPECT_TRUE(RegionFromBitmap(QImage(), kBlack, kTolerance).isEmpty());
    EXPECT_TRUE(RegionFromBitmap(QImage(0, 0, QImage::Format_RGB32), kBlack, kTolerance).isEmpty());
}

TEST(RegionFromBitmap, ToleranceEdges) {
    struct Case {
        std::uint32_t key;
        std::uint32_t tolerance;
        std::uint32_t pixel;
        bool opaque;
    } cases[] = {
        {kBlack, kTolerance, 0x000000, false},
        {kBlack, kTolerance, 0x101010, false},
        {kBlack, kTolerance, 0x101011, true},
        {kBlack, kTolerance, 0x111010, true},
        {kBlack, kTolerance, 0x101110, true},
        {kBlack, kTolerance, 0x050A0F, false},
        {kMagenta, kTolerance, 0xFF00FF, false},
        {kMagenta, kTolerance, 0xFF10FF, false},
        {kMagenta, kTolerance, 0xFF11FF, true},
        // One below the key in any component is no longer cut away.
        {kMagenta, kTolerance, 0xFE00FF, true},
        {kMagenta, kTolerance, 0xFF00FE, true},
        {0x202020, kTolerance, 0x1F2020, true},
        // The upper bound stops at 255 rather than wrapping to a small value.
        {0xF8F8F8, kTolerance, 0xFFFFFF, false},
        {0x808080, 0x000000, 0x808080, false},
        {0x808080, 0x000000, 0x808081, true},
        // Each component has its own tolerance.
        {kBlack, 0x000020, 0x000020, false},
        {kBlack, 0x000020, 0x002000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "key " << c.key << " tolerance "
                                        << c.tolerance << " pixel " << c.pixel);
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(FromColorRef(c.key));
        image.setPixel(1, 1, FromColorRef(c.pixel));
        const QRegion region = RegionFromBitmap(image, c.key, c.tolerance);
        EXPECT_EQ(region.isEmpty(), !c.opaque);
        if (c.opaque) {
            EXPECT_EQ(region, QRegion(1, 1, 1, 1));
        }
    }
}

TEST(RegionFromBitmap, KeyIsRedInTheLowByte) {
    // Pure red in QImage's terms; as 0x00BBGGRR that is 0x0000FF, not 0xFF0000.
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    EXPECT_EQ(RegionFromBitmap(image, 0x0000FF, 0), QRegion(1, 0, 1, 1));
    EXPECT_EQ(RegionFromBitmap(image, 0xFF0000, 0), QRegion(0, 0, 1, 1));
}

TEST(RegionFromBitmap, MagentaClockFace) {
    const std::vector<std::string> face = {
        "..##..", ".####.", "######", ".####.", "..##..",
    };
    const QRegion region = RegionFromBitmap(Bitmap(face, kMagenta, 0x204060), kMagenta, kTolerance);
    ExpectShape(region, face);
}

TEST(RegionFromBitmap, AlphaAndFormatPlayNoPart) {
    // Zero alpha neither cuts a pixel away nor keeps a key-coloured one.
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 255, 0));
    image.setPixel(1, 0, qRgba(10, 200, 30, 0));
    image.setPixel(2, 0, qRgba(255, 0, 255, 255));
    EXPECT_EQ(RegionFromBitmap(image, kMagenta, kTolerance), QRegion(1, 0, 1, 1));

    QImage rgb888 = Bitmap({".##.#"}, kBlack).convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(RegionFromBitmap(rgb888, kBlack, kTolerance),
              QRegion(1, 0, 2, 1).united(QRegion(4, 0, 1, 1)));
}

TEST(RegionFromBitmap, WideTextWindow) {
    // Alternating pixels in a text-window sized mask: many separate runs in
    // every row, which must all survive with the right area.
    QImage image(1920, 120, QImage::Format_RGB32);
    image.fill(Qt::black);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = y % 2; x < image.width(); x += 2) {
            image.setPixel(x, y, qRgb(255, 255, 255));
            ++opaque;
        }
    }
    const QRegion region = RegionFromBitmap(image, kBlack, kTolerance);
    EXPECT_EQ(Area(region), opaque);
    EXPECT_EQ(region.rectCount(), opaque);
    EXPECT_TRUE(region.contains(QPoint(0, 0)));
    EXPECT_FALSE(region.contains(QPoint(1, 0)));
    EXPECT_TRUE(region.contains(QPoint(1919, 119)));
    EXPECT_FALSE(region.contains(QPoint(1918, 119)));
}

TEST(NotifierShapeWidth, RoundsDownToWholeWords) {
    const struct {
        int width;
        int expected;
    } cases[] = {{0, 0}, {1, 0}, {3, 0}, {4, 4}, {5, 4}, {7, 4}, {8, 8}, {201, 200}, {-3, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(NotifierShapeWidth(c.width), c.expected) << c.width;
    }
}

TEST(NotifierShapeRegion, ExactColourWithinTheRoundedWidth) {
    // Six columns: only the first four belong to the window. The key colour
    // plus one is not cut away, since the notifier matches exactly.
    const std::uint32_t key = 0x00FF00;
    QImage skin(6, 2, QImage::Format_RGB32);
    skin.fill(FromColorRef(0x336699));
    skin.setPixel(1, 0, FromColorRef(key));
    skin.setPixel(2, 1, FromColorRef(0x01FF00));
    const QRegion region = NotifierShapeRegion(skin, key);
    ExpectShape(region, {"#.##", "####"});
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 4, 2));
    EXPECT_TRUE(NotifierShapeRegion(QImage(3, 5, QImage::Format_RGB32), key).isEmpty());
}

}  // namespace
