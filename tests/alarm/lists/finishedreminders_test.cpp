// Reminders that are done in the lists window: greyed, said as done, with
// the moment they rang or were due; "Hide finished" leaves them out of the
// list without touching them, and the commands keep working on the records
// the user sees.
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "alarm/lists/listcommandrules.h"
#include "alarm/lists/listsdlg.h"
#include "liststesthelpers.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

using R = ListCommandRules;

const DateTime kNow(2024, 5, 15, 10, 15, 42);

struct Reminder {
    const char* text;
    DateTime time;
    int32_t state = CAlarmLine::Armed;
    bool daily = false;
    bool timer = false;
    DateTime rang = DateTime::MakeInvalid();
    // What the list shows.
    const char* shownTime;
    const char* timeTip;  // empty for a reminder that is not done
    const char* state_;   // the state as said
};

// Each window is 60 seconds long.
const Reminder kReminders[] = {
    {"Future", DateTime(2024, 5, 20, 9, 0, 0), CAlarmLine::Armed, false, false,
     DateTime::MakeInvalid(), "5/20/2024 9:00 AM", "", "Active"},
    {"Rang", DateTime(2024, 5, 14, 8, 0, 0), CAlarmLine::Armed, false, false,
     DateTime(2024, 5, 14, 8, 0, 3), "5/14/2024 8:00 AM", "Rang at 5/14/2024 8:00 AM", "Done"},
    {"Not seen", DateTime(2024, 5, 1, 18, 30, 0), CAlarmLine::Fired, false, false,
     DateTime::MakeInvalid(), "5/1/2024 6:30 PM", "Due at 5/1/2024 6:30 PM; not seen ringing",
     "Done"},
    {"Switched off", DateTime(2024, 5, 2, 7, 0, 0), CAlarmLine::Inactive, false, false,
     DateTime::MakeInvalid(), "5/2/2024 7:00 AM", "", "Inactive"},
    {"Daily", DateTime(2001, 1, 1, 7, 30, 0), CAlarmLine::Armed, true, false,
     DateTime::MakeInvalid(), "Daily: 7:30 AM", "", "Active"},
    // A timer whose countdown ended shows when, not how long it was.
    {"Timer", DateTime(2024, 5, 15, 9, 0, 0), CAlarmLine::Armed, false, true,
     DateTime(2024, 5, 15, 9, 0, 0), "5/15/2024 9:00 AM", "Rang at 5/15/2024 9:00 AM", "Done"},
    // Still inside its window.
    {"Showing", DateTime(2024, 5, 15, 10, 15, 0), CAlarmLine::Armed, false, false,
     DateTime(2024, 5, 15, 10, 15, 0), "5/15/2024 10:15 AM", "", "Active"},
    // It rang before its time was changed: that ring was another window's.
    {"Moved", DateTime(2024, 5, 10, 12, 0, 0), CAlarmLine::Armed, false, false,
     DateTime(2024, 5, 3, 12, 0, 0), "5/10/2024 12:00 PM",
     "Due at 5/10/2024 12:00 PM; not seen ringing", "Done"},
};
constexpr bool kDone[] = {false, true, true, false, false, true, false, true};

class FinishedRemindersTest : public ::testing::Test {
protected:
    FinishedRemindersTest() : clock(kNow), doc(clock) {
        for (const Reminder& r : kReminders) {
            CAlarmLine line(r.time, 60);
            line.m_strText = r.text;
            line.m_nState = r.state;
            line.m_bDaily = r.daily;
            line.m_bTimer = r.timer;
            line.m_nTimerMinutes = r.timer ? 5 : 0;
            line.SetRang(r.rang);
            doc.AddAlarm(line);
        }
    }
    ~FinishedRemindersTest() override {
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
    }

    std::unique_ptr<CListsDlg> Open() {
        auto dialog = std::make_unique<CListsDlg>(doc, clock);
        dialog->SetEditorRunners(
            [this](CAlarmLine& line) {
                edited.push_back(line.m_strText);
                return false;
            },
            [](CDayInfo&) { return false; });
        dialog->SetDeleteAsker([](int, int) { return true; });
        dialog->show();
        list = Control<QTreeWidget>(dialog.get(), "alarmList");
        hide = Control<QCheckBox>(dialog.get(), "hideFinished");
        return dialog;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
            texts.push_back(doc.AlarmAt(i)->m_strText);
        }
        return texts;
    }

    ManualClock clock;
    CAlarmDoc doc;
    QTreeWidget* list = nullptr;
    QCheckBox* hide = nullptr;
    std::vector<std::string> edited;
};

