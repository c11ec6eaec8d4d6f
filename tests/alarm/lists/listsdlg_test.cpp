/*
 * Tests CListsDlg, a non-modal window with a Reminders tab and a Dates tab, each a QTreeWidget
 * mirroring the CAlarmDoc's reminders or day notes. The fixture's Open builds the dialog, replaces
 * its editors and delete question with lambdas that log what they were given and answer from
 * editorOk and deleteAnswer, shows it, and finds its child widgets by object name. Tests drive it
 * through real buttons, mouse clicks and key presses, as well as OnCommand and the context menu.
 * They then check the rows shown, button and command states derived from the selection, the
 * dayNotesChanged and closed signals, and texts and formats in each interface language.
 */
#include "alarm/lists/listsdlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alarm/lists/listcommandrules.h"
#include "alarm/lists/reminderstateicon.h"
#include "liststesthelpers.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"
#include "skin/profile.h"

namespace {

using R = ListCommandRules;

// The ManualClock's starting time; new reminders and notes are dated from it unless a test moves
// the clock.
DateTime Now() {
    return DateTime(2024, 5, 15, 10, 15, 42);
}

// Reads one column's text from every top-level row in order; column 1 holds descriptions and
// column 2 the time or date text, as the tests expect.
QStringList Column(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        texts << list->topLevelItem(i)->text(column);
    }
    return texts;
}

QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << action->text();
    }
    return texts;
}

// Finds the entry whose data holds the command id. When there is none, it records a non-fatal
// failure and returns nullptr, which the Active test guards with ASSERT_NE.
QAction* MenuAction(QMenu* menu, int id) {
    for (QAction* action : menu->actions()) {
        if (action->data().toInt() == id) {
            return action;
        }
    }
    ADD_FAILURE() << "no menu entry " << id;
    return nullptr;
}

class ListsDlgTest : public ::testing::Test {
protected:
    ListsDlgTest() : clock(Now()), doc(clock) {}

    void AddAlarm(const char* text, DateTime time, int daily = 0, int timer = 0,
                  int timerMinutes = 0, int32_t state = CAlarmLine::Armed) {
        CAlarmLine line(time, 60);
        line.m_strText = text;
        // The daily and timer flags pick the time column's format: "Daily:" shows only the time,
        // and "Timer:" shows timerMinutes as h:mm:ss, so 90 gives 1:30:00.
        line.m_bDaily = daily;
        line.m_bTimer = timer;
        line.m_nTimerMinutes = timerMinutes;
        line.m_nState = state;
        doc.AddAlarm(line);
    }
    void AddDay(const char* text, DateTime date, int repeat, int weekDay = 0) {
        CDayInfo day(date);
        day.m_strText = text;
        day.m_nRepeat = repeat;
        day.m_nWeekDay = weekDay;
        doc.AddDay(day);
    }
    void AddAlarms(int count) {
        for (int i = 0; i < count; ++i) {
            // Each text is its index, and each reminder falls on a successive June day, so
            // Column(alarmList, 1) reads "0", "1", ..., matching the row numbers.
            AddAlarm(std::to_string(i).c_str(), DateTime(2024, 6, 1 + i, 9, 0, 0));
        }
    }

    // The window, shown, with editors that answer from the test.
    std::unique_ptr<CListsDlg> Open() {
        auto dialog = std::make_unique<CListsDlg>(doc, clock);
        // Each editor logs a copy of the record before changing its text, so the run logs show the
        // record as the dialog built it: empty text for an add, the row's own text for a modify.
        dialog->SetEditorRunners(
            [this](CAlarmLine& line) {
                alarmEditorRuns.push_back(line);
                line.m_strText = "from the editor";
                return editorOk;
            },
            [this](CDayInfo& day) {
                dayEditorRuns.push_back(day);
                day.m_strText = "from the editor";
                return editorOk;
            });
        // Every question is logged as (tab, count) and answered from deleteAnswer.
        dialog->SetDeleteAsker([this](int tab, int count) {
            deleteQuestions.emplace_back(tab, count);
            return deleteAnswer;
        });
        // Shown before use so the lists are laid out; RowCenter and the mouse clicks need real row
        // rectangles.
        dialog->show();
        alarmList = Control<QTreeWidget>(dialog.get(), "alarmList");
        dayList = Control<QTreeWidget>(dialog.get(), "dayList");
        tabs = Control<QTabWidget>(dialog.get(), "tabs");
        addButton = Control<QPushButton>(dialog.get(), "addButton");
        deleteButton = Control<QPushButton>(dialog.get(), "deleteButton");
        modifyButton = Control<QPushButton>(dialog.get(), "modifyButton");
        return dialog;
    }

