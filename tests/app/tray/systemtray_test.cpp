/*
 * Tests CSystemTray, the tray icon controller, through a fixture that gives it a ManualClock so
 * animation limits are tested by setting the time, not by waiting. SetDay asks a day drawer for
 * pictures at every tray size; by default it draws at once, SetDayDrawer can swap in one that
 * answers later, and drawing failures fall back to the stored day icons. With the calendar off, a
 * fixed icon is shown. Animate swaps in the animation frames over whatever icon was saved, and
 * StopAnimation or a time limit restores it. Other tests cover the menu commands, activation by
 * click kind, tip cutting and its change signal, waiting for a tray host, and a badge for
 * unanswered alarms.
 */
#include "app/tray/systemtray.h"

#include "app/tray/trayicondrawing.h"
#include "app/tray/traymenutexts.h"
#include "model/datetimespan.h"
#include "model/manualclock.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace {

// Renders the 16-pixel pixmap and normalizes its format, so icons from different sources compare
// pixel by pixel.
QImage Pixels(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Loads from the compiled-in Qt resources; a missing file gives a null image with an empty size,
// which IconFilesAreCompiledIn turns into a failure.
QImage Resource(const QString& name) {
    return QImage(QStringLiteral(":/icons/%1.png").arg(name))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class SystemTrayTest : public ::testing::Test {
protected:
    ManualClock clock{DateTime(2024, 5, 15, 10, 0, 0)};
    // Declared after `clock`, so the clock it is built on is constructed first; members initialize
    // in declaration order.
    CSystemTray tray{clock};

    // A lambda connection with no context object is direct, so ids are gathered while `act` runs;
    // disconnecting afterwards keeps later emissions out and stops the lambda from outliving
    // `ids`.
    std::vector<int> Commands(const std::function<void()>& act) {
        std::vector<int> ids;
        auto c = QObject::connect(&tray, &CSystemTray::commandTriggered,
                                  [&ids](int id) { ids.push_back(id); });
        act();
        QObject::disconnect(c);
        return ids;
    }
};

// 31 day icons, 6 animation frames and the calendar-off icon at 16 pixels, and the program icon at
// both 64 and 16.
TEST_F(SystemTrayTest, IconFilesAreCompiledIn) {
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(Resource(QStringLiteral("day%1").arg(day)).size(), QSize(16, 16)) << day;
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(Resource(QStringLiteral("anim%1").arg(i)).size(), QSize(16, 16)) << i;
    EXPECT_EQ(Resource(QStringLiteral("calendar_off")).size(), QSize(16, 16));
    EXPECT_EQ(Resource(QStringLiteral("zorvane")).size(), QSize(64, 64));
    EXPECT_EQ(Resource(QStringLiteral("zorvane16")).size(), QSize(16, 16));
}

TEST_F(SystemTrayTest, StartsWithTheProgramIcon) {
    EXPECT_EQ(Pixels(tray.Icon()), Resource(QStringLiteral("zorvane16")));
}

// A picture for every size a panel may ask for, each drawn at that size, so
// a tray at double scale shows the 32-pixel drawing, not 16 pixels enlarged.
TEST_F(SystemTrayTest, CalendarInTrayShowsTheDayDrawnAtEachSize) {
    // The expected pictures are drawn with 0x008000, so this relies on TrayDayColour(1) giving
    // that colour.
    tray.SetDay(15, TrayDayColour(1), true);
    const QIcon icon = tray.Icon();
    for (const int size : kTrayDayIconSizes) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        EXPECT_EQ(
            icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            DrawDayIcon(15, 0x008000, size).convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << size;
    }
}

// Only the 32-pixel drawing fails: that size is left out, while the 16-pixel entry is still the
// drawn day, not the stored icon.
TEST_F(SystemTrayTest, LargerSizesThatFailLeaveTheRest) {
    tray.SetDayDrawer(CSystemTray::DrawnHere([](int day, uint32_t colour, int size) {
        return size == 32 ? QImage() : DrawDayIcon(day, colour, size);
    }));
    tray.SetDay(15, 0, true);
    EXPECT_FALSE(tray.Icon().availableSizes().contains(QSize(32, 32)));
    EXPECT_EQ(Pixels(tray.Icon()),
              DrawDayIcon(15, 0).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST_F(SystemTrayTest, CalendarOffShowsTheFixedIconWhateverTheDay) {
    for (int day : {1, 15, 31}) {
        tray.SetDay(day, TrayDayColour(1), false);
        EXPECT_EQ(Pixels(tray.Icon()), Resource(QStringLiteral("calendar_off"))) << day;
    }
}

// The day is refreshed every idle second: the picture is drawn again only
// when something it shows changed or another picture took its place.
TEST_F(SystemTrayTest, TheSameDayIsDrawnOnce) {
    // Counting only 16-pixel calls gives one per actual redraw: same day and colour again leaves
    // 1; a new colour makes 2; a new day 3; SetIcon replacing the picture forces 4; calendar off
    // then on forces 5.
    int drawn = 0;
    tray.SetDayDrawer(CSystemTray::DrawnHere([&](int day, uint32_t colour, int size) {
        drawn += size == 16;
        return DrawDayIcon(day, colour, size);
    }));
    tray.SetDay(15, 0x008000, true);
    tray.SetDay(15, 0x008000, true);
    EXPECT_EQ(drawn, 1);
    tray.SetDay(15, 0x0000FF, true);
    EXPECT_EQ(drawn, 2);
    tray.SetDay(16, 0x0000FF, true);
    EXPECT_EQ(drawn, 3);
    tray.SetIcon(QIcon(QPixmap::fromImage(DrawDayIcon(1, 0))));
    tray.SetDay(16, 0x0000FF, true);
    EXPECT_EQ(drawn, 4);
    tray.SetDay(16, 0x0000FF, false);
    tray.SetDay(16, 0x0000FF, true);
    EXPECT_EQ(drawn, 5);
}

// A drawer in another process answers later: the icon stays as it is until
// the pictures come, and only those of the last day asked for are shown.
TEST_F(SystemTrayTest, PicturesThatComeLaterShowOnlyForTheLastDayAskedFor) {
    // Callbacks are kept rather than called, so the test decides when and in which order each
    // request answers.
    std::vector<std::pair<int, CSystemTray::DayPictures>> asked;
    tray.SetDayDrawer([&](int day, uint32_t, CSystemTray::DayPictures done) {
        asked.emplace_back(day, std::move(done));
    });
    const QImage program = Pixels(tray.Icon());
    const auto picturesOf = [](int day) {
        QList<QImage> pictures;
        for (const int size : kTrayDayIconSizes)
            pictures.append(DrawDayIcon(day, 0, size));
        return pictures;
    };

    tray.SetDay(15, 0, true);
    tray.SetDay(15, 0, true);
    ASSERT_EQ(asked.size(), 1u) << "the same day on its way is asked for again";
    EXPECT_TRUE(tray.IsDrawingDay());
    EXPECT_EQ(Pixels(tray.Icon()), program);

    tray.SetDay(16, 0, true);
    ASSERT_EQ(asked.size(), 2u);
    // Answering day 15 after day 16 was asked for changes nothing, and the tray still counts as
    // drawing.
    asked[0].second(picturesOf(15));
    EXPECT_EQ(Pixels(tray.Icon()), program) << "an earlier day's pictures were shown";
    EXPECT_TRUE(tray.IsDrawingDay());
    asked[1].second(picturesOf(16));
    EXPECT_FALSE(tray.IsDrawingDay());
    EXPECT_EQ(Pixels(tray.Icon()),
              DrawDayIcon(16, 0).convertToFormat(QImage::Format_ARGB32_Premultiplied));

    // Nothing came back: the stored icon of the day.
    tray.SetDay(17, 0, true);
    ASSERT_EQ(asked.size(), 3u);
    // An empty answer falls back to the stored day17 picture.
    asked[2].second({});
    EXPECT_EQ(Pixels(tray.Icon()), Resource(QStringLiteral("day17")));

    // The calendar turned off while a day is on its way: its pictures are late.
    tray.SetDay(18, 0, true);
    // Once the calendar is off, the answer for 18 is ignored and calendar_off stays.
    tray.SetDay(18, 0, false);
    ASSERT_EQ(asked.size(), 4u);
    asked[3].second(picturesOf(18));
    EXPECT_EQ(Pixels(tray.Icon()), Resource(QStringLiteral("calendar_off")));
}

// A drawer whose every size fails leaves the stored picture for day 23.
TEST_F(SystemTrayTest, FailedDrawingFallsBackToTheStoredDayIcon) {
    tray.SetDayDrawer(CSystemTray::DrawnHere([](int, uint32_t, int) { return QImage(); }));
    tray.SetDay(23, 0, true);
    EXPECT_EQ(Pixels(tray.Icon()), Resource(QStringLiteral("day23")));
}

// 300 characters are cut to 127; a short tip comes back unchanged.
TEST_F(SystemTrayTest, TooltipIsCutToTheTipSize) {
    tray.SetTooltipText(QString(300, u'a'));
    EXPECT_EQ(tray.TooltipText().size(), 127);
    tray.SetTooltipText(QStringLiteral("5/15/24"));
    EXPECT_EQ(tray.TooltipText(), QStringLiteral("5/15/24"));
}

// Texts are the English ones, the default language; ids and order must match exactly.
TEST_F(SystemTrayTest, MenuHoldsTheSevenCommandsInOrder) {
    const QList<QAction*> actions = tray.Menu()->actions();
    const std::vector<std::pair<int, QString>> expected = {
        {32784, "Turn off"},   {32779, "Show"},
        {32777, "Show Clock"}, {32781, "Calendar in tray"},
        {186, "Copy Date"},    {57664, "&About..."},
        {57665, "Exit"}};
    ASSERT_EQ(actions.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actions[i]->data().toInt(), expected[i].first);
        EXPECT_EQ(actions[i]->text(), expected[i].second);
    }
}

TEST_F(SystemTrayTest, EveryMenuItemSendsItsCommand) {
    for (QAction* action : tray.Menu()->actions()) {
        // Enabled first because a disabled QAction's trigger() does nothing, and "Turn off" starts
        // greyed without an alarm.
        action->setEnabled(true);
        EXPECT_EQ(Commands([&] { action->trigger(); }), std::vector<int>{action->data().toInt()});
    }
}

// The default item is also the bold one; without an alarm that is "Show", the second action.
TEST_F(SystemTrayTest, WithoutAlarmTurnOffIsGreyAndShowIsDefault) {
    tray.SetAlarmDefault(false);
    const QList<QAction*> actions = tray.Menu()->actions();
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_EQ(tray.Menu()->defaultAction(), actions[1]);
    EXPECT_TRUE(actions[1]->font().bold());
    EXPECT_FALSE(actions[0]->font().bold());
}

// Switching the alarm off afterwards moves the default back to "Show" and greys "Turn off" again.
TEST_F(SystemTrayTest, WithAlarmTurnOffIsEnabledAndDefault) {
    tray.SetAlarmDefault(true);
    const QList<QAction*> actions = tray.Menu()->actions();
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_EQ(tray.Menu()->defaultAction(), actions[0]);
    EXPECT_TRUE(actions[0]->font().bold());
    tray.SetAlarmDefault(false);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_EQ(tray.Menu()->defaultAction(), actions[1]);
}

// A double click sends whichever command is the menu's default at that moment.
TEST_F(SystemTrayTest, DoubleClickSendsTheDefaultCommand) {
    const auto doubleClick = [&] { tray.OnActivated(QSystemTrayIcon::DoubleClick); };
    tray.SetAlarmDefault(true);
    EXPECT_EQ(Commands(doubleClick), std::vector<int>{kCmdAlarmTurnOff});
    tray.SetAlarmDefault(false);
    EXPECT_EQ(Commands(doubleClick), std::vector<int>{kCmdShowHide});
}

// Without single-click mode a plain Trigger sends nothing either.
TEST_F(SystemTrayTest, OtherClicksSendNothing) {
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context,
                        QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown})
        EXPECT_TRUE(Commands([&] { tray.OnActivated(reason); }).empty()) << reason;
}

// After SetSingleClickActivates(true), Trigger sends show/hide, while a context click still sends
// nothing.
TEST_F(SystemTrayTest, ASingleActivationCountsOnStatusNotifierPanels) {
    tray.SetSingleClickActivates(true);
    EXPECT_EQ(Commands([&] { tray.OnActivated(QSystemTrayIcon::Trigger); }),
              std::vector<int>{kCmdShowHide});
    EXPECT_TRUE(Commands([&] { tray.OnActivated(QSystemTrayIcon::Context); }).empty());
}

// Animate starts at frame 0 and each timer tick advances one; the sixth tick wraps to 0, which is
// the resource anim1 since those names start at 1.
TEST_F(SystemTrayTest, SixStepsWrapThroughTheFrames) {
    ASSERT_EQ(tray.AnimationFrameCount(), 6);
    tray.Animate(100, -1);
    EXPECT_TRUE(tray.IsAnimating());
    EXPECT_EQ(tray.AnimationIndex(), 0);
    for (int step = 1; step <= 6; ++step) {
        tray.OnAnimationTimer();
        const int index = step % 6;
        EXPECT_EQ(tray.AnimationIndex(), index);
        EXPECT_EQ(Pixels(tray.Icon()), Resource(QStringLiteral("anim%1").arg(index + 1)));
    }
    tray.StopAnimation();
}

// The icon present when Animate starts is saved and put back by StopAnimation.
TEST_F(SystemTrayTest, StopPutsTheSavedIconBack) {
    tray.SetDay(15, 0, true);
    const QImage day = Pixels(tray.Icon());
    tray.Animate(100, -1);
    tray.OnAnimationTimer();
    tray.OnAnimationTimer();
    EXPECT_NE(Pixels(tray.Icon()), day);
    tray.StopAnimation();
    EXPECT_FALSE(tray.IsAnimating());
    EXPECT_EQ(Pixels(tray.Icon()), day);
}

// A limit of 0 keeps running however far the clock moves, and the frame still advances.
TEST_F(SystemTrayTest, WithoutALimitItRunsUntilStopped) {
    tray.Animate(100, 0);
    clock.Set(clock.Now() + DateTimeSpan(0, 1, 0, 0));
    tray.OnAnimationTimer();
    EXPECT_TRUE(tray.IsAnimating());
    EXPECT_EQ(tray.AnimationIndex(), 1);
    tray.StopAnimation();
}

// With a 3-second limit the tick at 2 seconds animates and the tick at exactly 3 seconds stops and
// restores the day icon, so the limit ends it on reaching it, not only after passing it.
TEST_F(SystemTrayTest, LimitedAnimationStopsAfterItsSeconds) {
    tray.SetDay(4, 0, true);
    const QImage day = Pixels(tray.Icon());
    const DateTime start = clock.Now();
    tray.Animate(100, 3);
    clock.Set(start + DateTimeSpan(0, 0, 0, 2));
    tray.OnAnimationTimer();
    EXPECT_TRUE(tray.IsAnimating());
    EXPECT_EQ(tray.AnimationIndex(), 1);
    clock.Set(start + DateTimeSpan(0, 0, 0, 3));
    tray.OnAnimationTimer();
    EXPECT_FALSE(tray.IsAnimating());
    EXPECT_EQ(Pixels(tray.Icon()), day);
}

// A second Animate resets to frame 0 but keeps the icon saved by the first; saving the current
// frame instead would make StopAnimation restore a frame.
TEST_F(SystemTrayTest, AnimateAgainRestartsFromTheFirstFrameAndKeepsTheDayIcon) {
    tray.SetDay(4, 0, true);
    const QImage day = Pixels(tray.Icon());
    tray.Animate(100, -1);
    tray.OnAnimationTimer();
    tray.Animate(100, -1);
    EXPECT_EQ(tray.AnimationIndex(), 0);
    tray.StopAnimation();
    EXPECT_EQ(Pixels(tray.Icon()), day);
}

// Returns true only when the host comes back after being gone while the icon is to be shown: true
// with no change, then false, give false; true again gives true; a repeated true gives false.
TEST_F(SystemTrayTest, HostComingBackRecreatesAShownIcon) {
    tray.ShowIcon();
    EXPECT_FALSE(tray.OnHostAvailability(true));
    EXPECT_FALSE(tray.OnHostAvailability(false));
    EXPECT_TRUE(tray.OnHostAvailability(true));
    EXPECT_TRUE(tray.IsVisible());
    EXPECT_FALSE(tray.OnHostAvailability(true));
}

// The kind of tray icon is settled when the first one is made, so none is
// made before a tray is there; what it would show is kept for it.
TEST_F(SystemTrayTest, WithoutATrayTheIconWaitsForOne) {
    // Day, colour and tip set before any host exists are kept and applied when the icon is finally
    // made.
    EXPECT_FALSE(tray.OnHostAvailability(false));
    tray.ShowIcon();
    tray.SetDay(23, 0x008000, true);
    tray.SetTooltipText(QStringLiteral("15.05.2024"));
    EXPECT_FALSE(tray.HasIcon());
    EXPECT_FALSE(tray.IsVisible());
    EXPECT_FALSE(tray.IsHidden());
    const QImage day = Pixels(tray.Icon());

    EXPECT_TRUE(tray.OnHostAvailability(true));
    EXPECT_TRUE(tray.HasIcon());
    EXPECT_TRUE(tray.IsVisible());
    EXPECT_EQ(Pixels(tray.Icon()), day);
    EXPECT_EQ(tray.TooltipText(), QStringLiteral("15.05.2024"));

    // A tray that comes while the icon is to stay hidden makes none.
    CSystemTray hidden(clock);
    hidden.OnHostAvailability(false);
    EXPECT_FALSE(hidden.OnHostAvailability(true));
    EXPECT_FALSE(hidden.HasIcon());
}

// The hidden state survives the host going away and coming back.
TEST_F(SystemTrayTest, RecreateLeavesAHiddenIconHidden) {
    tray.ShowIcon();
    tray.HideIcon();
    tray.OnHostAvailability(false);
    tray.OnHostAvailability(true);
    EXPECT_TRUE(tray.IsHidden());
    EXPECT_FALSE(tray.IsVisible());
}

}  // namespace

