#include "app/tray/trayicondrawing.h"

#include "app/tray/dayleaf.h"
#include "app/tray/daynumberfit.h"
#include "model/dayinfo.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace {

QRgb Pixel(uint32_t colorref) {
    return qRgb(int(colorref & 0xFF), int((colorref >> 8) & 0xFF), int((colorref >> 16) & 0xFF));
}

// Relative luminance and contrast ratio as accessibility guidelines define
// them: 1 for equal colours, 21 for black on white.
double Luminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What the number added to the plain leaf.
struct Ink {
    int exact = 0;    // pixels exactly the number's colour
    int changed = 0;  // pixels that differ from the plain leaf
    int outside = 0;  // of those, pixels outside the leaf's digit area
    QRect box;        // the changed pixels' bounding box
};

Ink InkOf(const QImage& icon, QRgb colour) {
    const DayLeaf leaf = DayLeaf::ForSize(icon.width());
    const QImage plain = leaf.Draw();
    Ink ink;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb p = icon.pixel(x, y);
            if (p == plain.pixel(x, y))
                continue;
            ++ink.changed;
            ink.exact += p == colour;
            ink.outside += !leaf.digits.contains(x, y);
            ink.box |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The first way the number was sized: every size tried from the largest
// down. The tray's quicker search must give the very same icons.
QRect FitByTryingEverySize(QFont& font, const QString& text, const QRect& area, int iconSize) {
    const DayNumberSizes sizes = DayNumberSizesFor(area);
    QRect ink;
    for (int pixels = sizes.largest; pixels >= sizes.smallest; --pixels) {
        font.setPixelSize(pixels);
        ink = DayNumberInk(font, text, iconSize);
        if (DayNumberFits(ink, area))
            break;
    }
    return ink;
}

// Aligned 2x2 blocks whose four pixels are not all alike: none in a picture
// that was drawn small and doubled.
int MixedBlocks(const QImage& image) {
    int mixed = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            mixed += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                     image.pixel(x + 1, y + 1) != p;
        }
    return mixed;
}

struct KindColour {
    int kind;
    uint32_t colour;  // 0x00BBGGRR
    QRgb pixel;       // what the icon shows
};

class TrayDayColourTest : public ::testing::TestWithParam<KindColour> {};