    void Select(QTreeWidget* list, std::initializer_list<int> rows) {
        list->clearSelection();
        for (int row : rows) {
            list->topLevelItem(row)->setSelected(true);
        }
    }
    QPoint RowCenter(QTreeWidget* list, int row) {
        return list->visualItemRect(list->topLevelItem(row)).center();
    }
    // A double-click as the user makes it: a click, then the second press.
    void DoubleClick(QTreeWidget* list, QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        // The first click selects the row, as a real double-click would, before the double-click
        // handler runs. The modifiers go to both presses, so Shift extends the selection.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, modifiers, at);
    }

    ManualClock clock;
    CAlarmDoc doc;
    bool editorOk = true;
    bool deleteAnswer = true;
    std::vector<std::pair<int, int>> deleteQuestions;  // tab, count
    std::vector<CAlarmLine> alarmEditorRuns;
    std::vector<CDayInfo> dayEditorRuns;
    QTreeWidget* alarmList = nullptr;
    QTreeWidget* dayList = nullptr;
    QTabWidget* tabs = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* modifyButton = nullptr;
};

TEST_F(ListsDlgTest, ShowsTheTabsColumnsAndButtons) {
    const auto dialog = Open();
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Reminders");
    EXPECT_EQ(tabs->tabText(1), "Dates");
    EXPECT_EQ(dialog->CurrentTab(), R::kReminders);
    EXPECT_EQ(alarmList->headerItem()->text(1), "Description");
    EXPECT_EQ(alarmList->headerItem()->text(2), "Time");
    EXPECT_EQ(dayList->headerItem()->text(2), "Date");
    // Column 0 is a narrow 18-pixel icon column; the time and date columns only have lower bounds.
    EXPECT_EQ(alarmList->header()->sectionSize(0), 18);
    EXPECT_GE(alarmList->header()->sectionSize(2), 100);
    EXPECT_GE(dayList->header()->sectionSize(2), 70);
    EXPECT_EQ(alarmList->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(addButton->text(), "+");
    EXPECT_EQ(deleteButton->text(), "-");
    EXPECT_EQ(modifyButton->text(), "I");
    EXPECT_EQ(addButton->toolTip(), "Add");
}

TEST_F(ListsDlgTest, ListsTheRemindersWithTheirStateAndTime) {
    AddAlarm("Daily walk", DateTime(2001, 1, 1, 7, 30, 0), 1);
    AddAlarm("Tea", Now(), 0, 1, 90, CAlarmLine::Inactive);
    AddAlarm("Egg", Now(), 0, 1, 65, CAlarmLine::Fired);
    AddAlarm("Dentist", DateTime(2007, 3, 5, 9, 5, 0));
    const auto dialog = Open();
    EXPECT_EQ(Column(alarmList, 1), QStringList({"Daily walk", "Tea", "Egg", "Dentist"}));
    // A one-off reminder shows its full date and time, while timers of 90 and 65 minutes show as
    // 1:30:00 and 1:05:00.
    EXPECT_EQ(Column(alarmList, 2), QStringList({"Daily: 7:30 AM", "Timer: 1:30:00",
                                                 "Timer: 1:05:00", "3/5/2007 9:05 AM"}));
    EXPECT_EQ(Column(alarmList, 0), QStringList({"", "", "", ""}));
    const QImage active = ReminderStateIcon::Pixmap(true).toImage();
    const QImage inactive = ReminderStateIcon::Pixmap(false).toImage();
    // The reminder state is shown by icon alone, since column 0 has no text. Only the Inactive row
    // uses the inactive pixmap; the Fired row still counts as active. Images are compared pixel
    // for pixel at 16x16.
    const bool expectActive[] = {true, false, true, true};
    for (int row = 0; row < 4; ++row) {
        const QImage shown = alarmList->topLevelItem(row)->icon(0).pixmap(16, 16).toImage();
        EXPECT_EQ(shown, expectActive[row] ? active : inactive) << row;
    }
}

TEST_F(ListsDlgTest, ListsTheDayNotesWithTheirDates) {
    AddDay("Birthday", DateTime(1980, 5, 31), CDayInfo::Annual);
    AddDay("Rent", DateTime(2024, 1, 5), CDayInfo::Monthly);
    AddDay("Market", DateTime(2024, 5, 14), CDayInfo::Weekly, 4);
    AddDay("Trip", DateTime(2024, 8, 2), CDayInfo::Once);
    const auto dialog = Open();
    EXPECT_EQ(Column(dayList, 1), QStringList({"Birthday", "Rent", "Market", "Trip"}));
    // Each repeat kind has its own date text: Annual and Once show the full date, Monthly only the
    // day "05", and Weekly the weekday name for m_nWeekDay 4.
    EXPECT_EQ(Column(dayList, 2), QStringList({"5/31/1980", "05", "Friday", "8/2/2024"}));
    // Day notes carry no state icon.
    EXPECT_TRUE(dayList->topLevelItem(0)->icon(0).isNull());
}

TEST_F(ListsDlgTest, DatesAndTimesAreWrittenAsTheInterfaceLanguageWritesThem) {
    AddAlarm("Daily walk", DateTime(2001, 1, 1, 7, 30, 0), 1);
    AddAlarm("Tea", Now(), 0, 1, 2);
    AddAlarm("Dentist", DateTime(2026, 12, 13, 16, 28, 0));
    AddDay("Birthday", DateTime(1980, 5, 31), CDayInfo::Annual);
    AddDay("Market", DateTime(2024, 5, 14), CDayInfo::Weekly, 4);
    struct Case {
        int language;
        QStringList times;
        QStringList dates;
    } const cases[] = {
        {StringTable::kRussian,
         {"Ежедневно: 07:30", "Таймер: 0:02:00", "13.12.2026 16:28"},
         {"31.05.1980", "пятница"}},
        {StringTable::kUkrainian,
         {"Щодня: 07:30", "Таймер: 0:02:00", "13.12.2026 16:28"},
         {"31.05.1980", "пʼятниця"}},
        {StringTable::kEnglish,
         {"Daily: 7:30 AM", "Timer: 0:02:00", "12/13/2026 4:28 PM"},
         {"5/31/1980", "Friday"}},
    };
    // Each pass opens a new dialog under that language; ScopedLanguage puts the previous language
    // back when the pass ends.
    for (const Case& c : cases) {
        const ScopedLanguage language(c.language);
        const auto dialog = Open();
        EXPECT_EQ(Column(alarmList, 2), c.times) << c.language;
        EXPECT_EQ(Column(dayList, 2), c.dates) << c.language;
    }
}

TEST_F(ListsDlgTest, ButtonsFollowTheSelection) {
    AddAlarms(3);
    const auto dialog = Open();
    EXPECT_TRUE(addButton->isEnabled());
    EXPECT_TRUE(deleteButton->isEnabled());  // right after a refill, the list is not empty
    EXPECT_FALSE(modifyButton->isEnabled());

    // Modify needs exactly one selected row; Delete needs at least one.
    Select(alarmList, {1});
    EXPECT_TRUE(deleteButton->isEnabled());
    EXPECT_TRUE(modifyButton->isEnabled());
    Select(alarmList, {0, 2});
    EXPECT_TRUE(deleteButton->isEnabled());
    EXPECT_FALSE(modifyButton->isEnabled());
    Select(alarmList, {});
    EXPECT_FALSE(deleteButton->isEnabled());

    // The Dates tab has no notes, so only Add stays enabled there.
    tabs->setCurrentIndex(R::kDates);
    EXPECT_FALSE(deleteButton->isEnabled());
    EXPECT_FALSE(modifyButton->isEnabled());
    EXPECT_TRUE(addButton->isEnabled());
}

TEST_F(ListsDlgTest, CommandStatesForTheFrame) {
    AddAlarms(2);
    doc.GetAlarm(1)->m_nState = CAlarmLine::Inactive;
    const auto dialog = Open();
    Select(alarmList, {0});
    // IsCommandChecked(kActive) follows the single selected reminder's state. With two selected,
    // Active and Modify turn off while Delete stays on.
    EXPECT_TRUE(dialog->IsCommandEnabled(R::kActive));
    EXPECT_TRUE(dialog->IsCommandChecked(R::kActive));
    Select(alarmList, {1});
    EXPECT_TRUE(dialog->IsCommandEnabled(R::kActive));
    EXPECT_FALSE(dialog->IsCommandChecked(R::kActive));
    Select(alarmList, {0, 1});
    EXPECT_FALSE(dialog->IsCommandEnabled(R::kActive));
    EXPECT_FALSE(dialog->IsCommandEnabled(R::kModify));
    EXPECT_TRUE(dialog->IsCommandEnabled(R::kDelete));
}

TEST_F(ListsDlgTest, AddAppendsTheEditedReminderAndSelectsIt) {
    AddAlarms(2);
    doc.SetDefaultShowSeconds(33);
    const auto dialog = Open();
    // The editor sees empty text and the document's default of 33 show seconds. The accepted
    // reminder is appended and is then the only selected row; a rejected add leaves the count at
    // 3.
    ClickButton(addButton);
    ASSERT_EQ(alarmEditorRuns.size(), 1u);
    EXPECT_TRUE(alarmEditorRuns[0].m_strText.empty());
    EXPECT_EQ(alarmEditorRuns[0].m_nShowSeconds, 33);
    EXPECT_EQ(Column(alarmList, 1), QStringList({"0", "1", "from the editor"}));
    EXPECT_EQ(alarmList->selectedItems(), QList<QTreeWidgetItem*>{alarmList->topLevelItem(2)});

    editorOk = false;
    ClickButton(addButton);
    EXPECT_EQ(doc.GetAlarmCount(), 3u);
}

TEST_F(ListsDlgTest, DeleteRemovesExactlyTheSelectedReminders) {
    AddAlarms(5);
    const auto dialog = Open();
    QSignalSpy notes(dialog.get(), &CListsDlg::dayNotesChanged);
    // A real click, then a Ctrl+click, selects rows 1 and 2. Deleting reminders never emits
    // dayNotesChanged.
    QTest::mouseClick(alarmList->viewport(), Qt::LeftButton, {}, RowCenter(alarmList, 1));
    QTest::mouseClick(alarmList->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      RowCenter(alarmList, 2));
    ASSERT_EQ(alarmList->selectedItems().size(), 2);
    ClickButton(deleteButton);
    EXPECT_EQ(Column(alarmList, 1), QStringList({"0", "3", "4"}));
    EXPECT_EQ(doc.GetAlarmCount(), 3u);
    EXPECT_EQ(notes.count(), 0);
}

TEST_F(ListsDlgTest, ModifyEditsTheSelectedReminder) {
    AddAlarms(3);
    const auto dialog = Open();
    Select(alarmList, {1});
    ClickButton(modifyButton);
    ASSERT_EQ(alarmEditorRuns.size(), 1u);
    EXPECT_EQ(alarmEditorRuns[0].m_strText, "1");
    EXPECT_EQ(Column(alarmList, 1), QStringList({"0", "from the editor", "2"}));
    EXPECT_EQ(doc.GetAlarm(1)->m_strText, "from the editor");

    editorOk = false;
    Select(alarmList, {0});
    ClickButton(modifyButton);
    EXPECT_EQ(doc.GetAlarm(0)->m_strText, "0");
}

TEST_F(ListsDlgTest, DoubleClickModifiesOneAndAddsOtherwise) {
    AddAlarms(3);
    const auto dialog = Open();
    // With only the clicked row selected, a double-click modifies that row and adds nothing.
    DoubleClick(alarmList, RowCenter(alarmList, 1));
    ASSERT_EQ(alarmEditorRuns.size(), 1u);
    EXPECT_EQ(alarmEditorRuns[0].m_strText, "1");  // Modify
    EXPECT_EQ(doc.GetAlarmCount(), 3u);

    Select(alarmList, {0});
    // With row 0 selected, Shift extends the selection to rows 0 through 2. With more than one row
    // selected, the double-click adds a new empty reminder instead.
    DoubleClick(alarmList, RowCenter(alarmList, 2), Qt::ShiftModifier);
    ASSERT_EQ(alarmEditorRuns.size(), 2u);
    EXPECT_TRUE(alarmEditorRuns[1].m_strText.empty());  // Add
    EXPECT_EQ(doc.GetAlarmCount(), 4u);
}

TEST_F(ListsDlgTest, DoubleClickingAnEmptyListAddsAnEntry) {
    const auto dialog = Open();
    // On an empty list the point hits no row, and the double-click still adds an entry.
    DoubleClick(alarmList, QPoint(40, 40));
    EXPECT_EQ(alarmEditorRuns.size(), 1u);
    EXPECT_EQ(doc.GetAlarmCount(), 1u);

    tabs->setCurrentIndex(R::kDates);
    clock.Set(DateTime(2024, 7, 2, 8, 0, 0));
    // The new note takes the clock's time at the moment of the double-click, not the time the
    // window opened.
    DoubleClick(dayList, QPoint(40, 40));
    ASSERT_EQ(dayEditorRuns.size(), 1u);
    EXPECT_EQ(dayEditorRuns[0].m_dtDate.ToIso(), "2024-07-02T08:00:00");
    EXPECT_EQ(doc.GetDayCount(), 1u);
}

TEST_F(ListsDlgTest, ReminderContextMenuTogglesActive) {
    AddAlarms(2);
    // A Fired reminder shows as checked, so triggering Active turns it Inactive and OnCommand
    // turns it back to Armed. Row 1 stays selected and its icon updates each time.
    doc.GetAlarm(1)->m_nState = CAlarmLine::Fired;
    doc.SetModifiedFlag(false);
    const auto dialog = Open();
    Select(alarmList, {1});
    // The menu is owned by the caller; the Active entry appears only on the Reminders tab, as the
    // Dates menu below shows.
    const std::unique_ptr<QMenu> menu = dialog->MakeContextMenu();
    EXPECT_EQ(MenuTexts(menu.get()), QStringList({"Active", "Add", "Delete", "Modify"}));
    QAction* active = MenuAction(menu.get(), R::kActive);
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->isCheckable());
    EXPECT_TRUE(active->isChecked());

    active->trigger();
    EXPECT_EQ(doc.GetAlarm(1)->m_nState, CAlarmLine::Inactive);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(alarmList->selectedItems(), QList<QTreeWidgetItem*>{alarmList->topLevelItem(1)});
    EXPECT_EQ(alarmList->topLevelItem(1)->icon(0).pixmap(16, 16).toImage(),
              ReminderStateIcon::Pixmap(false).toImage());

    dialog->OnCommand(R::kActive);
    EXPECT_EQ(doc.GetAlarm(1)->m_nState, CAlarmLine::Armed);
}

