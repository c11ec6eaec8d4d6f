/*
 * Tests a view that, on its initial update, creates an analog clock and a month calendar as its
 * child windows. It colours both from a skin profile and turns the calendar's notes menu command
 * into a signal carrying the day under the pointer. It also refills the calendar's notes and texts
 * on request. The fixture fixes the clock at 10:00 on 15 May 2024, so "today" is that date in
 * every test. The string table is set to English before and after each test, so a language switch
 * cannot leak into the next one. Helpers find a calendar cell by its day number and drive the
 * context menu with a real event followed by a triggered action.
 */
#include "view/alarmview.h"

#include <gtest/gtest.h>

#include <QDir>

#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QToolButton>

#include "clock/roundclockstatic.h"
#include "clock/textpainter.h"
#include "model/manualclock.h"
#include "strings/stringtable.h"
#include "view/calwnd.h"
#include "view/systemcolors.h"
#include "viewtestsupport.h"

namespace {

// Dates are compared as year-month-day strings so failures print readably; an invalid date becomes
// "none" instead of being formatted.
std::string Iso(const DateTime& date) {
    return date.IsValid() ? date.Format("%Y-%m-%d") : std::string("none");
}

class AlarmViewTest : public ::testing::Test {
protected:
    void SetUp() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }
    void TearDown() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }

    // Cells are matched by day number, not by index, so a test does not depend on which weekday
    // opens the grid.
    const CCalBtn& CellOf(const CCalWnd& cal, const DateTime& date) {
        for (const CCalBtn& cell : cal.Cells()) {
            if (cell.m_dtDate.GetDayNumber() == date.GetDayNumber()) {
                return cell;
            }
        }
        // A non-fatal failure is recorded and the first cell is returned, so the caller still gets
        // a valid reference; the test is already marked failed.
        ADD_FAILURE() << "no cell for " << Iso(date);
        return cal.Cells().front();
    }
    // Opens the calendar's menu at `at` and chooses the item of command `id`.
    void ChooseFromMenu(CCalWnd& cal, const QPoint& at, int id) {
        // sendEvent delivers synchronously, so the calendar has taken the pointer position before
        // the action is looked up below.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, cal.mapToGlobal(at));
        QApplication::sendEvent(&cal, &event);
        // Command ids count up from kFirstMenuCommand, so subtracting it gives the action's index:
        // the first item, the notes command, is index 0. Triggering the action directly runs no
        // menu loop, and hide leaves the menu closed for the next call.
        cal.Menu()->actions().at(id - CCalWnd::kFirstMenuCommand)->trigger();
        cal.Menu()->hide();
    }

    // m_clock is declared before m_doc, so it is built first and already exists when the document
    // is constructed from it.
    ManualClock m_clock{DateTime(2024, 5, 15, 10, 0, 0)};
    CAlarmDoc m_doc{m_clock};
};

TEST_F(AlarmViewTest, InitialUpdateMakesClockAndCalendar) {
    // Before the initial update, neither window exists.
    CAlarmView view(m_doc, m_clock);
    EXPECT_EQ(view.Calendar(), nullptr);
    EXPECT_EQ(view.AnalogClock(), nullptr);
    // Fonts are pinned to small so the expected calendar position of 172,5 does not depend on the
    // screen.
    view.SetLargeFonts(false);
    view.OnInitialUpdate();

    CRoundClockStatic* clock = view.AnalogClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->IsCreated());
    EXPECT_EQ(clock->objectName(), QStringLiteral("clock"));
    EXPECT_EQ(clock->parentWidget(), &view);
    EXPECT_GE(clock->width(), 164);
    EXPECT_EQ(clock->Look().m_clrHands, 0xA0A0A0u);
    EXPECT_EQ(clock->Look().m_clrBack, view.DarkColor());

    CCalWnd* cal = view.Calendar();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->objectName(), QStringLiteral("ZuduZud"));
    EXPECT_EQ(cal->pos(), QPoint(172, 5));
    EXPECT_EQ(Iso(cal->SelectedDate()), "2024-05-15");
    EXPECT_FALSE(cal->PreviousButton()->isHidden());
    ASSERT_EQ(cal->Menu()->actions().size(), 1);
    EXPECT_EQ(cal->Menu()->actions()[0]->text(), QStringLiteral("Notes"));
    EXPECT_EQ(cal->BackColor(), view.LightColor());
    EXPECT_EQ(cal->CellBackColor(), view.DarkColor());
    // The clock and calendar must not overlap, and both must fit inside the rectangle of the
    // view's size hint measured from its origin.
    EXPECT_FALSE(clock->geometry().intersects(cal->geometry()));
    EXPECT_TRUE(QRect(QPoint(0, 0), view.sizeHint()).contains(cal->geometry()));
    EXPECT_TRUE(QRect(QPoint(0, 0), view.sizeHint()).contains(clock->geometry()));

    // A second initial update keeps the windows and goes back to today.
    cal->SetDate(DateTime(2020, 1, 1));
    // Calling it again reuses both windows, does not add a second notes item and resets the
    // selected date to today.
    view.OnInitialUpdate();
    EXPECT_EQ(view.Calendar(), cal);
    EXPECT_EQ(view.AnalogClock(), clock);
    EXPECT_EQ(cal->Menu()->actions().size(), 1);
    EXPECT_EQ(Iso(cal->SelectedDate()), "2024-05-15");
}

