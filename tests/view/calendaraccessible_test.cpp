// The month calendar as a screen reader reads it through Qt's accessibility
// interfaces: a table of weeks and weekdays whose cells name their date,
// kind and notes in the interface language, whose selection follows the
// selected day, and whose days can be chosen by the reader's press action.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

#include <utility>
#include <vector>

#include "model/manualclock.h"
#include "strings/stringtable.h"
#include "view/calendardaytext.h"
#include "view/calwnd.h"
#include "view/monthgrid.h"
#include "viewtestsupport.h"

namespace {

// The language is reset to English around each test, since several tests switch it through the
// shared string table.
class CalendarAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }
    void TearDown() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }

    // Returns the first child with the Table role. It records a failure and returns null if there
    // is none, so callers follow it with ASSERT_NE.
    static QAccessibleInterface* Days(CCalWnd& cal) {
        QAccessibleInterface* calendar = QAccessible::queryAccessibleInterface(&cal);
        for (int i = 0; calendar != nullptr && i < calendar->childCount(); ++i) {
            if (calendar->child(i)->role() == QAccessible::Table) {
                return calendar->child(i);
            }
        }
        ADD_FAILURE() << "the calendar has no table of days";
        return nullptr;
    }
    static QString NameAt(QAccessibleInterface* days, int row, int column) {
        // A position outside the table yields "(none)", so an out-of-range row can be checked with
        // a plain string comparison.
        QAccessibleInterface* cell = days->tableInterface()->cellAt(row, column);
        return cell != nullptr ? cell->text(QAccessible::Name) : QStringLiteral("(none)");
    }
    static void Key(CCalWnd& cal, int key) {
        // sendEvent hands both events straight to the calendar, without going through the focus
        // widget.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&cal, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&cal, &release);
    }
    // Wednesday 15 May 2024.
    ManualClock m_clock{DateTime(2024, 5, 15, 10, 0, 0)};
    // Declared after m_clock, so the clock exists when the document is built from it.
    CAlarmDoc m_doc{m_clock};
};

TEST(CalendarDayName, SaysTheFullDateItsKindAndNotesInTheInterfaceLanguage) {
    struct Case {
        int language;
        DateTime date;
        int kind;
        bool dayOff;
        bool anniversary;
        QString notes;
        QString expected;
    };
    // In the names, the date comes first, then "today" or "another month", then anniversary, day
    // off and notes. Notes are split at line breaks, trimmed, stripped of empty lines and joined
    // with "; ".
    const Case cases[] = {
        {StringTable::kEnglish, DateTime(2024, 5, 15), MonthGrid::ShownMonth, false, false, "",
         "Wednesday, May 15, 2024"},
        {StringTable::kEnglish, DateTime(2024, 5, 15), MonthGrid::Today, false, false, "",
         "Wednesday, May 15, 2024, today"},
        {StringTable::kEnglish, DateTime(2024, 4, 28), MonthGrid::OtherMonth, true, false, "",
         "Sunday, April 28, 2024, another month, day off"},
        // Every note keeps its place; blank lines and padding are not read.
        {StringTable::kEnglish, DateTime(2024, 5, 9), MonthGrid::ShownMonth, false, true,
         "Mum\n\n  Dentist at 9 \n",
         "Thursday, May 9, 2024, anniversary, notes: Mum; Dentist at 9"},
        {StringTable::kRussian, DateTime(2024, 5, 15), MonthGrid::Today, true, false, "Врач",
         "среда, 15 мая 2024 г., сегодня, выходной, заметки: Врач"},
        {StringTable::kUkrainian, DateTime(2024, 5, 9), MonthGrid::ShownMonth, false, true, "",
         "четвер, 9 травня 2024 р., річниця"},
        // A cell without a day says nothing.
        {StringTable::kEnglish, DateTime::MakeNull(), MonthGrid::ShownMonth, true, true, "x", ""},
    };
    for (const Case& c : cases) {
        // The shared string table is switched to each case's language, as well as passing that
        // language in.
        StringTable::Instance().SetLanguage(c.language);
        EXPECT_EQ(CalendarDayName(c.date, c.kind, c.dayOff, c.anniversary, c.notes, c.language),
                  c.expected);
    }
    // This is a plain TEST with no fixture TearDown, so English is restored here by hand.
    StringTable::Instance().SetLanguage(StringTable::kEnglish);
}

