#include "app/tray/trayicondrawing.h"

#include "model/dayinfo.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>

#include <algorithm>
#include <string>

namespace {

struct InkCount {
    int opaque = 0;
    int other = 0;  // neither clear nor exactly the ink
    int minX = 16, maxX = -1;
};

InkCount CountInk(const QImage& image, QRgb ink) {
    InkCount count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            if (p == ink) {
                ++count.opaque;
                count.minX = std::min(count.minX, x);
                count.maxX = std::max(count.maxX, x);
            } else {
                ++count.other;
            }
        }
    return count;
}

struct KindColour {
    int kind;
    uint32_t colour;  // 0x00BBGGRR
    QRgb pixel;       // what the icon shows
};

class TrayDayColourTest : public ::testing::TestWithParam<KindColour> {};

TEST_P(TrayDayColourTest, KindGivesColourAndPixel) {
    const KindColour& row = GetParam();
    EXPECT_EQ(TrayDayColour(row.kind), row.colour);

    const QImage image = DrawDayIcon(15, TrayDayColour(row.kind));
    ASSERT_FALSE(image.isNull());
    const InkCount ink = CountInk(image, row.pixel);
    EXPECT_GT(ink.opaque, 10);
    EXPECT_EQ(ink.other, 0);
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

TEST(DrawDayIconTest, ByteOrderIsBlueGreenRed) {
    const QImage image = DrawDayIcon(8, 0x123456);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(CountInk(image, qRgb(0x56, 0x34, 0x12)).opaque, 0);
    EXPECT_EQ(CountInk(image, qRgb(0x56, 0x34, 0x12)).other, 0);
}

TEST(DrawDayIconTest, SixteenSquareWithClearCorners) {
    for (int day : {1, 9, 10, 28, 31}) {
        SCOPED_TRACE(day);
        const QImage image = DrawDayIcon(day, 0x008000);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(16, 16));
        for (QPoint corner : {QPoint(0, 15), QPoint(15, 15)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
}

TEST(DrawDayIconTest, TwoDigitsSpreadWiderThanOneAroundTheCentre) {
    const InkCount one = CountInk(DrawDayIcon(1, 0), qRgb(0, 0, 0));
    const InkCount twentyEight = CountInk(DrawDayIcon(28, 0), qRgb(0, 0, 0));
    ASSERT_GT(one.opaque, 0);
    ASSERT_GT(twentyEight.opaque, 0);
    EXPECT_GT(twentyEight.maxX - twentyEight.minX, one.maxX - one.minX);
    EXPECT_GT(twentyEight.opaque, one.opaque);
    // Both are centred on x = 8 (within a pixel or two of glyph bearing).
    EXPECT_NEAR((one.minX + one.maxX) / 2.0, 7.5, 2.0);
    EXPECT_NEAR((twentyEight.minX + twentyEight.maxX) / 2.0, 7.5, 2.0);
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

TEST_P(DrawDayIconFaceTest, TwoDigitsFitBetweenTheSides) {
    for (int day : {10, 22, 28, 31}) {
        const InkCount ink = CountInk(DrawDayIcon(day, 0), qRgb(0, 0, 0));
        ASSERT_GT(ink.opaque, 0) << day;
        EXPECT_EQ(ink.other, 0) << day;
        EXPECT_GT(ink.minX, 0) << day;
        EXPECT_LT(ink.maxX, 15) << day;
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, DrawDayIconFaceTest,
                         ::testing::Values("", "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = *info.param ? info.param : "AsResolved";
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST(DrawDayIconTest, DifferentDaysDrawDifferently) {
    EXPECT_NE(DrawDayIcon(12, 0), DrawDayIcon(21, 0));
    EXPECT_NE(DrawDayIcon(3, 0), DrawDayIcon(8, 0));
}

TEST(DrawDayIconTest, DayOutsideTheMonthFails) {
    EXPECT_TRUE(DrawDayIcon(0, 0).isNull());
    EXPECT_TRUE(DrawDayIcon(32, 0).isNull());
    EXPECT_TRUE(DrawDayIcon(-5, 0).isNull());
}

}  // namespace