TEST_P(TrayDayColourTest, KindGivesColourThatReadsOnTheLeaf) {
    const KindColour& row = GetParam();
    EXPECT_EQ(TrayDayColour(row.kind), row.colour);
    EXPECT_EQ(Pixel(row.colour), row.pixel);

    // At least the contrast asked of large text, against the page the number
    // stands on, whatever the panel behind it.
    EXPECT_GE(Contrast(row.pixel, DayLeaf::kPage), 3.0);

    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        const QImage image = DrawDayIcon(15, TrayDayColour(row.kind), size);
        ASSERT_FALSE(image.isNull());
        const Ink ink = InkOf(image, row.pixel);
        EXPECT_GT(ink.exact, 10 * size / 16);
        // Small icons are drawn without smoothing: the number is its colour alone.
        if (size == 16) {
            EXPECT_EQ(ink.exact, ink.changed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TrayDayColourTest,
    ::testing::Values(KindColour{CDayInfo::Note, 0x5C5C5C, qRgb(0x5C, 0x5C, 0x5C)},
                      KindColour{CDayInfo::ToDo, 0x5C5C5C, qRgb(0x5C, 0x5C, 0x5C)},
                      KindColour{CDayInfo::Anniversary, 0x008000, qRgb(0x00, 0x80, 0x00)},
                      // 0x0000FF in 0x00BBGGRR is pure red.
                      KindColour{CDayInfo::Weekend, 0x0000FF, qRgb(0xFF, 0x00, 0x00)},
                      KindColour{CDayInfo::DayOff, 0x0000FF, qRgb(0xFF, 0x00, 0x00)},
                      KindColour{CDayInfo::Holiday, 0x000000, qRgb(0, 0, 0)},
                      KindColour{-1, 0x000000, qRgb(0, 0, 0)}),
    [](const ::testing::TestParamInfo<KindColour>& info) {
        return info.param.kind < 0 ? std::string("NoNote")
                                   : "Kind" + std::to_string(info.param.kind);
    });

struct LeafCase {
    int size;
    int rim;
    int topRows;
};

class DayLeafTest : public ::testing::TestWithParam<LeafCase> {};

// The leaf covers the icon but for its cut corners, so no panel colour shows
// through anywhere near the number.
TEST_P(DayLeafTest, PagePixels) {
    const LeafCase& c = GetParam();
    const DayLeaf leaf = DayLeaf::ForSize(c.size);
    EXPECT_EQ(leaf.rim, c.rim);
    EXPECT_EQ(leaf.topEdge, QRect(0, 0, c.size, c.topRows));
    EXPECT_EQ(leaf.page, QRect(c.rim, c.topRows, c.size - 2 * c.rim, c.size - c.topRows - c.rim));
    EXPECT_EQ(leaf.digits, leaf.page.adjusted(c.rim, c.rim, -c.rim, -c.rim));

    const QImage image = DrawDayIcon(28, 0x008000, c.size);
    ASSERT_EQ(image.size(), QSize(c.size, c.size));
    const int last = c.size - 1;
    int clear = 0;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const bool corner = (x < c.rim || x > last - c.rim) && (y < c.rim || y > last - c.rim);
            EXPECT_EQ(qAlpha(image.pixel(x, y)), corner ? 0 : 255) << x << "," << y;
            clear += corner;
        }
    EXPECT_EQ(clear, 4 * c.rim * c.rim);

    // The top edge across the width, the rim down the sides and along the
    // bottom, the page in its corners (where no digit reaches).
    EXPECT_EQ(image.pixel(c.size / 2, 0), DayLeaf::kTopEdge);
    EXPECT_EQ(image.pixel(c.rim, c.topRows - 1), DayLeaf::kTopEdge);
    EXPECT_EQ(image.pixel(0, c.size / 2), DayLeaf::kRim);
    EXPECT_EQ(image.pixel(last, c.size / 2), DayLeaf::kRim);
    EXPECT_EQ(image.pixel(c.size / 2, last), DayLeaf::kRim);
    EXPECT_EQ(image.pixel(leaf.page.topLeft()), DayLeaf::kPage);
    EXPECT_EQ(image.pixel(leaf.page.bottomRight()), DayLeaf::kPage);
    EXPECT_EQ(image.pixel(leaf.page.left(), leaf.page.bottom()), DayLeaf::kPage);
    EXPECT_EQ(image.pixel(leaf.page.right(), leaf.page.top()), DayLeaf::kPage);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DayLeafTest,
                         ::testing::Values(LeafCase{16, 1, 3}, LeafCase{24, 2, 5},
                                           LeafCase{32, 2, 6}, LeafCase{64, 4, 12}),
                         [](const ::testing::TestParamInfo<LeafCase>& info) {
                             return "Size" + std::to_string(info.param.size);
                         });

TEST(DrawDayIconTest, ByteOrderIsBlueGreenRed) {
    const QImage image = DrawDayIcon(8, 0x123456);
    ASSERT_FALSE(image.isNull());
    const Ink ink = InkOf(image, qRgb(0x56, 0x34, 0x12));
    EXPECT_GT(ink.exact, 0);
    EXPECT_EQ(ink.exact, ink.changed);
}

TEST(DrawDayIconTest, TwoDigitsSpreadWiderThanOneAroundThePageCentre) {
    const DayLeaf leaf = DayLeaf::ForSize(16);
    const Ink one = InkOf(DrawDayIcon(1, 0), qRgb(0, 0, 0));
    const Ink twentyEight = InkOf(DrawDayIcon(28, 0), qRgb(0, 0, 0));
    ASSERT_GT(one.exact, 0);
    ASSERT_GT(twentyEight.exact, 0);
    EXPECT_GT(twentyEight.box.width(), one.box.width());
    EXPECT_GT(twentyEight.exact, one.exact);
    const QPointF centre = QRectF(leaf.digits).center();
    for (const Ink& ink : {one, twentyEight}) {
        EXPECT_NEAR(QRectF(ink.box).center().x(), centre.x(), 0.5);
        EXPECT_NEAR(QRectF(ink.box).center().y(), centre.y(), 0.5);
    }
}

// At double scale the tray gets the 32-pixel picture: drawn there, not the
// 16-pixel one doubled, so its edges are as fine as its pixels.
TEST(DrawDayIconTest, ThirtyTwoPixelsAreDrawnAtTheirOwnResolution) {
    const QImage big = DrawDayIcon(28, 0);
    const QImage large = DrawDayIcon(28, 0, 32);
    ASSERT_FALSE(big.isNull());
    ASSERT_FALSE(large.isNull());
    EXPECT_EQ(large.size(), QSize(32, 32));
    EXPECT_EQ(MixedBlocks(big.scaled(32, 32)), 0);
    EXPECT_GT(MixedBlocks(large), 10);
    const Ink small = InkOf(big, qRgb(0, 0, 0));
    const Ink fine = InkOf(large, qRgb(0, 0, 0));
    EXPECT_GT(fine.box.width(), small.box.width());
    EXPECT_GT(fine.box.height(), small.box.height());
}

// On a machine without an Arial-compatible face, "Arial" resolves to
// whatever the system has; each of these wide faces stands in for it in turn.
// Where a real Arial is installed it wins, and the rule holds all the same.
class DrawDayIconFaceTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        QFont::removeSubstitutions(QStringLiteral("Arial"));
        if (*GetParam() != '\0')
            QFont::insertSubstitution(QStringLiteral("Arial"), QString::fromLatin1(GetParam()));
    }
    void TearDown() override { QFont::removeSubstitutions(QStringLiteral("Arial")); }
};