TEST_F(ListsDlgTest, ContextMenuEntriesAreEnabledAsTheCommands) {
    AddAlarms(3);
    AddDay("x", Now(), CDayInfo::Once);
    const auto dialog = Open();
    Select(alarmList, {0, 2});
    {
        // Entries mirror IsCommandEnabled for the two selected rows. Triggering Delete goes
        // through the asker (answered yes), leaving only "1". The block ends this menu's life
        // before the next one is built.
        const std::unique_ptr<QMenu> menu = dialog->MakeContextMenu();
        EXPECT_FALSE(MenuAction(menu.get(), R::kActive)->isEnabled());
        EXPECT_TRUE(MenuAction(menu.get(), R::kAdd)->isEnabled());
        EXPECT_TRUE(MenuAction(menu.get(), R::kDelete)->isEnabled());
        EXPECT_FALSE(MenuAction(menu.get(), R::kModify)->isEnabled());
        MenuAction(menu.get(), R::kDelete)->trigger();
    }
    EXPECT_EQ(Column(alarmList, 1), QStringList({"1"}));

    tabs->setCurrentIndex(R::kDates);
    const std::unique_ptr<QMenu> menu = dialog->MakeContextMenu();
    EXPECT_EQ(MenuTexts(menu.get()), QStringList({"Add", "Delete", "Modify"}));
    // No note is selected on the Dates tab, so Delete is off.
    EXPECT_FALSE(MenuAction(menu.get(), R::kDelete)->isEnabled());
}