namespace {

// At 200 % a 16-pixel tray icon is drawn from 32 pixels of its own, never
// enlarged from 16.
void ExpectSharpAtDoubleScale(const QIcon& icon, const char* what) {
    // For a 16-pixel request at ratio 2 the pixmap must hold 32 physical pixels and report ratio
    // 2.
    const QPixmap pixmap = icon.pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(pixmap.devicePixelRatio(), 2.0) << what;
    EXPECT_EQ(pixmap.size(), QSize(32, 32)) << what;
}

TEST_F(SystemTrayTest, EveryIconTheTrayShowsHasPixelsForDoubleScale) {
    ExpectSharpAtDoubleScale(tray.Icon(), "the program icon");
    tray.SetDay(23, 0x0000FF, true);
    ExpectSharpAtDoubleScale(tray.Icon(), "the drawn day");
    tray.SetDay(23, 0, false);
    ExpectSharpAtDoubleScale(tray.Icon(), "the calendar-off icon");
    // A drawer that always fails forces the stored day pictures, which must also have double-scale
    // pixels.
    tray.SetDayDrawer(CSystemTray::DrawnHere([](int, uint32_t, int) { return QImage(); }));
    for (int day : {1, 9, 31}) {
        tray.SetDay(day, 0, true);
        ExpectSharpAtDoubleScale(tray.Icon(), "a stored day");
    }
    for (int frame = 0; frame < tray.AnimationFrameCount(); ++frame) {
        tray.StepAnimation();
        ExpectSharpAtDoubleScale(tray.Icon(), "a bell frame");
    }
    // The double-size stored day is the same picture, each pixel doubled.
    tray.SetDay(31, 0, true);
    const QImage big =
        tray.Icon().pixmap(QSize(16, 16), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage small = Resource(QStringLiteral("day31")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(small.size(), QSize(16, 16));
    EXPECT_EQ(big.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation), small);
}

// tooltipChanged fires only when the tip changes, so the repeated text adds nothing, and it
// carries the tip after cutting.
TEST_F(SystemTrayTest, ANewTipIsToldOnceForTheWindowsDescription) {
    std::vector<QString> told;
    QObject::connect(&tray, &CSystemTray::tooltipChanged,
                     [&told](const QString& tip) { told.push_back(tip); });
    tray.SetTooltipText(QStringLiteral("5/15/2024 - Dentist"));
    tray.SetTooltipText(QStringLiteral("5/15/2024 - Dentist"));
    tray.SetTooltipText(QString(300, u'a'));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], QStringLiteral("5/15/2024 - Dentist"));
    EXPECT_EQ(told[1].size(), 127) << "the description is the tip as cut";
}

}  // namespace

