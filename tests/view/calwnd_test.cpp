/*
 * Drives the month calendar widget with events sent straight to it and reads the results through
 * its accessors. Covered are layout against font size and language, selection by key, click and
 * the month strip, the date limits, the cell under the pointer, menu commands, note colours and
 * tooltips, skin and background colours, Enter handling and the arrow icons at double scale. The
 * fixture's manual clock fixes today at 15 May 2024, and its document starts empty, so each test
 * adds its notes before giving the document to a calendar.
 */
#include "view/calwnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QProxyStyle>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "clock/textpainter.h"
#include "model/manualclock.h"
#include "strings/stringtable.h"
#include "view/systemcolors.h"
#include "viewtestsupport.h"

namespace {

std::string Iso(const DateTime& date) {
    // "none" marks an invalid date, such as the answer when no cell is under the pointer.
    return date.IsValid() ? date.Format("%Y-%m-%d") : std::string("none");
}

class CalWndTest : public ::testing::Test {
protected:
    // The language is process-wide state in the string table. Resetting it on both sides keeps a
    // test that switches to Russian or Ukrainian from changing the names and week start the next
    // test sees.
    void SetUp() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }
    void TearDown() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }

    // Matches by day number, so the time of day in either date does not matter.
    const CCalBtn& CellOf(const CCalWnd& cal, const DateTime& date) {
        for (const CCalBtn& cell : cal.Cells()) {
            if (cell.m_dtDate.GetDayNumber() == date.GetDayNumber()) {
                return cell;
            }
        }
        // On a miss the test is marked failed but still returns a real cell, the first, so the
        // caller's reference stays valid.
        ADD_FAILURE() << "no cell for " << Iso(date);
        return cal.Cells().front();
    }
    void Click(CCalWnd& cal, const QPoint& at) {
        // Press and release go to the widget through sendEvent, so the click is fully handled
        // before this returns and no event loop is needed.
        QMouseEvent press(QEvent::MouseButtonPress, at, cal.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&cal, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, cal.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&cal, &release);
    }
    void Key(CCalWnd& cal, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&cal, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&cal, &release);
    }
    void ContextMenu(CCalWnd& cal, const QPoint& at) {
        // A mouse-caused context menu event at `at`, sent directly, so the calendar opens its menu
        // for that point.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, cal.mapToGlobal(at));
        QApplication::sendEvent(&cal, &event);
    }
    // Below the header, right of the cells: part of the calendar, no day.
    static QPoint Blank(const CCalWnd& cal) { return QPoint(cal.width() - 2, cal.height() - 2); }

    // Every test sees today as 15 May 2024, 10:00, whatever the real clock says.
    ManualClock m_clock{DateTime(2024, 5, 15, 10, 0, 0)};
    // The document shares the fixture's clock. Tests fill it before handing it to a calendar with
    // SetDocument.
    CAlarmDoc m_doc{m_clock};
};

TEST_F(CalWndTest, GeometryFollowsTheFontAndLargeFonts) {
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "large fonts" : "96 dpi");
        CCalWnd cal(m_clock, large);
        const int cx = cal.CellWidth();
        const int cy = cal.CellHeight();
        // The header height the test expects at 96 dpi and with large fonts.
        const int header = large ? 50 : 46;
        // At least the cells' width: a month box grown for a long name widens it.
        EXPECT_GE(cal.width(), 2 * 2 + 16 + 7 * cx);
        EXPECT_EQ(cal.height(), header + 6 * cy + 8);
        // Rows start one cell height above header + 16. With header 46, the first row's top is 62
        // - cy, and cell 8 (row 1, column 1) sits at (8 + cx, 62).
        EXPECT_EQ(cal.Cells()[0].m_rc, QRect(8, header - cy + 16, cx, cy));
        EXPECT_EQ(cal.Cells()[8].m_rc, QRect(8 + cx, header + 16, cx, cy));
        // Cell 41 is row 5, column 6. Its bottom right is x = 8 + 7cx - 1 and y = (header - cy +
        // 16) + 6cy - 1 = header + 5cy + 15.
        EXPECT_EQ(cal.Cells()[41].m_rc.bottomRight(), QPoint(8 + 7 * cx - 1, header + 5 * cy + 15));
        EXPECT_EQ(cal.PreviousButton()->x(), 2);
        // Only lower bounds are checked, because a month box grown for a long name pushes the year
        // field and the next button to the right.
        EXPECT_GE(cal.NextButton()->x(), large ? 204 : 164);
        EXPECT_GE(cal.MonthList()->width(), large ? 100 : 82);
        EXPECT_EQ(cal.YearField()->x(), cal.MonthList()->geometry().right() + 3);
        EXPECT_LT(cal.YearField()->geometry().right(), cal.NextButton()->x());
    }
}

