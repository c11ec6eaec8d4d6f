/*
 * Drives the frameless stopwatch dialog with a hand-moved monotonic clock, shared by the fixture
 * and each dialog through a shared pointer, so every displayed time is an exact difference of
 * readings. After advances the clock and then calls OnTick as the dialog's timer would; Mouse and
 * Click send synthetic mouse events straight to the dialog. The tests cover millisecond display,
 * counting past a 32-bit wrap, freezing, resetting, closing, dragging, and the window's look and
 * spoken texts.
 */
#include "app/tools/stopwatchdlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <memory>

#include "app/tools/stopwatchface.h"
#include "namedcontrol.h"
#include "screenreadertext.h"
#include "strings/stringtable.h"

namespace {

// A monotonic clock the test moves.
class ManualStopwatchClock final : public StopwatchClock {
public:
    explicit ManualStopwatchClock(int64_t ms) : m_ms(ms) {}
    int64_t Milliseconds() const override { return m_ms; }
    void Advance(int64_t ms) { m_ms += ms; }

private:
    int64_t m_ms;
};

constexpr int64_t kHour = 3600 * 1000;
// 2^32 ms, the first reading a 32-bit unsigned millisecond count cannot hold.
constexpr int64_t kWrap = int64_t{1} << 32;

class StopWatchDlgTest : public ::testing::Test {
protected:
    // No TearDown restores the language, so tests that switch it set English back themselves.
    void SetUp() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }

    // The clock starts at a nonzero reading, 7,000,000 ms by default, so a display of zero at
    // opening shows the dialog counts from its own start rather than from the clock's origin.
    std::unique_ptr<CStopWatchDlg> Open(int64_t at = 7'000'000) {
        // Each call makes a new clock; a dialog opened earlier keeps its own shared reference to
        // the old one.
        m_clock = std::make_shared<ManualStopwatchClock>(at);
        auto dialog = std::make_unique<CStopWatchDlg>(nullptr, m_clock);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }

    // Advances the clock and lets the display take the time, as its timer does.
    void After(CStopWatchDlg& dialog, int64_t ms) {
        m_clock->Advance(ms);
        dialog.OnTick();
    }

    static void Mouse(CStopWatchDlg& dialog, QEvent::Type type, Qt::MouseButton button,
                      QPoint local, QPoint global) {
        // A release leaves no button held; a press or double click holds the given button; a move
        // reports no causing button but keeps it in the held set, as during a drag.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(local), QPointF(global),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        // Sent synchronously to the dialog itself, so its handler has run by the time this
        // returns.
        QCoreApplication::sendEvent(&dialog, &event);
    }

    static void Click(CStopWatchDlg& dialog, QEvent::Type type, Qt::MouseButton button) {
        const QPoint local(40, 65);
        Mouse(dialog, type, button, local, dialog.mapToGlobal(local));
    }

    std::shared_ptr<ManualStopwatchClock> m_clock;
};

TEST_F(StopWatchDlgTest, CountsFromItsOpeningToTheMillisecond) {
    auto dialog = Open();
    EXPECT_TRUE(dialog->IsCounting());
    EXPECT_EQ(dialog->DisplayText(), "00:00:00.000");
    After(*dialog, kHour + 2 * 60 * 1000 + 3456);
    EXPECT_EQ(dialog->DisplayText(), "01:02:03.456");
    EXPECT_EQ(Control<QLabel>(dialog.get(), "display")->text(), "01:02:03.456");
}

// Its own timer brings the display up to the clock without being asked.
TEST_F(StopWatchDlgTest, TheTimerRefreshesTheDisplay) {
    auto dialog = Open();
    m_clock->Advance(1234);
    // Nothing calls OnTick here: qWaitFor spins the event loop for up to five seconds until the
    // dialog's own timer has read the clock.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->DisplayText() == "00:00:01.234"; }, 5000))
        << dialog->DisplayText().toStdString();
}

// Opened just before a 32-bit millisecond count would wrap, and kept open
// past it: the time goes on from where it was.
TEST_F(StopWatchDlgTest, CountsOnWhereA32BitTickWouldWrap) {
    // Start at 2^32 − 1500. After 1000 ms the reading is still below 2^32; after 2456 more it is
    // 2^32 + 1956, and the elapsed 3456 ms continues without a jump.
    auto dialog = Open(kWrap - 1500);
    After(*dialog, 1000);
    EXPECT_EQ(dialog->DisplayText(), "00:00:01.000");
    After(*dialog, 2456);
    EXPECT_EQ(dialog->DisplayText(), "00:00:03.456");
}