TEST_F(AlarmViewTest, LargeFontsMoveTheCalendar) {
    {
        CAlarmView view(m_doc, m_clock);
        EXPECT_FALSE(view.LargeFonts()) << "the offscreen screen has 96 dots per inch";
    }
    // Each case gives the large-fonts flag, the calendar's left edge and its header height: small
    // fonts put the calendar at x 172 with a 46-pixel header, large fonts at x 240 with a 50-pixel
    // header. The top stays at 5 either way. SCOPED_TRACE labels a failure with the left edge of
    // its case.
    for (const auto& [large, left, header] : {std::tuple{false, 172, 46}, {true, 240, 50}}) {
        SCOPED_TRACE(left);
        CAlarmView view(m_doc, m_clock);
        view.SetLargeFonts(large);
        view.OnInitialUpdate();
        EXPECT_EQ(view.Calendar()->x(), left);
        EXPECT_EQ(view.Calendar()->y(), 5);
        EXPECT_EQ(view.Calendar()->Metrics().headerHeight, header);
    }
}

TEST_F(AlarmViewTest, SkinColoursTheViewClockAndCalendar) {
    CAlarmView view(m_doc, m_clock);
    view.OnInitialUpdate();
    // With no skin loaded, the dark, light and back colours all equal the system's button face
    // colour.
    const std::uint32_t buttonFace = SystemColors::Current().buttonFace;
    EXPECT_EQ(view.DarkColor(), buttonFace);
    EXPECT_EQ(view.LightColor(), buttonFace);
    EXPECT_EQ(view.BackColor(), buttonFace);

    CProfile store;
    LoadSkin(store, "calendar_skin.xml");
    view.ApplySkin(store);
    // The back colour follows the skin's light colour, and the window palette is set to match it.
    EXPECT_EQ(view.DarkColor(), 0x403020u);
    EXPECT_EQ(view.LightColor(), 0xE0D0C0u);
    EXPECT_EQ(view.BackColor(), 0xE0D0C0u);
    EXPECT_EQ(view.palette().color(QPalette::Window), ColorFromRef(0xE0D0C0));
    const CAnalogClockPainter& look = view.AnalogClock()->Look();
    EXPECT_EQ(look.m_clrHands, 0x332211u);
    EXPECT_EQ(look.m_clrMinuteHand, 0x665544u);
    EXPECT_EQ(look.m_clrSecondHand, 0x332211u) << "defaults to the hands colour";
    EXPECT_EQ(look.m_nHandType, 2);
    EXPECT_EQ(look.m_nHourSize, 60);
    EXPECT_FALSE(view.AnalogClock()->Face().isNull()) << "no face named: the built-in one stays";
    EXPECT_EQ(view.Calendar()->Scheme().clBackground, 0x030201u);
    EXPECT_EQ(view.Calendar()->Scheme().clDaysColor, 0xF3F2F1u);
    // Positions never change with a skin.
    EXPECT_EQ(view.Calendar()->pos(), QPoint(172, 5));

    // A bare skin brings every checked value back to its default: the view colours return to the
    // button face, and the minute hand returns to the value the hands had before any skin.
    CProfile bare;
    LoadSkin(bare, "bare_skin.xml");
    view.ApplySkin(bare);
    EXPECT_EQ(view.DarkColor(), buttonFace);
    EXPECT_EQ(view.LightColor(), buttonFace);
    EXPECT_EQ(view.BackColor(), buttonFace);
    EXPECT_EQ(view.AnalogClock()->Look().m_clrMinuteHand, 0xA0A0A0u);
    EXPECT_EQ(view.Calendar()->Scheme().clDimmed, 0x808080u);
}

TEST_F(AlarmViewTest, ASkinWithoutAFaceBringsTheBuiltInFaceBack) {
    CAlarmView view(m_doc, m_clock);
    view.OnInitialUpdate();
    const QImage builtIn = view.AnalogClock()->Face();
    ASSERT_FALSE(builtIn.isNull());

    // Skin faces are named relative to the program's home folder.
    const QString oldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(ZRV_RES_DIR));
    CProfile graphite;
    // The profile is neither saved on destruction nor given missing entries on read, so loading it
    // cannot write to the resource file.
    graphite.m_bSaveOnDestroy = false;
    graphite.m_bAddMissingOnRead = false;
    ASSERT_TRUE(graphite.Load(ZRV_RES_DIR "/Skins/Graphite.xml")) << graphite.LastError();
    view.ApplySkin(graphite);
    // The old current folder is restored before the assertion that follows, so a failure there
    // cannot leave it changed for later tests.
    QDir::setCurrent(oldCurrent);
    ASSERT_NE(view.AnalogClock()->Face(), builtIn) << "the skin's own face is shown";

    CProfile bare;
    LoadSkin(bare, "bare_skin.xml");
    view.ApplySkin(bare);
    EXPECT_EQ(view.AnalogClock()->Face(), builtIn);
}

