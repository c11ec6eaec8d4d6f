#include "app/screenpixelmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 1920 x 1080 screen at double scale, and one of the same pixels to its
// right at single scale: Qt puts the second at x 1920, leaving the scaled
// coordinates 960 to 1919 on no screen.
const std::vector<ScreenArea> kMixed = {{QRect(0, 0, 960, 540), 2.0},
                                        {QRect(1920, 0, 1920, 1080), 1.0}};

struct Case {
    const char* name;
    std::vector<ScreenArea> screens;
    QPoint stored;   // screen pixels
    QPoint logical;  // where Qt places the window
};

const Case kCases[] = {
    {"single scale", {{QRect(0, 0, 1920, 1080), 1.0}}, {300, 200}, {300, 200}},
    {"double scale", {{QRect(0, 0, 960, 540), 2.0}}, {300, 200}, {150, 100}},
    {"one and a half", {{QRect(0, 0, 1280, 720), 1.5}}, {300, 210}, {200, 140}},
    {"double scale, far corner", {{QRect(0, 0, 960, 540), 2.0}}, {1900, 1060}, {950, 530}},
    // A monitor left of the primary one keeps its negative positions.
    {"left monitor",
     {{QRect(0, 0, 960, 540), 2.0}, {QRect(-1280, 0, 1280, 1024), 1.0}},
     {-1000, 40},
     {-1000, 40}},
    {"second screen of another scale", kMixed, {2000, 100}, {2000, 100}},
    {"primary of mixed screens", kMixed, {1800, 1000}, {900, 500}},
    // Off every screen: by the primary one's scale.
    {"off every screen", {{QRect(0, 0, 960, 540), 2.0}}, {-40, -20}, {-20, -10}},
    {"no screens", {}, {123, 45}, {123, 45}},
};

TEST(ScreenPixelMap, StoredPositionsCountTheScreensOwnPixels) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ScreenPixelMap map(c.screens);
        EXPECT_EQ(map.ToLogical(c.stored), c.logical);
        EXPECT_EQ(map.ToStored(c.logical), c.stored);
        // A window placed from its stored position stores it again unchanged.
        EXPECT_EQ(map.ToStored(map.ToLogical(c.stored)), c.stored);
    }
}

// The same stored place is the same place on the screen at any scale: what
// the screen's pixels show does not move when the scale changes.
TEST(ScreenPixelMap, APlaceStoredAtOneScaleIsTheSamePlaceAtAnother) {
    const ScreenPixelMap doubled({{QRect(0, 0, 960, 540), 2.0}});
    const ScreenPixelMap single({{QRect(0, 0, 1920, 1080), 1.0}});
    // Dragged to (700, 400) in Qt's coordinates at double scale: the screen
    // shows it at pixel (1400, 800).
    const QPoint stored = doubled.ToStored(QPoint(700, 400));
    EXPECT_EQ(stored, QPoint(1400, 800));
    EXPECT_EQ(single.ToLogical(stored), QPoint(1400, 800));
}

}  // namespace
