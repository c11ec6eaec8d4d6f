/*
 * Checks the notifier's pure helpers and its slide animation without any real timer, by calling
 * the tick and stay-ended methods by hand. NotifierAlpha turns a transparency percent into an
 * alpha byte, and TaskbarEdgeOf finds the taskbar side from a screen and its work area. Show on
 * CNotifierAnimation computes the step count, the per-step delays and the hidden and fully shown
 * positions. Each AppearTick moves the popup two pixels out, StayEnded starts the Disappear timer,
 * DisappearTick brings it back and Hide stops it. After each call the tests read the state, active
 * timer, interval and timer generation to check the transitions.
 */
#include "desktop/notifier/notifieranimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

// A 1024x768 screen at the origin, used by the single-screen layouts.
const QRect kScreen(0, 0, 1024, 768);

// ---- Opacity ----

struct AlphaCase {
    std::uint32_t percent;
    int alpha;
};

// gtest prints parameters through PrintTo, so a failure shows the percent rather than raw bytes.
void PrintTo(const AlphaCase& c, std::ostream* os) {
    *os << c.percent;
}

class NotifierAlphaTest : public ::testing::TestWithParam<AlphaCase> {};

// The expected values follow percent*255/100 with the fraction dropped and only the low 8 bits
// kept: 80 gives 204, 50 gives 127, 200 gives 510 and so 254, and 255 gives 650 and so 138.
TEST_P(NotifierAlphaTest, KeepsLowEightBitsOfScaledPercent) {
    EXPECT_EQ(NotifierAlpha(GetParam().percent), GetParam().alpha);
}

INSTANTIATE_TEST_SUITE_P(Percents, NotifierAlphaTest,
                         ::testing::Values(AlphaCase{100, 255}, AlphaCase{200, 254},
                                           AlphaCase{50, 127}, AlphaCase{80, 204},
                                           AlphaCase{255, 138}, AlphaCase{0, 0}, AlphaCase{1, 2}));

// ---- Taskbar edge ----