TEST_F(AlarmViewTest, NotesCommandAsksForTheDayUnderThePointer) {
    CAlarmView view(m_doc, m_clock);
    view.OnInitialUpdate();
    CCalWnd* cal = view.Calendar();
    // A second item is added, so the test can check that only the notes command emits the signal.
    const int other = cal->AddMenuItem(QStringLiteral("Other"));
    std::vector<std::string> requested;
    QObject::connect(&view, &CAlarmView::notesRequested,
                     [&](DateTime date) { requested.push_back(Iso(date)); });

    // 2 June is a day of another month shown at the end of the May page, and it is still reported.
    // The point two pixels inside the bottom-right corner is expected to hit no day, and the
    // "Other" command emits nothing, so only two of the four choices produce a request.
    ChooseFromMenu(*cal, CellOf(*cal, DateTime(2024, 6, 2)).m_rc.center(),
                   CCalWnd::kFirstMenuCommand);
    ChooseFromMenu(*cal, QPoint(cal->width() - 2, cal->height() - 2), CCalWnd::kFirstMenuCommand);
    ChooseFromMenu(*cal, CellOf(*cal, DateTime(2024, 5, 3)).m_rc.center(), other);
    ChooseFromMenu(*cal, CellOf(*cal, DateTime(2024, 5, 3)).m_rc.center(),
                   CCalWnd::kFirstMenuCommand);

    const std::vector<std::string> expected{"2024-06-02", "2024-05-03"};
    EXPECT_EQ(requested, expected);
    EXPECT_EQ(Iso(cal->SelectedDate()), "2024-05-15") << "the menu selects nothing";
}

TEST_F(AlarmViewTest, RefillShowsChangedNotesInTheShownMonth) {
    CAlarmView view(m_doc, m_clock);
    // Before the initial update there is no calendar, so a refill must simply return.
    view.RefillCalendar();  // no calendar yet: nothing to do
    view.OnInitialUpdate();
    CCalWnd* cal = view.Calendar();
    cal->SetDate(DateTime(2024, 3, 10));

    // Notes added to the document do not appear until the calendar is refilled.
    m_doc.AddDay(MakeNote("Spring", CDayInfo::Once, DateTime(2024, 3, 12), CDayInfo::Anniversary));
    EXPECT_EQ(CellOf(*cal, DateTime(2024, 3, 12)).m_strNote, QString()) << "not yet refilled";
    view.RefillCalendar();
    // The refill keeps the shown month (March) and the selected day (10 March).
    EXPECT_EQ(Iso(cal->ShownMonth()), "2024-03-01");
    EXPECT_EQ(Iso(cal->SelectedCell()->m_dtDate), "2024-03-10");
    EXPECT_EQ(CellOf(*cal, DateTime(2024, 3, 12)).m_strNote, QStringLiteral("Spring"));
    EXPECT_TRUE(CellOf(*cal, DateTime(2024, 3, 12)).m_bAnniversary);

    // Browsing a month without the selected day: the refill stays there too.
    cal->PreviousButton()->click();
    ASSERT_EQ(cal->SelectedCell(), nullptr);
    m_doc.AddDay(MakeNote("Leap", CDayInfo::Once, DateTime(2024, 2, 29), CDayInfo::Note));
    view.RefillCalendar();
    EXPECT_EQ(Iso(cal->ShownMonth()), "2024-02-01");
    EXPECT_EQ(CellOf(*cal, DateTime(2024, 2, 29)).m_strNote, QStringLiteral("Leap"));
}

TEST_F(AlarmViewTest, ReloadTextsFollowsTheLanguage) {
    CAlarmView view(m_doc, m_clock);
    // Before the initial update there is no calendar, so reloading texts must simply return.
    view.ReloadTexts();  // no calendar yet: nothing to do
    view.OnInitialUpdate();
    ASSERT_TRUE(StringTable::Instance().SetLanguage(StringTable::kRussian));
    view.ReloadTexts();
    CCalWnd* cal = view.Calendar();
    EXPECT_EQ(cal->MonthList()->currentText(), QStringLiteral("Май"));
    EXPECT_EQ(cal->Menu()->actions()[0]->text(), QStringLiteral("Заметки"));
    EXPECT_EQ(cal->HeaderNames().front(), QStringLiteral("Пн"));
    // The first cell moving to Monday 29 April shows that Russian weeks start on Monday. In
    // English, the same page opens on Sunday 28 April.
    EXPECT_EQ(Iso(cal->Cells()[0].m_dtDate), "2024-04-29");
}

}  // namespace