TEST_F(ListsDlgTest, DayNoteChangesTellTheCalendar) {
    AddDay("a", Now(), CDayInfo::Once);
    AddDay("b", Now(), CDayInfo::Once);
    AddAlarms(1);
    const auto dialog = Open();
    QSignalSpy notes(dialog.get(), &CListsDlg::dayNotesChanged);

    // The current tab is still Reminders, so this adds a reminder and emits no signal.
    dialog->OnCommand(R::kAdd);  // a reminder
    EXPECT_EQ(notes.count(), 0);

    tabs->setCurrentIndex(R::kDates);
    editorOk = false;
    // A rejected add emits nothing. Each accepted note change (add, modify, delete) emits exactly
    // one signal.
    ClickButton(addButton);
    EXPECT_EQ(notes.count(), 0);
    editorOk = true;
    ClickButton(addButton);
    EXPECT_EQ(notes.count(), 1);
    Select(dayList, {0});
    ClickButton(modifyButton);
    EXPECT_EQ(notes.count(), 2);
    // Row 0 was modified and the added note was appended as row 2.
    EXPECT_EQ(Column(dayList, 1), QStringList({"from the editor", "b", "from the editor"}));
    Select(dayList, {1, 2});
    ClickButton(deleteButton);
    EXPECT_EQ(notes.count(), 3);
    EXPECT_EQ(Column(dayList, 1), QStringList({"from the editor"}));
}

