// The lists window's safety nets: a question before several entries go,
// Edit > Undo (Ctrl+Z) for the last change, and refills that keep the
// selection when the document changes under the window.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "alarm/lists/listcommandrules.h"
#include "alarm/lists/listsdlg.h"
#include "liststesthelpers.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

using R = ListCommandRules;

// Column 1, the descriptions, in row order.
QStringList Texts(const QTreeWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        texts << list->topLevelItem(i)->text(1);
    }
    return texts;
}

// Indexes of selected rows in ascending order.
std::vector<int> SelectedRows(const QTreeWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->isSelected()) {
            rows.push_back(i);
        }
    }
    return rows;
}

class ListsEditingTest : public ::testing::Test {
protected:
    // Five reminders a to e and five notes "note a" to "note e", all on one date. The modified
    // flag is cleared so tests see only the window's changes.
    ListsEditingTest() : clock(DateTime(2024, 5, 15, 10, 15, 42)), doc(clock) {
        for (const char* text : {"a", "b", "c", "d", "e"}) {
            CAlarmLine line(DateTime(2024, 6, 1, 9, 0, 0), 60);
            line.m_strText = text;
            doc.AddAlarm(line);
            CDayInfo day(DateTime(2024, 6, 1, 0, 0, 0));
            day.m_strText = std::string("note ") + text;
            doc.AddDay(day);
        }
        doc.SetModifiedFlag(false);
    }

    std::unique_ptr<CListsDlg> Open() {
        auto dialog = std::make_unique<CListsDlg>(doc, clock);
        // Both editors accept and append " (edited)", so any modify is visible in the row text.
        dialog->SetEditorRunners(
            [](CAlarmLine& line) {
                line.m_strText += " (edited)";
                return true;
            },
            [](CDayInfo& day) {
                day.m_strText += " (edited)";
                return true;
            });
        dialog->SetDeleteAsker([this](int tab, int count) {
            questions.emplace_back(tab, count);
            return answer;
        });
        dialog->show();
        // Made active so the Ctrl+Z shortcut and key clicks reach the window.
        QApplication::setActiveWindow(dialog.get());
        alarmList = Control<QTreeWidget>(dialog.get(), "alarmList");
        dayList = Control<QTreeWidget>(dialog.get(), "dayList");
        tabs = Control<QTabWidget>(dialog.get(), "tabs");
        undo = Control<QAction>(dialog.get(), "undoAction");
        return dialog;
    }

    static void Select(QTreeWidget* list, std::initializer_list<int> rows) {
        list->clearSelection();
        for (int row : rows) {
            list->topLevelItem(row)->setSelected(true);
        }
    }

    ManualClock clock;
    CAlarmDoc doc;
    bool answer = true;
    std::vector<std::pair<int, int>> questions;  // tab, count
    QTreeWidget* alarmList = nullptr;
    QTreeWidget* dayList = nullptr;
    QTabWidget* tabs = nullptr;
    QAction* undo = nullptr;
};