// Every month's name shows whole in the closed month box, in every
// language, and the strip stays within the calendar: the year and the next
// button follow the box.
TEST_F(CalWndTest, EveryMonthNameFitsTheMonthBox) {
    for (const int language :
         {StringTable::kEnglish, StringTable::kRussian, StringTable::kUkrainian}) {
        for (bool large : {false, true}) {
            SCOPED_TRACE(language);
            SCOPED_TRACE(large ? "large fonts" : "96 dpi");
            StringTable::Instance().SetLanguage(language);
            CCalWnd cal(m_clock, large);
            QComboBox* box = cal.MonthList();
            // Each month name is put in the box in turn and measured against the edit field the
            // style gives a closed box, which is the room its text really gets.
            for (int month = 0; month < box->count(); ++month) {
                box->setCurrentIndex(month);
                QStyleOptionComboBox option;
                option.initFrom(box);
                // The month box is not editable, so the option must say so for the style to return
                // the field of a closed drop-down list.
                option.editable = false;
                option.currentText = box->currentText();
                const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                 QStyle::SC_ComboBoxEditField, box);
                EXPECT_LE(box->fontMetrics().horizontalAdvance(box->currentText()), field.width())
                    << box->currentText().toStdString() << " in " << field.width();
            }
            // After the box has grown, the year field and the next button must still follow it in
            // that order and end within the calendar's width.
            EXPECT_GT(cal.YearField()->x(), box->geometry().right());
            EXPECT_GT(cal.NextButton()->x(), cal.YearField()->geometry().right());
            EXPECT_LE(cal.NextButton()->geometry().right(), cal.width());
        }
    }
}

TEST_F(CalWndTest, StartsOnTodayWithTheShownMonthInTheStrip) {
    CCalWnd cal(m_clock, false);
    EXPECT_EQ(Iso(cal.SelectedDate()), "2024-05-15");
    EXPECT_EQ(Iso(cal.ShownMonth()), "2024-05-01");
    // Today is both selected and on the shown page, so its cell exists, is marked selected and
    // keeps the Today kind.
    ASSERT_NE(cal.SelectedCell(), nullptr);
    EXPECT_EQ(Iso(cal.SelectedCell()->m_dtDate), "2024-05-15");
    EXPECT_TRUE(cal.SelectedCell()->m_bSelected);
    EXPECT_EQ(cal.SelectedCell()->m_nKind, MonthGrid::Today);
    EXPECT_EQ(cal.MonthList()->currentText(), QStringLiteral("May"));
    EXPECT_EQ(cal.YearField()->value(), 2024);
    EXPECT_EQ(cal.YearField()->text(), QStringLiteral("2024"));
    EXPECT_EQ(cal.FreeDays(), 65);
    EXPECT_FALSE(cal.PreviousButton()->isHidden());
    EXPECT_FALSE(cal.NextButton()->isHidden());
}

