#include "alarm/dialogs/turnoffcontroller.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "alarm/dialogs/postponedlg.h"
#include "dialogtesthelpers.h"
#include "model/manualclock.h"

namespace {

struct StopCall {
    bool executeExitAction;
    int32_t postponeSeconds;
    bool operator==(const StopCall&) const = default;
};

class TurnOffControllerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Dialogs are released with deleteLater; let that happen before the next test counts them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static int OpenDialogs() {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CPostPoneDlg*>(widget) != nullptr && widget->isVisible()) {
                ++count;
            }
        }
        return count;
    }

    ManualClock m_clock{DateTime(2024, 5, 15, 10, 17, 42)};
    std::vector<StopCall> m_calls;
    TurnOffController m_controller{m_clock, [this](bool execute, int32_t seconds) {
                                       m_calls.push_back({execute, seconds});
                                   }};
};

TEST_F(TurnOffControllerTest, OkStopsTheAlarmsWithWhatWasChosen) {
    struct Case {
        const char* what;
        std::function<void(CPostPoneDlg*)> choose;
        StopCall expected;
    } const cases[] = {
        {"turn off, exit action unticked", [](CPostPoneDlg*) {}, {false, 0}},
        {"turn off, exit action ticked",
         [](CPostPoneDlg* d) { ClickButton(Control<QCheckBox>(d, "executeExitActionBox")); },
         {true, 0}},
        {"remind in 15 minutes",
         [](CPostPoneDlg* d) {
             ClickButton(Control<QRadioButton>(d, "remindInRadio"));
             Control<QComboBox>(d, "minutesList")->setCurrentText("15");
         },
         {false, 900}},
        {"remind in the first entry",
         [](CPostPoneDlg* d) { ClickButton(Control<QRadioButton>(d, "remindInRadio")); },
         {false, 300}},
        {"remind on tomorrow, time untouched",
         [](CPostPoneDlg* d) {
             ClickButton(Control<QRadioButton>(d, "remindOnRadio"));
             QDateEdit* date = Control<QDateEdit>(d, "dateField");
             date->setDate(date->date().addDays(1));
         },
         {false, 86400}},
        {"remind on yesterday goes back",
         [](CPostPoneDlg* d) {
             ClickButton(Control<QRadioButton>(d, "remindOnRadio"));
             QDateEdit* date = Control<QDateEdit>(d, "dateField");
             date->setDate(date->date().addDays(-1));
         },
         {false, -86400}},
        {"ticked box ignored outside turn off",
         [](CPostPoneDlg* d) {
             ClickButton(Control<QCheckBox>(d, "executeExitActionBox"));
             ClickButton(Control<QRadioButton>(d, "remindInRadio"));
             Control<QComboBox>(d, "minutesList")->setCurrentText("60");
         },
         {false, 3600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_calls.clear();
        m_controller.OnTurnOff();
        CPostPoneDlg* dialog = m_controller.Dialog();
        ASSERT_NE(dialog, nullptr);
        c.choose(dialog);
        ClickButton(Control<QPushButton>(dialog, "okButton"));

        EXPECT_EQ(m_controller.Dialog(), nullptr);
        EXPECT_EQ(m_calls, std::vector<StopCall>({c.expected}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TurnOffControllerTest, RemindOnCountsFromWhenTheDialogOpened) {
    m_controller.OnTurnOff();
    CPostPoneDlg* dialog = m_controller.Dialog();
    ASSERT_NE(dialog, nullptr);
    // Time going on while the dialog is open does not change the distance to the picked date.
    m_clock.Set(DateTime(2024, 5, 15, 10, 20, 0));
    ClickButton(Control<QRadioButton>(dialog, "remindOnRadio"));
    QDateEdit* date = Control<QDateEdit>(dialog, "dateField");
    date->setDate(QDate(2024, 5, 17));
    ClickButton(Control<QPushButton>(dialog, "okButton"));

    EXPECT_EQ(m_calls, std::vector<StopCall>({{false, 2 * 86400}}));
}

TEST_F(TurnOffControllerTest, CancelStopsNothing) {
    m_controller.OnTurnOff();
    CPostPoneDlg* dialog = m_controller.Dialog();
    ASSERT_NE(dialog, nullptr);
    ClickButton(Control<QRadioButton>(dialog, "remindInRadio"));
    Control<QComboBox>(dialog, "minutesList")->setCurrentText("30");
    ClickButton(Control<QPushButton>(dialog, "cancelButton"));

    EXPECT_EQ(m_controller.Dialog(), nullptr);
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(TurnOffControllerTest, TurningOffTwiceOpensOneDialog) {
    m_controller.OnTurnOff();
    CPostPoneDlg* first = m_controller.Dialog();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    m_controller.OnTurnOff();

    EXPECT_EQ(m_controller.Dialog(), first);
    EXPECT_EQ(OpenDialogs(), 1);
    EXPECT_TRUE(m_calls.empty());

    // Once it is closed, the next turn-off opens a fresh one.
    ClickButton(Control<QPushButton>(first, "cancelButton"));
    EXPECT_EQ(OpenDialogs(), 0);
    m_controller.OnTurnOff();
    EXPECT_NE(m_controller.Dialog(), nullptr);
    EXPECT_EQ(OpenDialogs(), 1);
}

TEST_F(TurnOffControllerTest, OpenedDialogStartsFromNow) {
    m_clock.Set(DateTime(2024, 12, 31, 23, 59, 30));
    m_controller.OnTurnOff();
    CPostPoneDlg* dialog = m_controller.Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Control<QDateEdit>(dialog, "dateField")->date(), QDate(2024, 12, 31));
    EXPECT_EQ(dialog->Choice().m_dtRemindOn, DateTime(2024, 12, 31, 23, 59, 30));
}

}  // namespace