// The number stays on the page, clear of the top edge and the rim, at the
// tray's own size and at double scale.
TEST_P(DrawDayIconFaceTest, TwoDigitsFitThePage) {
    for (const int size : {16, 32}) {
        for (const int day : {10, 22, 28, 31}) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", day " << day);
            const QImage image = DrawDayIcon(day, 0, size);
            ASSERT_FALSE(image.isNull());
            const Ink ink = InkOf(image, qRgb(0, 0, 0));
            EXPECT_GT(ink.exact, 0);
            EXPECT_EQ(ink.outside, 0);
            // Not shrunk to a speck: the number fills most of the page's height.
            EXPECT_GE(ink.box.height() * 2, DayLeaf::ForSize(size).digits.height());
        }
    }
}

// Every day at every size the tray draws, pixel for pixel.
TEST_P(DrawDayIconFaceTest, SameIconsAsTryingEverySize) {
    for (const int size : kTrayDayIconSizes) {
        for (int day = 1; day <= 31; ++day) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", day " << day);
            const QImage quick = DrawDayIcon(day, 0x008000, size);
            ASSERT_FALSE(quick.isNull());
            EXPECT_EQ(quick, DrawDayIconFittedBy(day, 0x008000, size, FitByTryingEverySize));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, DrawDayIconFaceTest,
                         ::testing::Values("", "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = *info.param ? info.param : "AsResolved";
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

struct FitCase {
    const char* text;
    QRect area;
    int iconSize;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" in " << c.area.width() << "x" << c.area.height() << " on "
        << c.iconSize;
}

class FitDayNumberTest : public ::testing::TestWithParam<FitCase> {};

// Areas the leaf never has: bound by height, by width, and so narrow that
// nothing fits (the smallest size is then left for condensing).
TEST_P(FitDayNumberTest, SameSizeAndInkAsTryingEverySize) {
    const FitCase& c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    for (const auto strategy : {QFont::NoAntialias, QFont::PreferAntialias}) {
        SCOPED_TRACE(strategy);
        QFont quick(QStringLiteral("Arial"));
        quick.setWeight(QFont::Bold);
        quick.setStyleStrategy(strategy);
        QFont every = quick;
        const QRect quickInk = FitDayNumber(quick, text, c.area, c.iconSize);
        EXPECT_EQ(quickInk, FitByTryingEverySize(every, text, c.area, c.iconSize));
        EXPECT_EQ(quick.pixelSize(), every.pixelSize());
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, FitDayNumberTest,
                         ::testing::Values(FitCase{"8", QRect(0, 0, 60, 10), 16},
                                           FitCase{"31", QRect(2, 4, 60, 40), 64},
                                           FitCase{"31", QRect(0, 0, 14, 40), 64},
                                           FitCase{"20", QRect(0, 0, 3, 20), 32},
                                           FitCase{"1", QRect(0, 0, 30, 30), 32}));

TEST(DrawDayIconTest, DifferentDaysDrawDifferently) {
    EXPECT_NE(DrawDayIcon(12, 0), DrawDayIcon(21, 0));
    EXPECT_NE(DrawDayIcon(3, 0), DrawDayIcon(8, 0));
}

TEST(DrawDayIconTest, DayOutsideTheMonthOrTooSmallFails) {
    EXPECT_TRUE(DrawDayIcon(0, 0).isNull());
    EXPECT_TRUE(DrawDayIcon(32, 0).isNull());
    EXPECT_TRUE(DrawDayIcon(-5, 0).isNull());
    EXPECT_TRUE(DrawDayIcon(5, 0, 8).isNull());
}

}  // namespace