namespace {

// Alarms nobody answered: a red badge on every size of the icon and a first
// line in the tip, both gone once nothing waits.
TEST_F(SystemTrayTest, WhatWaitsForAnAnswerShowsAsABadgeAndInTheTip) {
    // Calendar off gives a fixed base icon, so the badge comparison does not depend on drawing.
    tray.SetDay(15, 0x000000, false);
    std::vector<QString> tips;
    QObject::connect(&tray, &CSystemTray::tooltipChanged,
                     [&tips](const QString& tip) { tips.push_back(tip); });
    tray.SetTooltipText(QStringLiteral("Wednesday"));
    // ShownIcon is what the tray displays; the badge goes there while Icon() keeps the plain
    // picture.
    const QImage plain = Pixels(tray.ShownIcon());

    tray.SetWaiting(2, QStringLiteral("Not answered: 2"));
    EXPECT_EQ(tray.Waiting(), 2);
    const QImage badged = Pixels(tray.ShownIcon());
    // A pixel near the top-right corner must be mostly red once the badge is on.
    const QColor corner = badged.pixelColor(badged.width() - 4, 3);
    EXPECT_GT(corner.red(), 150);
    EXPECT_LT(corner.green(), 100);
    EXPECT_EQ(Pixels(tray.Icon()), plain) << "the icon itself stays as it was";
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), "Not answered: 2\nWednesday");

    // A count of 0 removes both the badge and the waiting line from the tip.
    tray.SetWaiting(0, QStringLiteral("Not answered: 0"));
    EXPECT_EQ(Pixels(tray.ShownIcon()), plain);
    EXPECT_EQ(tips.back(), "Wednesday");
}

}  // namespace