TEST_F(CalendarAccessibleTest, TheDaysAreATableOfWeeksUnderWeekdayHeaders) {
    // The annual anniversary set in 1960 recurs on 9 May 2024, the same day as the one-off to-do,
    // so that cell carries both notes.
    m_doc.AddDay(MakeNote("Mum", CDayInfo::Annual, DateTime(1960, 5, 9), CDayInfo::Anniversary));
    m_doc.AddDay(MakeNote("Dentist", CDayInfo::Once, DateTime(2024, 5, 9), CDayInfo::ToDo));
    CCalWnd cal(m_clock, false);
    cal.SetDocument(&m_doc);

    QAccessibleInterface* calendar = QAccessible::queryAccessibleInterface(&cal);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->text(QAccessible::Name), "Calendar");
    QAccessibleInterface* days = Days(cal);
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->text(QAccessible::Name), "Days of May 2024");
    QAccessibleTableInterface* table = days->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 6);
    EXPECT_EQ(table->columnCount(), 7);
    // 7 weekday headers plus 6 × 7 = 42 day cells, 49 children in all.
    EXPECT_EQ(days->childCount(), 7 + 42);

    // English weeks start on Sunday: 28 April opens the page.
    EXPECT_EQ(table->columnDescription(0), "Sunday");
    EXPECT_EQ(table->columnDescription(6), "Saturday");
    // A cell's position is 7 × row + column days after 28 April. Row 1, column 4 is 11 days on (9
    // May), and row 2, column 3 is 17 days on (15 May).
    EXPECT_EQ(NameAt(days, 0, 0), "Sunday, April 28, 2024, another month, day off");
    EXPECT_EQ(NameAt(days, 1, 4), "Thursday, May 9, 2024, anniversary, notes: Mum; Dentist");
    EXPECT_EQ(NameAt(days, 2, 3), "Wednesday, May 15, 2024, today");
    // Row 6 is past the last of the six rows, so no cell exists there.
    EXPECT_EQ(NameAt(days, 6, 0), "(none)");

    // A cell knows its place and its header; the table finds it again.
    QAccessibleInterface* ninth = table->cellAt(1, 4);
    QAccessibleTableCellInterface* cell = ninth->tableCellInterface();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->rowIndex(), 1);
    EXPECT_EQ(cell->columnIndex(), 4);
    ASSERT_EQ(cell->columnHeaderCells().size(), 1);
    EXPECT_EQ(cell->columnHeaderCells()[0]->text(QAccessible::Name), "Thursday");
    EXPECT_EQ(cell->columnHeaderCells()[0]->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(ninth->parent(), days);
    // Looking up a cell's index and fetching that child again returns the same interface.
    EXPECT_EQ(days->child(days->indexOfChild(ninth)), ninth);
    EXPECT_EQ(ninth->role(), QAccessible::Cell);

    // The selected day is the table's one selected cell.
    ASSERT_EQ(table->selectedCellCount(), 1);
    EXPECT_EQ(table->selectedCells()[0], table->cellAt(2, 3));
    EXPECT_TRUE(table->cellAt(2, 3)->state().selected);
    EXPECT_FALSE(ninth->state().selected);

    // The navigation strip's controls are still there, named, before the days.
    EXPECT_EQ(calendar->child(calendar->childCount() - 1), days);
    // Four navigation controls plus the table make five children, with the table last.
    EXPECT_EQ(calendar->childCount(), 5);
    QStringList controls;
    for (QWidget* control : std::initializer_list<QWidget*>{cal.PreviousButton(), cal.MonthList(),
                                                            cal.YearField(), cal.NextButton()}) {
        controls.append(control->accessibleName());
    }
    EXPECT_EQ(controls, QStringList({"Previous month", "Month", "Year", "Next month"}));
}