struct EdgeCase {
    const char* name;
    QRect screen;
    QRect available;
    TaskbarEdge edge;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class TaskbarEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// The work area is compared with the screen. Forty pixels missing below gives Bottom, an x offset
// of 60 gives Left, and the same x with 60 less width gives Right; when nothing is missing, the
// answer is Bottom.
TEST_P(TaskbarEdgeTest, IsTheSideWhereTheWorkAreaFallsShort) {
    EXPECT_EQ(TaskbarEdgeOf(GetParam().screen, GetParam().available), GetParam().edge);
}

// The second-screen cases sit at non-zero screen origins, so the side must be found relative to
// the screen and not to 0,0.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TaskbarEdgeTest,
    ::testing::Values(EdgeCase{"Bottom", kScreen, QRect(0, 0, 1024, 728), TaskbarEdge::Bottom},
                      EdgeCase{"Top", kScreen, QRect(0, 40, 1024, 728), TaskbarEdge::Top},
                      EdgeCase{"Left", kScreen, QRect(60, 0, 964, 768), TaskbarEdge::Left},
                      EdgeCase{"Right", kScreen, QRect(0, 0, 964, 768), TaskbarEdge::Right},
                      EdgeCase{"Equal", kScreen, kScreen, TaskbarEdge::Bottom},
                      EdgeCase{"SecondScreenLeft", QRect(1024, 0, 1280, 1024),
                               QRect(1084, 0, 1220, 1024), TaskbarEdge::Left},
                      EdgeCase{"SecondScreenRight", QRect(1024, 0, 1280, 1024),
                               QRect(1024, 0, 1220, 1024), TaskbarEdge::Right},
                      EdgeCase{"SecondScreenTop", QRect(0, -1024, 1280, 1024),
                               QRect(0, -984, 1280, 984), TaskbarEdge::Top}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// ---- Slide in, stay, slide out ----

struct TimingCase {
    // steps and the two delays are what Show should compute; start is the hidden position just
    // outside the work area, and shown is the position fully inside it.
    const char* name;
    TaskbarEdge edge;
    QRect work;
    QSize size;
    int showMs;
    int hideMs;
    int steps;
    int showDelay;
    int hideDelay;
    QPoint start;
    QPoint shown;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kStay = 3000;

class NotifierTimingTest : public ::testing::TestWithParam<TimingCase> {
protected:
    // The distance between hidden and shown, and one step of length 1 from
    // hidden towards shown.
    static int Distance(const TimingCase& c) {
        // Only one axis differs between start and shown, so this sum is the slide length, e.g. 100
        // for a 200x100 popup at the bottom.
        return std::abs(c.shown.x() - c.start.x()) + std::abs(c.shown.y() - c.start.y());
    }
    static QPoint Unit(const TimingCase& c) {
        const QPoint d = c.shown - c.start;
        // Each axis is reduced to -1, 0 or 1: the bottom edge gives (0,-1) and the left edge gives
        // (1,0).
        return {d.x() == 0 ? 0 : d.x() / std::abs(d.x()), d.y() == 0 ? 0 : d.y() / std::abs(d.y())};
    }
};

TEST_P(NotifierTimingTest, ComputesStepsDelaysAndPositions) {
    const TimingCase& c = GetParam();
    CNotifierAnimation a;
    a.SetSize(c.size);
    ASSERT_TRUE(a.Show(c.showMs, kStay, c.hideMs, c.edge, c.work));
    EXPECT_EQ(a.Steps(), c.steps);
    EXPECT_EQ(a.ShowStepDelay(), c.showDelay);
    EXPECT_EQ(a.HideStepDelay(), c.hideDelay);
    EXPECT_EQ(a.Start(), c.start);
    EXPECT_EQ(a.Current(), c.start);
    EXPECT_EQ(a.FullyShown(), c.shown);
    EXPECT_EQ(a.State(), NotifierState::Appearing);
    EXPECT_EQ(a.ActiveTimer(), NotifierTimer::Appear);
    EXPECT_EQ(a.TimerInterval(), c.showDelay);
}

TEST_P(NotifierTimingTest, SlidesInStaysAndSlidesOutTwoPixelsATick) {
    const TimingCase& c = GetParam();
    const int distance = Distance(c);
    const QPoint unit = Unit(c);
    CNotifierAnimation a;
    a.SetSize(c.size);
    ASSERT_TRUE(a.Show(c.showMs, kStay, c.hideMs, c.edge, c.work));

    // Two pixels a tick, rounded up: 100 pixels take 50 ticks and 101 take 51, the last of those
    // moving a single pixel, which min(2k, distance) reproduces.
    const int movingTicks = (distance + 1) / 2;
    for (int k = 1; k <= movingTicks; ++k) {
        a.AppearTick();
        ASSERT_EQ(a.Current(), c.start + unit * std::min(2 * k, distance)) << "tick " << k;
        ASSERT_EQ(a.State(), NotifierState::Appearing);
        ASSERT_EQ(a.ActiveTimer(), NotifierTimer::Appear);
    }
    // The tick after the last move finds the popup out and starts the stay.
    a.AppearTick();
    EXPECT_EQ(a.Current(), c.shown);
    EXPECT_EQ(a.State(), NotifierState::Showing);
    EXPECT_EQ(a.ActiveTimer(), NotifierTimer::Stay);
    EXPECT_EQ(a.TimerInterval(), kStay);

    a.StayEnded();
    EXPECT_EQ(a.ActiveTimer(), NotifierTimer::Disappear);
    EXPECT_EQ(a.TimerInterval(), c.hideDelay);
    EXPECT_EQ(a.Current(), c.shown);

    // The slide out retraces the same path, from shown back towards start.
    for (int k = 1; k <= movingTicks; ++k) {
        a.DisappearTick();
        ASSERT_EQ(a.Current(), c.shown - unit * std::min(2 * k, distance)) << "tick " << k;
        ASSERT_EQ(a.State(), NotifierState::Disappearing);
    }
    // One more tick after the last move hides the popup and clears the timer.
    a.DisappearTick();
    EXPECT_EQ(a.State(), NotifierState::Hidden);
    EXPECT_EQ(a.ActiveTimer(), NotifierTimer::None);
}

// Bottom worked through: start x is the work area's right edge less the width, 1024-200 = 824, and
// y is the work bottom 728; shown is 100 higher at 628; 100 pixels make 50 steps, so 500 ms gives
// 10 ms a step. Left: a width of 200 makes 100 steps, 5 ms in and 10 ms out, starting at 60-200 =
// -140. Thin: one pixel still makes one step holding the whole time. Fast: 30 ms over 100 steps
// and a 0 ms hide both give 1 ms.
INSTANTIATE_TEST_SUITE_P(
    Edges, NotifierTimingTest,
    ::testing::Values(
        TimingCase{"Bottom", TaskbarEdge::Bottom, QRect(0, 0, 1024, 728), QSize(200, 100), 500, 500,
                   50, 10, 10, QPoint(824, 728), QPoint(824, 628)},
        TimingCase{"Top", TaskbarEdge::Top, QRect(0, 40, 1024, 728), QSize(200, 100), 500, 500, 50,
                   10, 10, QPoint(824, -60), QPoint(824, 40)},
        TimingCase{"Left", TaskbarEdge::Left, QRect(60, 0, 964, 768), QSize(200, 100), 500, 1000,
                   100, 5, 10, QPoint(-140, 668), QPoint(60, 668)},
        TimingCase{"Right", TaskbarEdge::Right, QRect(0, 0, 964, 768), QSize(200, 100), 500, 1000,
                   100, 5, 10, QPoint(964, 668), QPoint(764, 668)},
        // An odd height ends with a one-pixel step, exactly in place.
        TimingCase{"OddHeight", TaskbarEdge::Bottom, QRect(0, 0, 1024, 728), QSize(203, 101), 500,
                   500, 50, 10, 10, QPoint(821, 728), QPoint(821, 627)},
        // Thinner than one step: still one step, never a division by zero.
        TimingCase{"Thin", TaskbarEdge::Bottom, QRect(0, 0, 1024, 728), QSize(10, 1), 500, 300, 1,
                   500, 300, QPoint(1014, 728), QPoint(1014, 727)},
        // More steps than milliseconds: the period is held at 1 ms.
        TimingCase{"Fast", TaskbarEdge::Right, QRect(0, 0, 964, 768), QSize(200, 100), 30, 0, 100,
                   1, 1, QPoint(964, 668), QPoint(764, 668)}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

// ---- Show and Hide in each state ----

class NotifierStatesTest : public ::testing::Test {
protected:
    // Every state test uses a 200x100 popup at the bottom of a 1024x728 work area, so fully shown
    // is (824,628) and hidden is (824,728).
    void SetUp() override { a.SetSize(QSize(200, 100)); }
    void ShowDefault(int stay = kStay) {
        ASSERT_TRUE(a.Show(500, stay, 500, TaskbarEdge::Bottom, kWork));
    }
    void RunUntilShowing() {
        // Bounded at 1000 ticks, so a popup that never arrives fails the assertion instead of
        // looping forever.
        for (int i = 0; i < 1000 && a.State() != NotifierState::Showing; ++i) {
            a.AppearTick();
        }
        ASSERT_EQ(a.State(), NotifierState::Showing);
    }
    const QRect kWork{0, 0, 1024, 728};
    CNotifierAnimation a;
};

TEST_F(NotifierStatesTest, WithoutSizeStaysHidden) {
    CNotifierAnimation empty;
    // Without SetSize there is nothing to slide: Show refuses and no timer starts.
    EXPECT_FALSE(empty.Show(500, kStay, 500, TaskbarEdge::Bottom, kWork));
    EXPECT_EQ(empty.State(), NotifierState::Hidden);
    EXPECT_EQ(empty.ActiveTimer(), NotifierTimer::None);
}

TEST_F(NotifierStatesTest, ShowWhileAppearingChangesNothing) {
    ShowDefault();
    a.AppearTick();
    a.AppearTick();
    const QPoint at = a.Current();
    // An unchanged generation shows that the second Show restarted no timer.
    const int generation = a.TimerGeneration();
    ShowDefault();
    EXPECT_EQ(a.Current(), at);
    EXPECT_EQ(a.TimerGeneration(), generation);
    EXPECT_EQ(a.State(), NotifierState::Appearing);
}

TEST_F(NotifierStatesTest, ShowWhileShowingRestartsTheStay) {
    ShowDefault();
    RunUntilShowing();
    const int generation = a.TimerGeneration();
    ShowDefault(7000);
    EXPECT_EQ(a.State(), NotifierState::Showing);
    EXPECT_EQ(a.ActiveTimer(), NotifierTimer::Stay);
    EXPECT_EQ(a.TimerInterval(), 7000);
    // A rising generation marks the restarted stay timer.
    EXPECT_GT(a.TimerGeneration(), generation);
    EXPECT_EQ(a.Current(), QPoint(824, 628));
}

TEST_F(NotifierStatesTest, ShowWhileDisappearingSnapsBackAndSlidesFromThere) {
    ShowDefault();
    RunUntilShowing();
    a.StayEnded();
    for (int i = 0; i < 10; ++i) {
        a.DisappearTick();
    }
    // Ten ticks at two pixels have moved it 20 down from 628.
    EXPECT_EQ(a.Current(), QPoint(824, 648));
    ShowDefault(5000);
    EXPECT_EQ(a.Current(), QPoint(824, 628));
    EXPECT_EQ(a.ActiveTimer(), NotifierTimer::Stay);
    EXPECT_EQ(a.TimerInterval(), 5000);
    // The stay restarts while the state still reads Disappearing.
    EXPECT_EQ(a.State(), NotifierState::Disappearing);

    a.StayEnded();
    a.DisappearTick();
    // From the fully shown position, not from where the slide out was.
    EXPECT_EQ(a.Current(), QPoint(824, 630));
}

TEST_F(NotifierStatesTest, HideBeforeTheFirstTickStopsTheSlideIn) {
    ShowDefault();
    a.Hide();
    EXPECT_EQ(a.State(), NotifierState::Hidden);
    EXPECT_EQ(a.ActiveTimer(), NotifierTimer::None);
    // A tick arriving after Hide neither moves the popup nor changes its state.
    a.AppearTick();
    EXPECT_EQ(a.State(), NotifierState::Hidden);
    EXPECT_EQ(a.Current(), QPoint(824, 728));
}

TEST_F(NotifierStatesTest, HideDuringARestartedStayStopsItAndShowStartsAfresh) {
    ShowDefault();
    RunUntilShowing();
    a.StayEnded();
    a.DisappearTick();
    ShowDefault();
    ASSERT_EQ(a.ActiveTimer(), NotifierTimer::Stay);
    a.Hide();
    EXPECT_EQ(a.ActiveTimer(), NotifierTimer::None);
    // A stay that ends after Hide starts no slide out.
    a.StayEnded();
    EXPECT_EQ(a.ActiveTimer(), NotifierTimer::None);

    ShowDefault();
    EXPECT_EQ(a.State(), NotifierState::Appearing);
    EXPECT_EQ(a.ActiveTimer(), NotifierTimer::Appear);
    EXPECT_EQ(a.Current(), QPoint(824, 728));
}

TEST_F(NotifierStatesTest, KeepsItsEdgeWhileOut) {
    ShowDefault();
    RunUntilShowing();
    // A Show with another edge while the popup is out is accepted, but it keeps the current edge
    // and position.
    ASSERT_TRUE(a.Show(500, kStay, 500, TaskbarEdge::Left, QRect(60, 0, 964, 768)));
    EXPECT_EQ(a.Edge(), TaskbarEdge::Bottom);
    EXPECT_EQ(a.Current(), QPoint(824, 628));
}

}  // namespace