TEST_F(ListsEditingTest, DeletingSeveralEntriesAsksFirstAndNoKeepsThem) {
    const auto dialog = Open();
    Select(alarmList, {1, 3});
    // Answering no leaves all five reminders, the document unmodified and Undo disabled.
    answer = false;
    ClickButton(Control<QPushButton>(dialog.get(), "deleteButton"));
    EXPECT_EQ(questions, (std::vector<std::pair<int, int>>{{R::kReminders, 2}}));
    EXPECT_EQ(doc.GetAlarmCount(), 5u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(undo->isEnabled()) << "nothing happened that could be undone";

    answer = true;
    // OnCommand asks again (the second {kReminders, 2}), and this time b and d go.
    dialog->OnCommand(R::kDelete);
    EXPECT_EQ(Texts(alarmList), QStringList({"a", "c", "e"}));

    // One entry goes without a question; so do notes, asked about as notes.
    Select(alarmList, {0});
    // A single entry is deleted without a question; the log gains nothing here.
    dialog->OnCommand(R::kDelete);
    EXPECT_EQ(Texts(alarmList), QStringList({"c", "e"}));
    dialog->SetCurrentTab(R::kDates);
    Select(dayList, {0, 1, 2});
    QSignalSpy notes(dialog.get(), &CListsDlg::dayNotesChanged);
    dialog->OnCommand(R::kDelete);
    // Three notes produce a question with kDates and count 3, and their removal emits one
    // dayNotesChanged.
    EXPECT_EQ(questions, (std::vector<std::pair<int, int>>{
                             {R::kReminders, 2}, {R::kReminders, 2}, {R::kDates, 3}}));
    EXPECT_EQ(Texts(dayList), QStringList({"note d", "note e"}));
    EXPECT_EQ(notes.count(), 1);
}

TEST_F(ListsEditingTest, TheQuestionCountsTheEntriesInTheInterfaceLanguage) {
    struct Case {
        int language;
        const char* reminders;
        const char* notes;
    } const cases[] = {
        {StringTable::kEnglish, "Delete the 3 selected reminders?", "Delete the 2 selected notes?"},
        {StringTable::kRussian, "Удалить выбранные напоминания (3)?",
         "Удалить выбранные заметки (2)?"},
        {StringTable::kUkrainian, "Видалити вибрані нагадування (3)?",
         "Видалити вибрані нотатки (2)?"},
    };
    for (const Case& c : cases) {
        const ScopedLanguage language(c.language);
        // DeleteQuestion is static and puts the count into the sentence in each language's own
        // word order.
        EXPECT_EQ(CListsDlg::DeleteQuestion(R::kReminders, 3), QString::fromUtf8(c.reminders));
        EXPECT_EQ(CListsDlg::DeleteQuestion(R::kDates, 2), QString::fromUtf8(c.notes));
    }
}

TEST_F(ListsEditingTest, EditUndoTakesTheLastDeleteBackWithTheKeyOrTheMenu) {
    const auto dialog = Open();
    auto* menuBar = Control<QMenuBar>(dialog.get(), "menuBar");
    auto* editMenu = Control<QMenu>(dialog.get(), "editMenu");
    ASSERT_TRUE(menuBar->actions().contains(editMenu->menuAction()));
    EXPECT_EQ(editMenu->title(), "&Edit");
    EXPECT_EQ(undo->text(), "&Undo");
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(dialog->CanUndo());

    Select(alarmList, {0, 2, 4});
    dialog->OnCommand(R::kDelete);
    ASSERT_EQ(Texts(alarmList), QStringList({"b", "d"}));
    EXPECT_TRUE(undo->isEnabled());
    // Cleared here so the IsModified check after the undo proves the undo itself marked the
    // document.
    doc.SetModifiedFlag(false);

    // Ctrl+Z from the Dates tab: the reminders come back, shown and selected.
    dialog->SetCurrentTab(R::kDates);
    dayList->setFocus();
    // Ctrl+Z pressed in the day list still undoes the reminders' delete. It switches back to
    // Reminders and reselects the restored rows at their old indexes 0, 2 and 4. Undo is disabled
    // afterwards because only the last change can be taken back.
    QTest::keyClick(dayList, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Texts(alarmList), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(dialog->CurrentTab(), R::kReminders);
    EXPECT_EQ(SelectedRows(alarmList), std::vector<int>({0, 2, 4}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(undo->isEnabled());

    // The notes' delete, taken back from the menu, tells the calendar.
    dialog->SetCurrentTab(R::kDates);
    Select(dayList, {1});
    dialog->OnCommand(R::kDelete);
    // The spy starts after the delete, so it counts only the signal from the undo.
    QSignalSpy notes(dialog.get(), &CListsDlg::dayNotesChanged);
    undo->trigger();
    EXPECT_EQ(Texts(dayList), QStringList({"note a", "note b", "note c", "note d", "note e"}));
    EXPECT_EQ(notes.count(), 1);
}

TEST_F(ListsEditingTest, EditUndoTakesBackAnEditAndAnActiveToggle) {
    const auto dialog = Open();
    Select(alarmList, {1});
    // Undo restores the modified text; undoing the Active toggle restores Armed and keeps row 3
    // selected.
    dialog->OnCommand(R::kModify);
    ASSERT_EQ(Texts(alarmList)[1], "b (edited)");
    undo->trigger();
    EXPECT_EQ(Texts(alarmList)[1], "b");

    Select(alarmList, {3});
    dialog->OnCommand(R::kActive);
    ASSERT_EQ(doc.AlarmAt(3)->m_nState, CAlarmLine::Inactive);
    undo->trigger();
    EXPECT_EQ(doc.AlarmAt(3)->m_nState, CAlarmLine::Armed);
    EXPECT_EQ(SelectedRows(alarmList), std::vector<int>({3}));
}

TEST_F(ListsEditingTest, TheEditMenuSpeaksTheInterfaceLanguage) {
    const auto dialog = Open();
    auto* editMenu = Control<QMenu>(dialog.get(), "editMenu");
    struct Case {
        int language;
        const char* menu;
        const char* undo;
    } const cases[] = {
        {StringTable::kRussian, "&Правка", "&Отменить"},
        {StringTable::kUkrainian, "&Редагування", "&Скасувати"},
    };
    for (const Case& c : cases) {
        const ScopedLanguage language(c.language);
        EXPECT_EQ(editMenu->title(), QString::fromUtf8(c.menu));
        EXPECT_EQ(undo->text(), QString::fromUtf8(c.undo));
    }
}

TEST_F(ListsEditingTest, ANewDocumentForgetsWhatCouldBeUndone) {
    const auto dialog = Open();
    Select(alarmList, {0, 1});
    dialog->OnCommand(R::kDelete);
    // After ForgetUndo, the disabled action does nothing when triggered, so the two deleted
    // reminders stay gone: 5 - 2 = 3.
    dialog->ForgetUndo();
    EXPECT_FALSE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(doc.GetAlarmCount(), 3u);
}

// The tick changes reminders in place: a refill keeps what the user selected
// and where the list was scrolled to. Rows that came or went end the selection.
TEST_F(ListsEditingTest, ARefillKeepsTheSelectionWhileTheRowsStay) {
    const auto dialog = Open();
    Select(alarmList, {1, 3});
    // Changing a field in place keeps the row count, so Refresh keeps rows 1 and 3 selected.
    // Removing row 4 changes the count, and the refill clears the selection.
    doc.AlarmAt(1)->m_dtTime = DateTime(2024, 6, 1, 9, 5, 0);  // postponed
    dialog->Refresh();
    EXPECT_EQ(SelectedRows(alarmList), std::vector<int>({1, 3}));

    doc.RemoveAlarm(4);
    dialog->Refresh();
    EXPECT_TRUE(SelectedRows(alarmList).empty());
}

}  // namespace