TEST_F(ListsDlgTest, ANewNoteIsDatedWhenItIsAdded) {
    const auto dialog = Open();
    tabs->setCurrentIndex(R::kDates);
    clock.Set(DateTime(2024, 9, 1, 6, 0, 0));  // the window has been open a long time
    ClickButton(addButton);
    ASSERT_EQ(dayEditorRuns.size(), 1u);
    EXPECT_EQ(dayEditorRuns[0].m_dtDate.ToIso(), "2024-09-01T06:00:00");
}

TEST_F(ListsDlgTest, CalendarRequestAddsANoteForThatDate) {
    const auto dialog = Open();
    QSignalSpy notes(dialog.get(), &CListsDlg::dayNotesChanged);
    // The request switches to the Dates tab and adds a note dated exactly the given day at
    // midnight, then emits one signal.
    dialog->OnCalendarRequest(DateTime(2024, 12, 24));
    EXPECT_EQ(dialog->CurrentTab(), R::kDates);
    ASSERT_EQ(dayEditorRuns.size(), 1u);
    EXPECT_EQ(dayEditorRuns[0].m_dtDate.ToIso(), "2024-12-24T00:00:00");
    EXPECT_EQ(notes.count(), 1);
    EXPECT_EQ(Column(dayList, 2), QStringList({"12/24/2024"}));

    ClickButton(addButton);  // the request's date is not kept
    ASSERT_EQ(dayEditorRuns.size(), 2u);
    EXPECT_TRUE(dayEditorRuns[1].m_dtDate.SameAs(Now()));
}

