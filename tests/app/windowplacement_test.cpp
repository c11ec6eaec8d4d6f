#include "app/windowplacement.h"

#include <gtest/gtest.h>

#include <string>

#include <QPoint>

namespace {

using Rule = WindowPlacement (*)(int, int, const ScreenInfo&);

const ScreenInfo k1024{1024, 768, 96, 96, 0};

struct Case {
    const char* name;
    Rule rule;
    int x, y;
    ScreenInfo screen;
    WindowPlacement expected;
};

const Case kCases[] = {
    // Main frame: off the screen in either direction goes to a fixed place.
    {"main stored", WindowPlacement::ForMainFrame, 312, 100, k1024, {312, 100, 420, 450}},
    {"main left of screen", WindowPlacement::ForMainFrame, -5, 100, k1024, {362, 100, 420, 450}},
    {"main right of screen", WindowPlacement::ForMainFrame, 5000, 100, k1024, {362, 100, 420, 450}},
    {"main at right edge", WindowPlacement::ForMainFrame, 1024, 100, k1024, {362, 100, 420, 450}},
    // Kept on the screen but reaching past its edge: moved in until whole.
    {"main last column", WindowPlacement::ForMainFrame, 1023, 0, k1024, {604, 0, 420, 450}},
    {"main above screen", WindowPlacement::ForMainFrame, 0, -1, k1024, {0, 50, 420, 450}},
    {"main at bottom edge", WindowPlacement::ForMainFrame, 0, 768, k1024, {0, 50, 420, 450}},
    {"main last row", WindowPlacement::ForMainFrame, 0, 767, k1024, {0, 318, 420, 450}},
    {"main at 120 dpi",
     WindowPlacement::ForMainFrame,
     10,
     10,
     {1920, 1080, 120, 120, 0},
     {10, 10, 525, 562}},
    {"main at 144x192 dpi",
     WindowPlacement::ForMainFrame,
     -1,
     -1,
     {2560, 1440, 144, 192, 0},
     {1130, 50, 630, 900}},
    {"main without dpi",
     WindowPlacement::ForMainFrame,
     0,
     0,
     {800, 600, 0, 0, 0},
     {0, 0, 420, 450}},
    // Clock: only the right and bottom edges are enforced.
    {"clock stored", WindowPlacement::ForClock, 462, 0, k1024, {462, 0, 400, 30}},
    {"clock right of screen", WindowPlacement::ForClock, 2000, 0, k1024, {412, 0, 400, 30}},
    {"clock at right edge", WindowPlacement::ForClock, 1024, 5, k1024, {412, 5, 400, 30}},
    {"clock last column", WindowPlacement::ForClock, 1023, 5, k1024, {1023, 5, 400, 30}},
    {"clock negative", WindowPlacement::ForClock, -50, -20, k1024, {-50, -20, 400, 30}},
    {"clock below screen", WindowPlacement::ForClock, 0, 768, k1024, {0, 668, 400, 30}},
    {"clock last row", WindowPlacement::ForClock, 0, 767, k1024, {0, 767, 400, 30}},
    // Text window: reaches the right edge of the screen.
    {"text stored", WindowPlacement::ForText, 0, 0, k1024, {0, 0, 1024, 120}},
    {"text indented", WindowPlacement::ForText, 100, 300, k1024, {100, 300, 924, 120}},
    {"text right of screen", WindowPlacement::ForText, 1024, 0, k1024, {0, 0, 1024, 120}},
    {"text below screen", WindowPlacement::ForText, 100, 768, k1024, {100, 648, 924, 120}},
    {"text negative", WindowPlacement::ForText, -30, -10, k1024, {-30, -10, 1054, 120}},
};

// The main frame at the size it really has. The screen of 960 x 540 is a
// 1920 x 1080 monitor at double scale, where positions kept at single scale
// no longer fit.
struct SizedCase {
    const char* name;
    int x, y;
    int width, height;
    ScreenInfo screen;
    QPoint expected;
};

const ScreenInfo kDoubled{960, 540, 96, 96, 0};

const SizedCase kSizedCases[] = {
    {"fits", 100, 100, 380, 270, kDoubled, {100, 100}},
    {"fits exactly", 580, 270, 380, 270, kDoubled, {580, 270}},
    {"past the right edge", 800, 100, 380, 270, kDoubled, {580, 100}},
    {"past the bottom", 100, 400, 380, 270, kDoubled, {100, 270}},
    {"past both", 900, 500, 380, 270, kDoubled, {580, 270}},
    {"off screen, then moved in", 1700, 900, 380, 270, kDoubled, {330, 50}},
    {"replaced, still too far", -1, -1, 380, 270, {400, 300, 96, 96, 0}, {20, 30}},
    {"larger than the screen", 10, 10, 700, 500, {640, 480, 96, 96, 0}, {0, 0}},
};

TEST(WindowPlacement, MainFrameOfItsRealSizeOpensWholeOnTheScreen) {
    for (const SizedCase& c : kSizedCases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement p =
            WindowPlacement::ForMainFrame(c.x, c.y, c.width, c.height, c.screen);
        EXPECT_EQ(p.left, c.expected.x());
        EXPECT_EQ(p.top, c.expected.y());
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
}

TEST(WindowPlacement, Rules) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement p = c.rule(c.x, c.y, c.screen);
        EXPECT_EQ(p.left, c.expected.left);
        EXPECT_EQ(p.top, c.expected.top);
        EXPECT_EQ(p.width, c.expected.width);
        EXPECT_EQ(p.height, c.expected.height);
    }
}

}  // namespace

namespace {

// A window that would cover the on-screen clock goes just below it, or above
// it when there is no room below, or stays where it was when neither fits.
TEST(WindowPlacement, TopClearingAnOnScreenWindow) {
    struct Case {
        int top, height, obstacleTop, obstacleBottom, screenHeight, expected;
    } const cases[] = {
        {0, 120, 0, 29, 1080, 34},          // both at the top: below the clock
        {1000, 70, 1000, 1029, 1080, 926},  // no room below: above it
        {0, 1060, 40, 69, 1080, 0},         // fits neither way: stays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowPlacement::TopClearing(c.top, c.height, c.obstacleTop, c.obstacleBottom,
                                               c.screenHeight),
                  c.expected)
            << c.top << " " << c.height;
    }
}

}  // namespace