TEST_F(CalendarAccessibleTest, RussianWeeksStartOnMondayAndTheNamesFollowALanguageChange) {
    CCalWnd cal(m_clock, false);
    // No document is set, and the language is switched before reloading the texts.
    StringTable::Instance().SetLanguage(StringTable::kRussian);
    cal.ReloadTexts();
    QAccessibleInterface* days = Days(cal);
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->text(QAccessible::Name), "Дни месяца: Май 2024");
    EXPECT_EQ(days->tableInterface()->columnDescription(0), "Понедельник");
    EXPECT_EQ(days->tableInterface()->columnDescription(6), "Воскресенье");
    // Russian pages open on Monday 29 April, so 15 May is 16 days on: row 2, column 2.
    EXPECT_EQ(NameAt(days, 2, 2), "среда, 15 мая 2024 г., сегодня");
    EXPECT_EQ(cal.YearField()->accessibleName(), "Год");
}

TEST_F(CalendarAccessibleTest, TheSelectedAndFocusedCellFollowTheKeys) {
    CCalWnd cal(m_clock, false);
    cal.SetDocument(&m_doc);
    cal.show();
    cal.activateWindow();
    cal.setFocus();
    QAccessibleInterface* days = Days(cal);
    ASSERT_NE(days, nullptr);
    QAccessibleTableInterface* table = days->tableInterface();

    Key(cal, Qt::Key_Right);
    EXPECT_TRUE(table->cellAt(2, 4)->state().selected);
    EXPECT_FALSE(table->cellAt(2, 3)->state().selected);
    // activateWindow does not guarantee focus, so focus is checked only when the calendar actually
    // has it.
    if (cal.hasFocus()) {
        EXPECT_TRUE(table->cellAt(2, 4)->state().focused);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&cal)->focusChild(), table->cellAt(2, 4));
    }

    // Five weeks on, into June: the page changes and the cells read June.
    Key(cal, Qt::Key_PageDown);
    EXPECT_EQ(days->text(QAccessible::Name), "Days of June 2024");
    ASSERT_EQ(table->selectedCellCount(), 1);
    EXPECT_EQ(table->selectedCells()[0]->text(QAccessible::Name), "Thursday, June 20, 2024");
}

TEST_F(CalendarAccessibleTest, PressingADayCellSelectsItAsAClickDoes) {
    CCalWnd cal(m_clock, false);
    // QSignalSpy counts daySelected emissions, so the test can check the accessible press is
    // reported like a click.
    QSignalSpy selected(&cal, &CCalWnd::daySelected);
    QAccessibleInterface* days = Days(cal);
    ASSERT_NE(days, nullptr);

    // Row 3, column 1 is 22 days after 28 April.
    QAccessibleInterface* cell = days->tableInterface()->cellAt(3, 1);  // Monday 20 May
    ASSERT_NE(cell->actionInterface(), nullptr);
    ASSERT_TRUE(
        cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(cal.SelectedDate().Format("%Y-%m-%d"), "2024-05-20");
    EXPECT_TRUE(cell->state().selected);

    // A weekday header is no day to choose.
    EXPECT_EQ(days->child(0)->actionInterface(), nullptr);

    // Days before the calendar's first shown at its start are not taken.
    cal.SetDate(DateTime(1900, 1, 3));
    selected.clear();
    const DateTime before = cal.SelectedDate();
    // Only cells whose name contains 1899 are pressed, so the test does not depend on which
    // weekday 1 January 1900 falls on.
    for (int i = 0; i < 7; ++i) {
        QAccessibleInterface* first = days->tableInterface()->cellAt(0, i);
        if (first->text(QAccessible::Name).contains("1899")) {
            first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
    }
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(cal.SelectedDate().GetDayNumber(), before.GetDayNumber());
}

// The cell the calendar tells assistive technologies of when its selection
// moves or it takes the keyboard: the selected day's, on every page.
TEST_F(CalendarAccessibleTest, TheCalendarTellsOfTheSelectedDaysOwnCell) {
    CCalWnd cal(m_clock, false);
    cal.SetDocument(&m_doc);
    QAccessibleInterface* days = Days(cal);
    ASSERT_NE(days, nullptr);
    QAccessibleInterface* told = cal.SelectedDayAccessible();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told, days->tableInterface()->cellAt(2, 3));
    EXPECT_EQ(told->text(QAccessible::Name), "Wednesday, May 15, 2024, today");

    // PageDown moves 35 days, from 15 May to 19 June. The interface returned follows the selection
    // onto the new page.
    Key(cal, Qt::Key_PageDown);
    told = cal.SelectedDayAccessible();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->text(QAccessible::Name), "Wednesday, June 19, 2024");
}

}  // namespace