TEST_F(FinishedRemindersTest, DoneRemindersAreGreyedWithTheMomentTheyRang) {
    const auto dialog = Open();
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(std::size(kReminders)));
    const QBrush grey = list->palette().brush(QPalette::Disabled, QPalette::Text);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const Reminder& r = kReminders[row];
        const QTreeWidgetItem* item = list->topLevelItem(row);
        SCOPED_TRACE(r.text);
        EXPECT_EQ(item->text(2), r.shownTime);
        EXPECT_EQ(item->toolTip(2), r.timeTip);
        EXPECT_EQ(item->toolTip(0), r.state_);
        EXPECT_EQ(item->data(1, Qt::AccessibleDescriptionRole).toString(), r.state_);
        EXPECT_EQ(item->foreground(1) == grey, kDone[row]);
        EXPECT_EQ(item->foreground(2) == grey, kDone[row]);
        EXPECT_FALSE(item->isHidden());
    }
    EXPECT_FALSE(hide->isChecked());
}

TEST_F(FinishedRemindersTest, HideFinishedLeavesThemOutAndTheCommandsTheirRecords) {
    const auto dialog = Open();
    QSignalSpy changed(dialog.get(), &CListsDlg::hideFinishedChanged);
    // A done reminder chosen before the box is ticked is no longer chosen.
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(4)->setSelected(true);
    ClickButton(hide);
    EXPECT_TRUE(dialog->HidesFinished());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.first().first().toBool());
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        EXPECT_EQ(list->topLevelItem(row)->isHidden(), kDone[row]) << kReminders[row].text;
    }
    EXPECT_FALSE(list->topLevelItem(1)->isSelected());
    EXPECT_TRUE(list->topLevelItem(4)->isSelected());

    // Modify works on the reminder the user sees, after hidden rows.
    list->clearSelection();
    list->topLevelItem(6)->setSelected(true);
    dialog->OnCommand(R::kModify);
    EXPECT_EQ(edited, std::vector<std::string>{"Showing"});

    // Selecting everything and deleting it takes what shows; the hidden
    // reminders stay.
    list->selectAll();
    dialog->OnCommand(R::kDelete);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Rang", "Not seen", "Timer", "Moved"}));
    EXPECT_EQ(list->topLevelItemCount(), 4);
    EXPECT_FALSE(Control<QPushButton>(dialog.get(), "deleteButton")->isEnabled());

    // Cleared, they come back.
    ClickButton(hide);
    EXPECT_FALSE(dialog->HidesFinished());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_FALSE(changed.last().first().toBool());
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        EXPECT_FALSE(list->topLevelItem(row)->isHidden());
    }
}

// The frame puts the stored choice back; that is no change of the user's.
TEST_F(FinishedRemindersTest, TheStoredChoiceIsPutBack) {
    const auto dialog = Open();
    QSignalSpy changed(dialog.get(), &CListsDlg::hideFinishedChanged);
    dialog->SetHideFinished(true);
    EXPECT_TRUE(hide->isChecked());
    EXPECT_TRUE(list->topLevelItem(1)->isHidden());
    // The document changes: the refilled list still hides them.
    dialog->Refresh();
    EXPECT_TRUE(list->topLevelItem(1)->isHidden());
    EXPECT_FALSE(list->topLevelItem(0)->isHidden());
    // Time passes: the reminder still in its window is done at the next refill.
    clock.Set(DateTime(2024, 5, 15, 10, 16, 1));
    dialog->Refresh();
    EXPECT_TRUE(list->topLevelItem(6)->isHidden());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(FinishedRemindersTest, TheBoxAndTheWordInEveryLanguage) {
    struct Case {
        int language;
        const char* box;
        const char* done;
    } const cases[] = {
        {StringTable::kEnglish, "Hide &finished", "Done"},
        {StringTable::kRussian, "Скрыть &завершённые", "Выполнено"},
        {StringTable::kUkrainian, "Приховати &завершені", "Виконано"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        StringTable::Instance().SetLanguage(c.language);
        const auto dialog = Open();
        EXPECT_EQ(hide->text(), QString::fromUtf8(c.box));
        EXPECT_EQ(list->topLevelItem(1)->toolTip(0), QString::fromUtf8(c.done));
        EXPECT_FALSE(list->topLevelItem(1)->toolTip(2).isEmpty());
        // Its letter is its own in the window.
        const QStringList letters = AcceleratorLetters(dialog.get());
        EXPECT_EQ(letters.count(hide->text().mid(hide->text().indexOf('&') + 1, 1).toLower()), 1)
            << letters.join(",").toStdString();
    }
}

}  // namespace
