// What the on-screen windows do while nothing changes: no timer of their
// own running without a reason, no repaint without a new text, no raise
// without a new show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QWidget>

#include "clock/clockstatic.h"
#include "clock/clocktext.h"
#include "clock/roundclockstatic.h"
#include "clock/stackingorder.h"
#include "clock/textstatic.h"
#include "model/manualclock.h"

namespace {

const QString kFace = QStringLiteral("DejaVu Sans");

// Counts the times a window is put over the others, and its paints.
class WindowEvents : public QObject {
public:
    explicit WindowEvents(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    int raises = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        raises += event->type() == QEvent::ZOrderChange;
        paints += event->type() == QEvent::UpdateRequest;
        return false;
    }
};

TEST(ClockWakeUps, TheAlarmTextTimesOnlyWhileItCounts) {
    CTextStatic text;
    text.SetFontFace(-30, 400, false, kFace);
    text.SetText(QStringLiteral("Tea"));
    ASSERT_TRUE(text.Create(nullptr, QStringLiteral("AlarmText"), QRect(0, 0, 600, 100)));
    text.Show(10);
    EXPECT_TRUE(text.IsTimerActive());
    text.OnTimer();
    EXPECT_TRUE(text.IsTimerActive());
    text.OnTimer();
    EXPECT_EQ(text.GetCountdown(), 0u);
    EXPECT_FALSE(text.isVisible());
    EXPECT_FALSE(text.IsTimerActive()) << "hidden with nothing to count";

    // A later alarm starts it again; hidden by command, it stops.
    text.Show(0);
    EXPECT_TRUE(text.IsTimerActive());
    text.Hide();
    EXPECT_FALSE(text.IsTimerActive());
}

TEST(ClockWakeUps, TheClockHasNoTimerOfItsOwn) {
    const ManualClock time(DateTime(2024, 5, 15, 9, 5, 30));
    CClockStatic clock(time);
    clock.SetFontFace(-30, 400, false, kFace);
    ASSERT_TRUE(clock.Create(nullptr, QStringLiteral("AlarmClock"), QRect(0, 0, 400, 30)));
    clock.Show(0xFFFFFFFFu);
    EXPECT_TRUE(clock.isVisible());
    EXPECT_FALSE(clock.IsTimerActive());
    clock.Hide();
    clock.Show(0xFFFFFFFFu);
    EXPECT_FALSE(clock.IsTimerActive());
}

TEST(ClockWakeUps, TheClockRepaintsAndRaisesOnlyForAReason) {
    ManualClock time(DateTime(2024, 5, 15, 9, 5, 30));
    CClockStatic clock(time);
    clock.SetFontFace(-30, 400, false, kFace);
    clock.SetFormat(QStringLiteral("%H:%M"));
    ASSERT_TRUE(clock.Create(nullptr, QStringLiteral("AlarmClock"), QRect(0, 0, 400, 30)));
    clock.Show(0xFFFFFFFFu);
    clock.OnClockTimer();
    QCoreApplication::processEvents();
    auto* events = new WindowEvents(&clock);

    // The seconds go by under a clock of minutes: nothing to do.
    for (int second = 31; second < 60; ++second) {
        time.Set(DateTime(2024, 5, 15, 9, 5, second));
        clock.OnClockTimer();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(events->paints, 0);
    EXPECT_EQ(events->raises, 0);

    // A new minute is painted, and still not raised.
    time.Set(DateTime(2024, 5, 15, 9, 6, 0));
    clock.OnClockTimer();
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.Text(), QStringLiteral("09:06"));
    EXPECT_GE(events->paints, 1);
    EXPECT_EQ(events->raises, 0);

    // Shown again by command, it comes over the other windows.
    clock.Show(0xFFFFFFFFu);
    EXPECT_EQ(events->raises, 1);
    clock.Refresh();
    EXPECT_EQ(events->raises, 1);
    // Hidden and shown again by a refresh (the visibility changed).
    clock.hide();
    clock.Refresh();
    EXPECT_TRUE(clock.isVisible());
    EXPECT_GE(events->raises, 2);
    const int raised = events->raises;
    clock.Refresh();
    EXPECT_EQ(events->raises, raised);
}

// Threads of this process that Qt's pools started.
int PooledThreads() {
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task) + QStringLiteral("/comm"));
        count += name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)");
    }
    return count;
}

// A large clock, its shape a clip of many rectangles over hundreds of rows,
// redraws its minute on this thread: no thread is started for the blending
// (each would wake, sleep and end again every minute).
TEST(ClockWakeUps, TheClockRedrawsItsMinuteWithoutThreads) {
    ASSERT_EQ(PooledThreads(), 0) << "each test runs in a process of its own";
    ManualClock time(DateTime(2024, 5, 15, 9, 5, 30));
    CClockStatic clock(time);
    clock.SetFontFace(-300, 700, false, kFace);
    clock.SetFormat(QStringLiteral("%H:%M"));
    ASSERT_TRUE(clock.Create(nullptr, QStringLiteral("AlarmClock"), QRect(0, 0, 1200, 400)));
    clock.Show(0xFFFFFFFFu);
    clock.OnClockTimer();
    clock.repaint();
    ASSERT_GT(clock.height(), 200);
    ASSERT_GT(clock.mask().rectCount(), 100);

    time.Set(DateTime(2024, 5, 15, 9, 6, 0));
    clock.OnClockTimer();
    clock.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.Text(), QStringLiteral("09:06"));
    EXPECT_EQ(PooledThreads(), 0);
}

TEST(ClockWakeUps, TheAnalogClockRestsInAHiddenWindow) {
    const ManualClock time(DateTime(2024, 5, 15, 9, 5, 30));
    QWidget frame;
    frame.resize(400, 300);
    CRoundClockStatic clock(time, &frame);
    ASSERT_TRUE(clock.Create(&frame, QStringLiteral("clock"), QRect(2, 3, 164, 164)));
    EXPECT_FALSE(clock.IsTimerActive()) << "the frame waits in the tray";
    frame.show();
    EXPECT_TRUE(clock.IsTimerActive());
    frame.hide();
    EXPECT_FALSE(clock.IsTimerActive());
}

// Whether another window has come over one of ours: the X server's stacking
// from the bottom up, the window asked about, and our on-screen windows.
TEST(ClockWakeUps, CoveredInTheStack) {
    const StackedWindow mine{10, true, false};
    const StackedWindow otherClock{11, true, false};
    const StackedWindow editor{20, true, false};
    const StackedWindow unmapped{21, false, false};
    const StackedWindow menu{22, true, true};
    const std::vector<std::uint32_t> ours = {10, 11};
    struct Case {
        const char* what;
        std::vector<StackedWindow> stack;
        std::uint32_t window;
        bool covered;
    };
    const Case cases[] = {
        {"on top", {editor, mine}, 10, false},
        {"under a window", {mine, editor}, 10, true},
        {"under a window among others", {unmapped, mine, menu, editor, unmapped}, 10, true},
        {"under our own other window", {editor, mine, otherClock}, 10, false},
        {"under a window that is not shown", {editor, mine, unmapped}, 10, false},
        {"under a menu", {editor, mine, menu}, 10, false},
        {"not in the stack", {editor, otherClock}, 10, false},
        {"no window asked about", {editor, mine}, 0, false},
        {"empty stack", {}, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCoveredInStack(c.stack, c.window, ours), c.covered) << c.what;
    }
}

}  // namespace