TEST_F(ListsDlgTest, RefreshShowsChangesMadeElsewhere) {
    AddAlarms(1);
    const auto dialog = Open();
    // Changes made directly to the document are not shown until Refresh refills both lists.
    doc.GetAlarm(0)->m_strText = "changed";
    AddDay("new", Now(), CDayInfo::Once);
    EXPECT_EQ(Column(alarmList, 1), QStringList({"0"}));
    dialog->Refresh();
    EXPECT_EQ(Column(alarmList, 1), QStringList({"changed"}));
    EXPECT_EQ(Column(dayList, 1), QStringList({"new"}));
}

TEST_F(ListsDlgTest, TextsFollowTheInterfaceLanguage) {
    AddAlarm("Walk", DateTime(2024, 1, 1, 7, 30, 0), 1);
    AddDay("Market", DateTime(2024, 5, 14), CDayInfo::Weekly, 4);
    const auto dialog = Open();
    {
        const ScopedLanguage russian(StringTable::kRussian);
        EXPECT_EQ(tabs->tabText(0), "Напоминания");
        EXPECT_EQ(tabs->tabText(1), "Даты");
        EXPECT_EQ(alarmList->headerItem()->text(1), "Описание");
        EXPECT_EQ(addButton->toolTip(), "Добавить");
        EXPECT_EQ(Column(alarmList, 2), QStringList({"Ежедневно: 07:30"}));
        EXPECT_EQ(Column(dayList, 2).value(0).toLower(), "пятница");
        Select(alarmList, {0});
        const std::unique_ptr<QMenu> menu = dialog->MakeContextMenu();
        EXPECT_EQ(MenuTexts(menu.get()),
                  QStringList({"Включено", "Добавить", "Удалить", "Изменить"}));
    }
    EXPECT_EQ(tabs->tabText(0), "Reminders");
    EXPECT_EQ(Column(dayList, 2), QStringList({"Friday"}));
}