// Every way of freezing: the display keeps its text while the count goes on,
// and releasing shows the running time at once.
TEST_F(StopWatchDlgTest, FreezesAndReleasesByDoubleClickAndKeys) {
    struct Way {
        const char* name;
        std::function<void(CStopWatchDlg&)> toggle;
    };
    const Way ways[] = {
        {"double click",
         [](CStopWatchDlg& d) { Click(d, QEvent::MouseButtonDblClick, Qt::LeftButton); }},
        {"Ctrl+F3", [](CStopWatchDlg& d) { QTest::keyClick(&d, Qt::Key_F3, Qt::ControlModifier); }},
        {"Ctrl+F4", [](CStopWatchDlg& d) { QTest::keyClick(&d, Qt::Key_F4, Qt::ControlModifier); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto dialog = Open();
        // The last refresh shows 4.900 s; the clock then moves 100 ms more without a tick, so a
        // frozen 5.000 s proves the split is read at the toggle.
        After(*dialog, 4900);
        // The split is the time of the freeze, not of the last refresh.
        m_clock->Advance(100);
        way.toggle(*dialog);
        EXPECT_TRUE(dialog->State().IsFrozen());
        EXPECT_EQ(dialog->DisplayText(), "00:00:05.000");
        After(*dialog, 3000);
        EXPECT_EQ(dialog->DisplayText(), "00:00:05.000");
        m_clock->Advance(20);
        way.toggle(*dialog);
        EXPECT_FALSE(dialog->State().IsFrozen());
        // 4900 + 100 + 3000 + 20 = 8020 ms, shown at once on release without waiting for a tick.
        EXPECT_EQ(dialog->DisplayText(), "00:00:08.020");
    }
}

TEST_F(StopWatchDlgTest, ResetWhileFrozenStartsAgainFromZeroAndReleases) {
    struct Way {
        const char* name;
        std::function<void(CStopWatchDlg&)> reset;
    };
    const Way ways[] = {
        {"right click",
         [](CStopWatchDlg& d) { Click(d, QEvent::MouseButtonPress, Qt::RightButton); }},
        {"Ctrl+F2", [](CStopWatchDlg& d) { QTest::keyClick(&d, Qt::Key_F2, Qt::ControlModifier); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto dialog = Open();
        After(*dialog, 5000);
        // Frozen through the slot directly, so only the reset method varies between cases.
        dialog->OnToggleFreeze();
        After(*dialog, 3000);
        // Resetting while frozen both zeroes the count and releases the freeze, so the next tick
        // shows 250 ms.
        way.reset(*dialog);
        EXPECT_FALSE(dialog->State().IsFrozen());
        EXPECT_EQ(dialog->DisplayText(), "00:00:00.000");
        After(*dialog, 250);
        EXPECT_EQ(dialog->DisplayText(), "00:00:00.250");
    }
}

TEST_F(StopWatchDlgTest, ReopeningStartsFromZero) {
    auto first = Open();
    After(*first, 65'000);
    first->OnToggleFreeze();
    // Closing stops the count. The second dialog below shares the same clock, moved 10 s on, yet
    // starts at zero and unfrozen, so nothing carries over from the closed dialog.
    first->reject();
    EXPECT_FALSE(first->IsCounting());

    m_clock->Advance(10'000);
    CStopWatchDlg second(nullptr, m_clock);
    EXPECT_EQ(second.DisplayText(), "00:00:00.000");
    EXPECT_FALSE(second.State().IsFrozen());
    m_clock->Advance(1500);
    second.OnTick();
    EXPECT_EQ(second.DisplayText(), "00:00:01.500");
}

TEST_F(StopWatchDlgTest, ClosesByTheTriangleAndEscapeOnly) {
    struct Way {
        const char* name;
        std::function<void(CStopWatchDlg&)> close;
        bool closes;
    };
    auto button = [](CStopWatchDlg& d) { return Control<QAbstractButton>(&d, "closeButton"); };
    const Way ways[] = {
        // Inside the triangle: above the diagonal of the corner square.
        {"triangle",
         [&](CStopWatchDlg& d) {
             QTest::mouseClick(button(d), Qt::LeftButton, {}, {20, 5});
         },
         true},
        {"Escape", [](CStopWatchDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, true},
        // The corner square below the diagonal belongs to the window.
        {"below the diagonal",
         [&](CStopWatchDlg& d) {
             QTest::mouseClick(button(d), Qt::LeftButton, {}, {4, 20});
         },
         false},
        {"a click on the window",
         [](CStopWatchDlg& d) {
             Click(d, QEvent::MouseButtonPress, Qt::LeftButton);
             Click(d, QEvent::MouseButtonRelease, Qt::LeftButton);
         },
         false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto dialog = Open();
        way.close(*dialog);
        // A close both hides the dialog and stops the count; the other ways must leave both
        // unchanged.
        EXPECT_EQ(dialog->isVisible(), !way.closes);
        EXPECT_EQ(dialog->IsCounting(), !way.closes);
    }
}

TEST_F(StopWatchDlgTest, DraggedByAnyPoint) {
    auto dialog = Open();
    // Placed at a known spot. Each of the two drags below moves it by (30, 40), so it ends (60,
    // 80) from there.
    dialog->move(300, 200);
    const QPoint start = dialog->pos();
    // On the digits as well as on the case.
    for (const QPoint grab : {QPoint(40, 65), stopwatchface::kDisplay.center()}) {
        const QPoint from = dialog->mapToGlobal(grab);
        const QPoint before = dialog->pos();
        Mouse(*dialog, QEvent::MouseButtonPress, Qt::LeftButton, grab, from);
        Mouse(*dialog, QEvent::MouseMove, Qt::LeftButton, grab, from + QPoint(30, 40));
        // The release comes at the moved point with no further offset, so the window ends exactly
        // 30 right and 40 down of where it was.
        Mouse(*dialog, QEvent::MouseButtonRelease, Qt::LeftButton, grab, from + QPoint(30, 40));
        EXPECT_EQ(dialog->pos(), before + QPoint(30, 40));
    }
    EXPECT_EQ(dialog->pos(), start + QPoint(60, 80));
    // Once the button is up, moving the mouse leaves the window where it is.
    Mouse(*dialog, QEvent::MouseMove, Qt::NoButton, {10, 10}, dialog->mapToGlobal(QPoint(90, 90)));
    EXPECT_EQ(dialog->pos(), start + QPoint(60, 80));
}

TEST_F(StopWatchDlgTest, LooksAndNames) {
    auto dialog = Open();
    EXPECT_EQ(dialog->size(), QSize(150, 80));
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    const QImage shot = dialog->grab().toImage();
    // Behind the digits lies the colour 0xAEAA96 of the display: red 0x96.
    const QPoint corner = stopwatchface::kDisplay.topLeft() + QPoint(1, 1);
    // A QColor built from a pixel value drops its alpha, so only the red, green and blue channels
    // are compared.
    EXPECT_EQ(QColor(shot.pixel(corner)), QColor(0x96, 0xAA, 0xAE));
    // The corner triangle is drawn over the case.
    EXPECT_NE(shot.pixel(145, 4), shot.pixel(125, 25));

    EXPECT_EQ(Control<QLabel>(dialog.get(), "display")->accessibleDescription(), "Elapsed time");
    EXPECT_EQ(Control<QAbstractButton>(dialog.get(), "closeButton")->accessibleName(), "Close");
    EXPECT_EQ(dialog->windowTitle(), "Stopwatch");

    // The Ukrainian texts come from a second dialog built after the switch; English is restored at
    // the end because the fixture does not.
    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    CStopWatchDlg ukrainian(nullptr, m_clock);
    EXPECT_EQ(ukrainian.windowTitle(), "Секундомір");
    EXPECT_EQ(Control<QAbstractButton>(&ukrainian, "closeButton")->accessibleName(), "Закрити");
    StringTable::Instance().SetLanguage(StringTable::kEnglish);
}

// A screen reader hears the reading itself, described by its caption.
TEST_F(StopWatchDlgTest, AScreenReaderReadsTheElapsedTime) {
    auto dialog = Open();
    auto* display = Control<QLabel>(dialog.get(), "display");
    After(*dialog, 2 * 60 * 1000 + 3456);
    EXPECT_EQ(ScreenReaderText(display), "00:02:03.456");
    EXPECT_EQ(ScreenReaderText(display, QAccessible::Description), "Elapsed time");

    After(*dialog, 100);
    // After 100 ms more the reader hears the new reading, not the earlier one.
    EXPECT_EQ(ScreenReaderText(display), "00:02:03.556");

    StringTable::Instance().SetLanguage(StringTable::kRussian);
    CStopWatchDlg russian(nullptr, m_clock);
    auto* shown = Control<QLabel>(&russian, "display");
    // A new dialog reads zero, while its description follows the language chosen before it was
    // built.
    EXPECT_EQ(ScreenReaderText(shown), "00:00:00.000");
    EXPECT_EQ(ScreenReaderText(shown, QAccessible::Description), "Прошедшее время");
    StringTable::Instance().SetLanguage(StringTable::kEnglish);
}

}  // namespace