TEST_F(CalWndTest, LanguageSetsNamesAndWeekStart) {
    struct Case {
        int language;
        QStringList header;
        QString may;
        const char* firstCellOfSeptember;  // 1 September 2024 is a Sunday
    } cases[] = {
        {StringTable::kEnglish, {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}, "May", "2024-08-25"},
        {StringTable::kRussian, {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"}, "Май", "2024-08-26"},
        {StringTable::kUkrainian,
         {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Нд"},
         "Травень",
         "2024-08-26"},
    };
    // One calendar serves every language, so ReloadTexts must redo the names, the menu and the
    // week start in place.
    CCalWnd cal(m_clock, false);
    // An item given by string id takes its text from the string table and changes with the
    // language. The item given as text stays as given.
    cal.AddMenuItem(129);
    cal.AddMenuItem(QStringLiteral("Fixed"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(StringTable::Instance().SetLanguage(c.language));
        cal.ReloadTexts();
        EXPECT_EQ(cal.HeaderNames(), c.header);
        EXPECT_EQ(cal.MonthList()->count(), 12);
        EXPECT_EQ(cal.MonthList()->currentText(), c.may) << "the shown month stays selected";
        EXPECT_EQ(cal.Menu()->actions()[0]->text(), StringTable::Instance().Get(129));
        EXPECT_EQ(cal.Menu()->actions()[1]->text(), QStringLiteral("Fixed"));
        // September 2024 begins on a Sunday. With a Sunday week start, the first row is the whole
        // week before, from 25 August. With a Monday start, that Sunday is the last column and the
        // row opens on 26 August.
        cal.ShowMonth(2024, 9);
        EXPECT_EQ(Iso(cal.Cells()[0].m_dtDate), c.firstCellOfSeptember);
        // Back to May, so the next case's month checks see May again.
        cal.ShowMonth(2024, 5);
    }
    EXPECT_NE(cal.Menu()->actions()[0]->text(), QStringLiteral("Notes"))
        << "the last language was Ukrainian";
}

TEST_F(CalWndTest, StripNavigationKeepsTheSelection) {
    CCalWnd cal(m_clock, false);
    cal.PreviousButton()->click();
    EXPECT_EQ(Iso(cal.ShownMonth()), "2024-04-01");
    cal.NextButton()->click();
    cal.NextButton()->click();
    EXPECT_EQ(Iso(cal.ShownMonth()), "2024-06-01");
    EXPECT_EQ(cal.MonthList()->currentIndex(), 5);
    // Emitting activated acts as choosing index 1, February, from the list. Only the month
    // changes; the year stays 2024.
    emit cal.MonthList()->activated(1);
    EXPECT_EQ(Iso(cal.ShownMonth()), "2024-02-01");
    // Spinning the year keeps the month: February 2024 becomes February 2025, and setValue takes
    // 2030 the same way.
    cal.YearField()->stepUp();
    EXPECT_EQ(Iso(cal.ShownMonth()), "2025-02-01");
    cal.YearField()->setValue(2030);
    EXPECT_EQ(Iso(cal.ShownMonth()), "2030-02-01");
    EXPECT_EQ(cal.MonthList()->currentIndex(), 1);
    // Turning pages never moves the selection. It stays on 15 May 2024, whose cell is not on the
    // February 2030 page.
    EXPECT_EQ(Iso(cal.SelectedDate()), "2024-05-15");
    EXPECT_EQ(cal.SelectedCell(), nullptr) << "the selected day is not on this page";
}

TEST_F(CalWndTest, NavigationStopsAtTheLimits) {
    CCalWnd cal(m_clock, false);
    cal.ShowMonth(1901, 3);
    // A step down from 1901 gives March 1900, before the lower limit. The page is clamped to
    // December 1900, and the strip shows that month and year.
    cal.YearField()->stepDown();
    EXPECT_EQ(Iso(cal.ShownMonth()), "1900-12-01") << "a spin below 1900 shows December 1900";
    EXPECT_EQ(cal.YearField()->value(), 1900);
    EXPECT_EQ(cal.MonthList()->currentIndex(), 11);
    // At December 1900, a further year step, the previous button and choosing January all leave
    // the page where it is.
    cal.YearField()->stepDown();
    cal.PreviousButton()->click();
    emit cal.MonthList()->activated(0);
    EXPECT_EQ(Iso(cal.ShownMonth()), "1900-12-01");

    cal.ShowMonth(2199, 3);
    // 2199 stepped up gives March 2200, past the upper limit, so January 2200 is shown. The next
    // button and choosing July change nothing.
    cal.YearField()->stepUp();
    EXPECT_EQ(Iso(cal.ShownMonth()), "2200-01-01");
    cal.NextButton()->click();
    emit cal.MonthList()->activated(6);
    EXPECT_EQ(Iso(cal.ShownMonth()), "2200-01-01");
    EXPECT_EQ(cal.YearField()->value(), 2200);

    // SetDate clamps the selection the same way: 1850 becomes 1 December 1900, and an invalid date
    // leaves it on that day.
    cal.SetDate(DateTime(1850, 1, 1));
    EXPECT_EQ(Iso(cal.SelectedDate()), "1900-12-01");
    cal.SetDate(DateTime::MakeInvalid());
    EXPECT_EQ(Iso(cal.SelectedDate()), "1900-12-01");
}

TEST_F(CalWndTest, KeysMoveTheSelectionAndTheMonthFollows) {
    // Home goes from 10 May back to today, 15 May. PageUp and PageDown step 35 days, so 15 May
    // goes to 10 April, and from 20 January 2200 the step stops at 31 January 2200. An unbound key
    // such as A leaves the selection alone.
    struct Case {
        DateTime from;
        int key;
        const char* selected;
    } cases[] = {
        {DateTime(2024, 5, 10), Qt::Key_Home, "2024-05-15"},
        {DateTime(2024, 5, 15), Qt::Key_Left, "2024-05-14"},
        {DateTime(2024, 5, 31), Qt::Key_Right, "2024-06-01"},
        {DateTime(2024, 5, 15), Qt::Key_Up, "2024-05-08"},
        {DateTime(2024, 5, 15), Qt::Key_Down, "2024-05-22"},
        {DateTime(2024, 5, 15), Qt::Key_PageUp, "2024-04-10"},
        {DateTime(2023, 1, 31), Qt::Key_PageDown, "2023-03-07"},
        {DateTime(2200, 1, 20), Qt::Key_PageDown, "2200-01-31"},
        {DateTime(1900, 12, 5), Qt::Key_PageUp, "1900-12-01"},
        {DateTime(2024, 5, 15), Qt::Key_A, "2024-05-15"},
    };
    CCalWnd cal(m_clock, false);
    // One calendar is used for every case, and SetDate sets the starting day before each key.
    for (const auto& c : cases) {
        SCOPED_TRACE(Iso(c.from) + " key " + std::to_string(c.key));
        cal.SetDate(c.from);
        Key(cal, c.key);
        EXPECT_EQ(Iso(cal.SelectedDate()), c.selected);
        // The shown month is the selected day's month: its first 8 characters, "YYYY-MM-",
        // followed by "01".
        EXPECT_EQ(Iso(cal.ShownMonth()), std::string(c.selected).substr(0, 8) + "01");
        ASSERT_NE(cal.SelectedCell(), nullptr);
        EXPECT_EQ(Iso(cal.SelectedCell()->m_dtDate), c.selected);
    }
}

TEST_F(CalWndTest, ClickSelectsAndTurnsToTheDaysMonth) {
    CCalWnd cal(m_clock, false);
    int selections = 0;
    // Counts daySelected signals, so the test can check that only a click on a selectable day
    // emits one.
    QObject::connect(&cal, &CCalWnd::daySelected, [&] { ++selections; });

    Click(cal, CellOf(cal, DateTime(2024, 5, 20)).m_rc.center());
    EXPECT_EQ(Iso(cal.SelectedDate()), "2024-05-20");
    EXPECT_EQ(selections, 1);

    // A greyed day of the next month.
    const CCalBtn& june = CellOf(cal, DateTime(2024, 6, 3));
    // A greyed June day on the May page. Clicking it selects the day and turns to June, where the
    // same date then belongs to the shown month.
    ASSERT_EQ(june.m_nKind, MonthGrid::OtherMonth);
    Click(cal, june.m_rc.center());
    EXPECT_EQ(Iso(cal.SelectedDate()), "2024-06-03");
    EXPECT_EQ(Iso(cal.ShownMonth()), "2024-06-01");
    EXPECT_EQ(Iso(cal.SelectedCell()->m_dtDate), "2024-06-03");
    EXPECT_EQ(cal.SelectedCell()->m_nKind, MonthGrid::ShownMonth);
    EXPECT_EQ(selections, 2);

    // A click on no day keeps the selection and emits nothing.
    Click(cal, Blank(cal));
    EXPECT_EQ(Iso(cal.SelectedDate()), "2024-06-03");
    EXPECT_EQ(selections, 2);
}

TEST_F(CalWndTest, DaysBeyondTheLimitsCannotBeClicked) {
    CCalWnd cal(m_clock, false);
    int selections = 0;
    QObject::connect(&cal, &CCalWnd::daySelected, [&] { ++selections; });
    // On the January 2200 page, 1 February 2200 lies past the limit. Clicking it does nothing, and
    // likewise 30 November 1900 on the December 1900 page, so no signal is emitted.
    cal.SetDate(DateTime(2200, 1, 15));
    Click(cal, CellOf(cal, DateTime(2200, 2, 1)).m_rc.center());
    cal.SetDate(DateTime(1900, 12, 15));
    Click(cal, CellOf(cal, DateTime(1900, 11, 30)).m_rc.center());
    EXPECT_EQ(Iso(cal.SelectedDate()), "1900-12-15");
    EXPECT_EQ(Iso(cal.ShownMonth()), "1900-12-01");
    EXPECT_EQ(selections, 0);
}

TEST_F(CalWndTest, HotCellFollowsTheMouse) {
    CCalWnd cal(m_clock, false);
    const CCalBtn& cell = CellOf(cal, DateTime(2024, 5, 9));
    // A move with no button held over a cell's centre makes that cell hot.
    QMouseEvent move(QEvent::MouseMove, cell.m_rc.center(), cal.mapToGlobal(cell.m_rc.center()),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&cal, &move);
    bool found = false;
    EXPECT_EQ(Iso(cal.HotCellDate(&found)), "2024-05-09");
    EXPECT_TRUE(found);
    EXPECT_TRUE(cell.m_bHot);
    // Leaving the widget clears the hot cell, so HotCellDate reports found as false.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&cal, &leave);
    cal.HotCellDate(&found);
    EXPECT_FALSE(found);
    EXPECT_FALSE(cell.m_bHot);
}

TEST_F(CalWndTest, MenuCommandsCarryTheDayUnderThePointer) {
    CCalWnd cal(m_clock, false);
    // Items added with a text get ids counting up by one from 4099.
    EXPECT_EQ(cal.AddMenuItem(QStringLiteral("First")), 4099);
    EXPECT_EQ(cal.AddMenuItem(QStringLiteral("Second")), 4100);
    std::vector<std::pair<int, std::string>> commands;
    // The handler reads the hot cell when the command fires, so each logged id is paired with the
    // day the menu was opened over.
    QObject::connect(&cal, &CCalWnd::menuCommand, [&](int id) {
        bool found = false;
        const DateTime date = cal.HotCellDate(&found);
        commands.emplace_back(id, found ? Iso(date) : "none");
    });

    // Opening the menu over 28 May makes that day hot, so the second item fires with it.
    ContextMenu(cal, CellOf(cal, DateTime(2024, 5, 28)).m_rc.center());
    EXPECT_TRUE(cal.Menu()->isVisible());
    cal.Menu()->actions()[1]->trigger();
    cal.Menu()->hide();
    // Opened over the blank area, there is no hot day, so the first item fires with "none".
    ContextMenu(cal, Blank(cal));
    cal.Menu()->actions()[0]->trigger();
    cal.Menu()->hide();

    const std::vector<std::pair<int, std::string>> expected{{4100, "2024-05-28"}, {4099, "none"}};
    EXPECT_EQ(commands, expected);
}

TEST_F(CalWndTest, DayNotesColourTheCellsAndGiveTooltips) {
    // An annual note from 1960 recurs on 9 May 2024.
    m_doc.AddDay(MakeNote("Mum", CDayInfo::Annual, DateTime(1960, 5, 9), CDayInfo::Anniversary));
    m_doc.AddDay(MakeNote("Bridge day", CDayInfo::Once, DateTime(2024, 5, 10), CDayInfo::DayOff));
    m_doc.AddDay(MakeNote("Labour Day", CDayInfo::Annual, DateTime(2000, 5, 1), CDayInfo::Holiday));
    m_doc.AddDay(
        MakeNote("<b>not bold</b>", CDayInfo::Once, DateTime(2024, 5, 22), CDayInfo::Note));
    CCalWnd cal(m_clock, false);
    cal.SetDocument(&m_doc);

    const CCalBtn& mum = CellOf(cal, DateTime(2024, 5, 9));
    const CCalBtn& bridge = CellOf(cal, DateTime(2024, 5, 10));
    const CCalBtn& labour = CellOf(cal, DateTime(2024, 5, 1));
    const CCalBtn& saturday = CellOf(cal, DateTime(2024, 5, 11));
    const CCalBtn& plain = CellOf(cal, DateTime(2024, 5, 13));
    // Each note kind has its own effect on the cell: an anniversary marks it, and a day off makes
    // it free.
    EXPECT_TRUE(mum.m_bAnniversary);
    EXPECT_FALSE(mum.m_bFree);
    EXPECT_TRUE(bridge.m_bFree);
    EXPECT_FALSE(labour.m_bFree || labour.m_bAnniversary) << "a holiday only brings its text";
    EXPECT_TRUE(saturday.m_bFree) << "weekends are off without any note";
    EXPECT_FALSE(plain.m_bFree || plain.m_bAnniversary);

    // ToolTipAt returns the raw note text. A day without a note, or a point on no day, gives an
    // empty string.
    EXPECT_EQ(cal.ToolTipAt(mum.m_rc.center()), QStringLiteral("Mum"));
    EXPECT_EQ(cal.ToolTipAt(labour.m_rc.center()), QStringLiteral("Labour Day"));
    EXPECT_EQ(cal.ToolTipAt(plain.m_rc.center()), QString());
    EXPECT_EQ(cal.ToolTipAt(Blank(cal)), QString());

    // The note is shown as typed, not as markup.
    cal.show();
    // A real tooltip event goes through the widget's own handling, which escapes the note so its
    // tags show as typed text.
    const QPoint at = CellOf(cal, DateTime(2024, 5, 22)).m_rc.center();
    QHelpEvent help(QEvent::ToolTip, at, cal.mapToGlobal(at));
    QApplication::sendEvent(&cal, &help);
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("&lt;b&gt;not bold&lt;/b&gt;")))
        << QToolTip::text().toStdString();
    QToolTip::hideText();

    // Removing the document clears the marks and texts from the cells already laid out; mum still
    // refers to the same cell.
    cal.SetDocument(nullptr);
    EXPECT_EQ(cal.ToolTipAt(mum.m_rc.center()), QString());
    EXPECT_FALSE(mum.m_bAnniversary);
}

TEST_F(CalWndTest, TheTooltipListsEveryNoteOfTheDay) {
    m_doc.AddDay(MakeNote("Mum", CDayInfo::Annual, DateTime(1960, 5, 9), CDayInfo::Anniversary));
    m_doc.AddDay(MakeNote("Dentist", CDayInfo::Once, DateTime(2024, 5, 9), CDayInfo::ToDo));
    m_doc.AddDay(MakeNote("Pay", CDayInfo::Monthly, DateTime(2024, 1, 9), CDayInfo::Note));
    CCalWnd cal(m_clock, false);
    cal.SetDocument(&m_doc);
    const CCalBtn& day = CellOf(cal, DateTime(2024, 5, 9));
    // A day's notes are joined with line breaks in the order they were added: annual, once, then
    // monthly.
    EXPECT_EQ(cal.ToolTipAt(day.m_rc.center()), QStringLiteral("Mum\nDentist\nPay"));
    EXPECT_EQ(day.m_strNote, QStringLiteral("Pay")) << "the last note still decides the look";
    EXPECT_EQ(cal.ToolTipAt(CellOf(cal, DateTime(2024, 5, 10)).m_rc.center()), QString());
}

namespace {

// Tooltips wake at once, so a test need not wait the usual 700 ms.
class PromptTooltips : public QProxyStyle {
public:
    // Both the delay before a tooltip shows and the delay before it hides are 0; every other hint
    // goes to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay || hint == SH_ToolTip_FallAsleepDelay) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Lets queued events and due timers run until `done` or two seconds passed.
bool ProcessEventsUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(2000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Checked once more after the loop, so the result reflects the final state even when the
    // deadline ended the wait.
    return done();
}

}  // namespace

TEST_F(CalWndTest, HoveringANotedDayShowsItsNotesWhileAnotherWindowIsActive) {
    // As on a desktop that focuses on click: the main window stays inactive
    // while the pointer rests on its calendar. The pointer moves as a real
    // one does, through the window system, so Qt's own tooltip timing runs.
    m_doc.AddDay(MakeNote("Mum", CDayInfo::Annual, DateTime(1960, 5, 9), CDayInfo::Anniversary));
    m_doc.AddDay(MakeNote("Dentist", CDayInfo::Once, DateTime(2024, 5, 9), CDayInfo::ToDo));
    QWidget frame;
    auto* cal = new CCalWnd(m_clock, false, &frame);
    PromptTooltips style;
    // Zero tooltip delays for the calendar alone, so the wait below is short.
    cal->setStyle(&style);
    cal->SetDocument(&m_doc);
    frame.resize(cal->size());
    frame.show();
    QWidget other;
    other.setGeometry(frame.geometry().translated(frame.width() + 50, 0));
    other.show();
    // Another top-level window takes the focus, so the calendar's window is inactive when the
    // pointer arrives.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(frame.isActiveWindow());

    const QPoint at = CellOf(*cal, DateTime(2024, 5, 9)).m_rc.center();
    // The first move puts the pointer one pixel left of the day, so the second is a real change of
    // position onto it.
    QTest::mouseMove(cal, at - QPoint(1, 0));
    QTest::mouseMove(cal, at);
    // Qt shows the tooltip from its own timer, so events are processed until it is visible or two
    // seconds pass.
    EXPECT_TRUE(ProcessEventsUntil([] { return QToolTip::isVisible(); }));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Mum")) &&
                QToolTip::text().contains(QStringLiteral("Dentist")))
        << QToolTip::text().toStdString();

    // The tooltip is shared by the whole process, so hiding it keeps it out of later tests.
    QToolTip::hideText();
}

TEST_F(CalWndTest, SkinColoursReachCellsControlsAndScreen) {
    m_doc.AddDay(MakeNote("Note", CDayInfo::Once, DateTime(2024, 5, 14), CDayInfo::Note));
    m_doc.AddDay(MakeNote("Own", CDayInfo::Once, DateTime(2024, 5, 15), CDayInfo::Note));
    CCalWnd cal(m_clock, false);
    cal.SetDocument(&m_doc);
    CProfile store;
    LoadSkin(store, "calendar_skin.xml");
    // ApplySkin reads the calendar's colours from the loaded skin.
    cal.ApplySkin(store);

    CalScheme expected;
    expected.clBackground = 0x030201;
    expected.clBackground1 = 0x131211;
    expected.clButtonShadow = 0x232221;
    expected.clFree = 0x434241;
    expected.clFreeDimmed = 0x535251;
    expected.clAnniversary = 0x636261;
    expected.clAnniversaryDimmed = 0x737271;
    expected.clDimmed = 0x838281;
    expected.clText = 0x939291;
    expected.clHighLightText = 0xA3A2A1;
    expected.clWeekendBrush = 0xB3B2B1;
    expected.clSelectedBrush = 0xC3C2C1;
    expected.clDimmedBrush = 0xD3D2D1;
    expected.clNotesFrame = 0xE3E2E1;
    expected.clDaysColor = 0xF3F2F1;
    // The calendar's scheme takes every colour from the skin, and each cell holds a scheme equal
    // to it.
    EXPECT_EQ(cal.Scheme(), expected);
    for (const CCalBtn& cell : cal.Cells()) {
        ASSERT_EQ(cell.m_scheme, expected);
    }
    // With no separate cell colour set, cells use the window background, while the navigation
    // strip uses the second background.
    EXPECT_EQ(cal.BackColor(), 0x030201u);
    EXPECT_EQ(cal.CellBackColor(), 0x030201u);
    EXPECT_EQ(cal.NavigationBackColor(), 0x131211u);
    const QPalette list = cal.MonthList()->palette();
    EXPECT_EQ(list.color(QPalette::Base), ColorFromRef(0x131211));
    EXPECT_EQ(list.color(QPalette::Text), ColorFromRef(0x939291));
    EXPECT_EQ(list.color(QPalette::Light), ColorFromRef(0x333231));
    EXPECT_EQ(list.color(QPalette::Dark), ColorFromRef(0x232221));
    EXPECT_EQ(list.color(QPalette::Window), ColorFromRef(0x030201));
    EXPECT_EQ(cal.YearField()->palette().color(QPalette::Base), ColorFromRef(0x131211));
    EXPECT_EQ(cal.YearField()->palette().color(QPalette::Text), ColorFromRef(0x939291));

    // The widget is rendered to an image, and single pixels are compared with the alpha masked
    // off.
    const QImage image = cal.grab().toImage();
    auto at = [&](const QPoint& p) { return image.pixel(p) & 0xFFFFFF; };
    auto rgb = [](std::uint32_t ref) { return ColorFromRef(ref).rgb() & 0xFFFFFF; };
    EXPECT_EQ(at(Blank(cal)), rgb(0x030201)) << "window background";
    const QRect shown = CellOf(cal, DateTime(2024, 5, 13)).m_rc;
    EXPECT_EQ(at(shown.topLeft()), rgb(0x131211)) << "day of the shown month";
    const QRect other = CellOf(cal, DateTime(2024, 4, 30)).m_rc;
    EXPECT_EQ(at(other.topLeft()), rgb(0xD3D2D1)) << "day of another month";
    const QRect noted = CellOf(cal, DateTime(2024, 5, 14)).m_rc;
    // One pixel in from a noted day's corner lies its note frame.
    EXPECT_EQ(at(noted.topLeft() + QPoint(1, 1)), rgb(0xE3E2E1)) << "note frame";
    const QRect selected = CellOf(cal, DateTime(2024, 5, 15)).m_rc;
    // On the selected day, one pixel in is the selected fill, and two pixels in is its own note's
    // frame, drawn in the system window colour instead of the skin's frame colour.
    EXPECT_EQ(at(selected.topLeft() + QPoint(1, 1)), rgb(0xC3C2C1)) << "selected fill";
    EXPECT_EQ(at(selected.topLeft() + QPoint(2, 2)), rgb(SystemColors::Current().window))
        << "selected day's note frame";
}

TEST_F(CalWndTest, SkinWithoutCalendarSectionGivesTheDefaults) {
    // The skin has no calendar section, so every colour falls back: system colours for
    // backgrounds, shadow, text and frame, and fixed values for free, anniversary and dimmed days.
    CCalWnd cal(m_clock, false);
    CProfile store;
    LoadSkin(store, "bare_skin.xml");
    cal.ApplySkin(store);
    const SystemColors system = SystemColors::Current();
    CalScheme expected;
    expected.clBackground = system.buttonFace;
    expected.clBackground1 = system.buttonFace;
    expected.clButtonShadow = system.buttonShadow;
    expected.clFree = 0x785ADC;
    expected.clFreeDimmed = 0x785A96;
    expected.clAnniversary = 0x008000;
    expected.clAnniversaryDimmed = 0x508050;
    expected.clDimmed = 0x808080;
    expected.clText = system.windowText;
    expected.clHighLightText = system.windowText;
    expected.clWeekendBrush = system.buttonFace;
    expected.clSelectedBrush = system.buttonFace;
    expected.clDimmedBrush = system.buttonFace;
    expected.clNotesFrame = system.highlight;
    expected.clDaysColor = system.windowText;
    EXPECT_EQ(cal.Scheme(), expected);
    EXPECT_EQ(cal.MonthList()->palette().color(QPalette::Light),
              ColorFromRef(system.buttonHighlight));
    // Saturdays use the day-off colour with the default mask.
    const CCalBtn& saturday = CellOf(cal, DateTime(2024, 5, 18));
    // Saturday 18 May has no note, yet its text still takes the free colour under the default
    // mask.
    EXPECT_EQ(saturday.GetLook(system).text, 0x785ADCu);
}

TEST_F(CalWndTest, BackgroundColoursAndNavigationSwitch) {
    CCalWnd cal(m_clock, false);
    // A second colour of 0 leaves cells and navigation on the first colour; a non-zero second
    // colour gives the cells their own.
    cal.SetBkColors(0x112233, 0);
    EXPECT_EQ(cal.BackColor(), 0x112233u);
    EXPECT_EQ(cal.CellBackColor(), 0x112233u);
    EXPECT_EQ(cal.NavigationBackColor(), 0x112233u);
    EXPECT_EQ(cal.MonthList()->palette().color(QPalette::Base), ColorFromRef(0x112233));
    cal.SetBkColors(0x112233, 0x445566);
    EXPECT_EQ(cal.CellBackColor(), 0x445566u);
    // Switching navigation off hides only the two arrows; the month box stays visible.
    cal.ShowNavigation(false);
    EXPECT_TRUE(cal.PreviousButton()->isHidden());
    EXPECT_TRUE(cal.NextButton()->isHidden());
    EXPECT_FALSE(cal.MonthList()->isHidden());
    cal.ShowNavigation(true);
    EXPECT_FALSE(cal.PreviousButton()->isHidden());
}

}  // namespace

namespace {

// The window around the calendar uses Enter for a command of its own; a year
// typed in the field is still taken with Enter, and the calendar's days leave
// the key to the window.
TEST_F(CalWndTest, EnterInTheYearFieldTakesTheYearBeforeTheWindowsShortcut) {
    QWidget window;
    CCalWnd cal(m_clock, false, &window);
    QAction command(&window);
    // The window takes both Return and Enter as a window-wide shortcut for its own command.
    command.setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    command.setShortcutContext(Qt::WindowShortcut);
    window.addAction(&command);
    int commands = 0;
    QObject::connect(&command, &QAction::triggered, [&commands] { ++commands; });
    window.show();
    // The window must be active for a window shortcut to fire.
    QApplication::setActiveWindow(&window);

    QSpinBox* year = cal.YearField();
    year->setFocus();
    year->selectAll();
    QTest::keyClicks(year, "2031");
    // Typed digits alone do not change the page; the year is taken on Enter.
    EXPECT_EQ(cal.ShownMonth().GetYear(), 2024) << "taken only when complete";
    QTest::keyClick(year, Qt::Key_Return);
    EXPECT_EQ(cal.ShownMonth().GetYear(), 2031);
    year->selectAll();
    QTest::keyClicks(year, "2032");
    QTest::keyClick(year, Qt::Key_Enter);
    EXPECT_EQ(cal.ShownMonth().GetYear(), 2032);
    // Neither Return nor Enter in the year field reached the window's command.
    EXPECT_EQ(commands, 0);

    cal.setFocus();
    // With the calendar itself focused, Return passes on to the window's command.
    QTest::keyClick(&cal, Qt::Key_Return);
    EXPECT_EQ(commands, 1);
}

}  // namespace

namespace {

TEST(CalWndScale, TheMonthArrowsHavePixelsOfTheirOwnAtDoubleScale) {
    const ManualClock clock{DateTime(2024, 5, 15, 10, 0, 0)};
    CCalWnd cal(clock, false);
    for (QToolButton* arrow : {cal.PreviousButton(), cal.NextButton()}) {
        const QSize size = arrow->iconSize();
        // Asks for the arrow's picture at a device pixel ratio of 2.
        const QPixmap sharp = arrow->icon().pixmap(size, 2.0);
        EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
        EXPECT_EQ(sharp.size(), size * 2);
        // Drawn at that size, not the single-scale picture enlarged: the
        // edge of the arrow has as many partly covered pixels per unit of
        // length at both scales, so twice as many in all.
        auto partly = [](const QImage& image) {
            // Counts pixels whose alpha lies strictly between 0 and 255, the anti-aliased edge of
            // the arrow.
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const int alpha = qAlpha(image.pixel(x, y));
                    count += alpha > 0 && alpha < 255 ? 1 : 0;
                }
            }
            return count;
        };
        const QImage single = arrow->icon().pixmap(size, 1.0).toImage();
        const QImage twice = sharp.toImage();
        // A picture drawn at double scale has about twice the single-scale count of edge pixels;
        // the test allows anything below three times.
        EXPECT_LT(partly(twice), 3 * partly(single)) << "an enlarged picture blurs its edges";
    }
}

}  // namespace