TEST_F(ListsDlgTest, SkinColoursPaintTheWindowAndTheLists) {
    const auto dialog = Open();
    CProfile store;
    store.m_bSaveOnDestroy = false;
    // The profile comes from test data, and m_bSaveOnDestroy is false so it is not written back.
    // The lists' highlight colours are taken from the system palette's Button and HighlightedText
    // colours in both Active and Inactive groups.
    ASSERT_TRUE(store.Load(std::string(ZRV_TEST_DATA) + "/alarm/lists_skin.xml"));
    dialog->ApplySkin(store);
    const QPalette system = QApplication::palette();
    EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    for (QTreeWidget* list : {alarmList, dayList}) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QPalette p = list->palette();
            EXPECT_EQ(p.color(group, QPalette::Base), QColor(0xFF, 0xF8, 0xDC));
            EXPECT_EQ(p.color(group, QPalette::Text), QColor(0x80, 0x00, 0x00));
            EXPECT_EQ(p.color(group, QPalette::Highlight),
                      system.color(QPalette::Active, QPalette::Button));
            EXPECT_EQ(p.color(group, QPalette::HighlightedText),
                      system.color(QPalette::Active, QPalette::HighlightedText));
        }
    }
}

TEST_F(ListsDlgTest, TheCloseButtonHidesTheWindowAndSaysSo) {
    const auto dialog = Open();
    QSignalSpy closed(dialog.get(), &CListsDlg::closed);
    // The close button and the window's own close box both hide the window and emit closed once
    // each. The dialog survives, since show works again.
    ClickButton(Control<QPushButton>(dialog.get(), "closeButton"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(closed.count(), 1);
    dialog->show();
    dialog->close();  // the window's own close box
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(closed.count(), 2);
}

}  // namespace

namespace {

// The keys of the buttons, pressed in the list that has the keyboard.
TEST_F(ListsDlgTest, InsertDeleteAndEnterAreTheKeysOfTheButtons) {
    AddAlarms(4);
    AddDay("Pay day", DateTime(2024, 5, 31, 0, 0, 0), CDayInfo::Monthly);
    const auto dialog = Open();
    // The window is made active and the list focused so key clicks reach the list the way the
    // user's keys would.
    QApplication::setActiveWindow(dialog.get());
    alarmList->setFocus();
    const auto press = [this](int key) { QTest::keyClick(alarmList, Qt::Key(key)); };

    // Enter modifies exactly one selected reminder, and nothing else.
    Select(alarmList, {0, 1});
    // Return with two rows selected opens no editor; Return and the keypad Enter each modify a
    // single selected row.
    press(Qt::Key_Return);
    EXPECT_TRUE(alarmEditorRuns.empty());
    Select(alarmList, {1});
    press(Qt::Key_Return);
    ASSERT_EQ(alarmEditorRuns.size(), 1u);
    EXPECT_EQ(alarmEditorRuns[0].m_strText, "1");
    Select(alarmList, {2});
    press(Qt::Key_Enter);  // the keypad's
    ASSERT_EQ(alarmEditorRuns.size(), 2u);
    EXPECT_EQ(alarmEditorRuns[1].m_strText, "2");
    EXPECT_EQ(Column(alarmList, 1), QStringList({"0", "from the editor", "from the editor", "3"}));

    // Delete removes the selected ones; with none selected it does nothing.
    Select(alarmList, {0, 3});
    // Two rows selected means the asker is consulted; deleteAnswer is true, so both go. Delete
    // with nothing selected removes nothing.
    press(Qt::Key_Delete);
    EXPECT_EQ(Column(alarmList, 1), QStringList({"from the editor", "from the editor"}));
    Select(alarmList, {});
    press(Qt::Key_Delete);
    EXPECT_EQ(doc.GetAlarmCount(), 2u);

    // Insert adds to the list of the tab shown.
    press(Qt::Key_Insert);
    EXPECT_EQ(doc.GetAlarmCount(), 3u);
    tabs->setCurrentIndex(R::kDates);
    dayList->setFocus();
    // Insert and Delete act on the Dates list once that tab is shown, leaving the reminders' count
    // unchanged.
    QTest::keyClick(dayList, Qt::Key_Insert);
    EXPECT_EQ(doc.GetDayCount(), 2u);
    Select(dayList, {0});
    QTest::keyClick(dayList, Qt::Key_Delete);
    EXPECT_EQ(doc.GetDayCount(), 1u);
    EXPECT_EQ(doc.GetAlarmCount(), 3u);
}

}  // namespace
