// The turn-off dialog over the real engine in simulated time: what the user
// chooses in the dialog is what happens to the reminders it was opened for,
// and to no other.
#include "alarm/dialogs/turnoffcontroller.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alarm/alarmsimulation.h"
#include "alarm/dialogs/postponedlg.h"
#include "dialogtesthelpers.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

DateTime At(int h, int m, int s, int day = 15) {
    return DateTime(2024, 5, day, h, m, s);
}

struct StopCall {
    std::vector<std::string> texts;  // the reminders named
    bool executeExitAction;
    int32_t postponeSeconds;
    bool stopped;  // the engine found one of them still showing
    bool operator==(const StopCall&) const = default;
};

class TurnOffControllerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Dialogs are released with deleteLater; let that happen before the next test counts them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CAlarmLine& Add(const std::string& text, DateTime time, int showSeconds = 60) {
        CAlarmLine a(time, showSeconds);
        a.m_strText = text;
        m_doc.AddAlarm(a);
        return *m_doc.GetAlarm(m_doc.GetAlarmCount() - 1);
    }
    // Ticks as the main window does: the engine, then the open dialog.
    void Run(const DateTime& from, const DateTime& to) {
        for (DateTime t = from; t <= to; t = t + DateTimeSpan::FromSeconds(1)) {
            m_sim.Tick(t);
            m_controller.OnAlarmsChanged();
        }
    }
    CPostPoneDlg* Open() {
        m_controller.OnTurnOff();
        CPostPoneDlg* dialog = m_controller.Dialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    void PostponeMinutes(CPostPoneDlg* d, const char* minutes) {
        ClickButton(Control<QRadioButton>(d, "remindInRadio"));
        Control<QComboBox>(d, "minutesList")->setCurrentText(minutes);
    }
    static void Ok(CPostPoneDlg* d) { ClickButton(Control<QPushButton>(d, "okButton")); }

    static int OpenDialogs() {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CPostPoneDlg*>(widget) != nullptr && widget->isVisible()) {
                ++count;
            }
        }
        return count;
    }
    const CAlarmLine& Alarm(size_t i) { return *m_doc.GetAlarm(i); }
    std::vector<std::string> ShowingTexts() {
        std::vector<std::string> texts;
        for (const ShowingReminder& r : m_sim.engine().ShowingReminders()) {
            texts.push_back(r.text);
        }
        return texts;
    }

    ManualClock m_clock{At(9, 0, 0)};
    CAlarmDoc m_doc{m_clock};
    AlarmSimulation m_sim{m_doc, m_clock, 600};
    std::vector<StopCall> m_calls;
    TurnOffController m_controller{
        m_clock, [this] { return m_sim.engine().ShowingReminders(); },
        [this](const std::vector<ShowingReminder>& which, bool execute, int32_t seconds) {
            StopCall call{{}, execute, seconds, m_sim.engine().StopAlarms(which, execute, seconds)};
            for (const ShowingReminder& r : which) {
                call.texts.push_back(r.text);
            }
            m_calls.push_back(call);
            return call.stopped;
        }};
};

TEST_F(TurnOffControllerTest, OkDoesWhatWasChosen) {
    struct Case {
        const char* what;
        std::function<void(CPostPoneDlg*)> choose;
        bool execute;
        int32_t seconds;
        const char* timeAfter;
        int32_t stateAfter;
    };
    const std::function<void(CPostPoneDlg*, int)> remindOnDaysLater = [](CPostPoneDlg* d,
                                                                         int days) {
        ClickButton(Control<QRadioButton>(d, "remindOnRadio"));
        QDateTimeEdit* field = Control<QDateTimeEdit>(d, "remindOnField");
        field->setDate(field->date().addDays(days));
    };
    const Case cases[] = {
        {"turn off, exit action unticked", [](CPostPoneDlg*) {}, false, 0, "2024-05-15T10:00:00",
         CAlarmLine::Fired},
        {"turn off, exit action ticked",
         [](CPostPoneDlg* d) { ClickButton(Control<QCheckBox>(d, "executeExitActionBox")); }, true,
         0, "2024-05-15T10:00:00", CAlarmLine::Fired},
        // "Remind in" counts from the OK, 5 seconds after the reminder's time.
        {"remind in 15 minutes", [this](CPostPoneDlg* d) { PostponeMinutes(d, "15"); }, false, 905,
         "2024-05-15T10:15:05", CAlarmLine::Armed},
        {"remind in typed 7 minutes", [this](CPostPoneDlg* d) { PostponeMinutes(d, "7"); }, false,
         425, "2024-05-15T10:07:05", CAlarmLine::Armed},
        {"remind in the first entry",
         [](CPostPoneDlg* d) { ClickButton(Control<QRadioButton>(d, "remindInRadio")); }, false,
         305, "2024-05-15T10:05:05", CAlarmLine::Armed},
        {"remind on tomorrow, time untouched", [&](CPostPoneDlg* d) { remindOnDaysLater(d, 1); },
         false, 86400, "2024-05-16T10:00:00", CAlarmLine::Armed},
        {"ticked box ignored outside turn off",
         [this](CPostPoneDlg* d) {
             ClickButton(Control<QCheckBox>(d, "executeExitActionBox"));
             PostponeMinutes(d, "60");
         },
         false, 3605, "2024-05-15T11:00:05", CAlarmLine::Armed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_doc.DeleteAllAlarms();
        m_calls.clear();
        Add("tea", At(10, 0, 0));
        Run(At(10, 0, 0), At(10, 0, 5));
        CPostPoneDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        c.choose(dialog);
        Ok(dialog);

        EXPECT_EQ(m_controller.Dialog(), nullptr);
        EXPECT_EQ(m_calls, std::vector<StopCall>({{{"tea"}, c.execute, c.seconds, true}}));
        EXPECT_EQ(Alarm(0).m_dtTime.ToIso(), c.timeAfter);
        EXPECT_EQ(Alarm(0).m_nState, c.stateAfter);
        EXPECT_FALSE(m_sim.engine().IsAlarmShowing());
        Run(At(10, 0, 6), At(10, 0, 6));  // ends the alarm before the next case
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TurnOffControllerTest, RemindOnCountsFromWhenTheDialogOpened) {
    Add("tea", At(10, 17, 0));
    Run(At(10, 17, 0), At(10, 17, 42));
    CPostPoneDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Time going on while the dialog is open does not change the distance to the picked moment.
    Run(At(10, 17, 43), At(10, 17, 50));
    ClickButton(Control<QRadioButton>(dialog, "remindOnRadio"));
    Control<QDateTimeEdit>(dialog, "remindOnField")->setDate(QDate(2024, 5, 17));
    Ok(dialog);

    EXPECT_EQ(m_calls, std::vector<StopCall>({{{"tea"}, false, 2 * 86400, true}}));
    EXPECT_EQ(Alarm(0).m_dtTime.ToIso(), "2024-05-17T10:17:00");
}

TEST_F(TurnOffControllerTest, CancelStopsNothing) {
    Add("tea", At(10, 0, 0));
    Run(At(10, 0, 0), At(10, 0, 5));
    CPostPoneDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    PostponeMinutes(dialog, "30");
    ClickButton(Control<QPushButton>(dialog, "cancelButton"));

    EXPECT_EQ(m_controller.Dialog(), nullptr);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(ShowingTexts(), std::vector<std::string>({"tea"}));
}

TEST_F(TurnOffControllerTest, NamesTheRemindersItIsFor) {
    Add("Take the cake out", At(10, 0, 0));
    Run(At(10, 0, 0), At(10, 0, 5));
    CPostPoneDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const QString label = Control<QLabel>(dialog, "reminderLabel")->text();
    EXPECT_TRUE(label.startsWith("Take the cake out\nDue: ")) << label.toStdString();
    EXPECT_TRUE(label.contains("10:00:00")) << label.toStdString();
}

TEST_F(TurnOffControllerTest, NothingShowingOpensNothing) {
    Add("tea", At(10, 0, 0));
    Run(At(9, 59, 50), At(9, 59, 59));
    m_controller.OnTurnOff();
    EXPECT_EQ(m_controller.Dialog(), nullptr);
    EXPECT_EQ(OpenDialogs(), 0);
}

// Path: a popup click and the hotkey (or the tray) each ask for the dialog.
TEST_F(TurnOffControllerTest, TwoRequestsOpenOneDialogAndOneOkStopsOnce) {
    Add("tea", At(10, 0, 0));
    Run(At(10, 0, 0), At(10, 0, 5));
    m_controller.OnTurnOff();  // the popup
    CPostPoneDlg* first = m_controller.Dialog();
    ASSERT_NE(first, nullptr);
    PostponeMinutes(first, "10");
    m_controller.OnTurnOff();  // the hotkey

    EXPECT_EQ(m_controller.Dialog(), first);
    EXPECT_EQ(OpenDialogs(), 1);
    // The dialog brought forward still holds what was being chosen in it.
    EXPECT_TRUE(Control<QRadioButton>(first, "remindInRadio")->isChecked());
    ClickButton(Control<QRadioButton>(first, "turnOffRadio"));
    Ok(first);
    EXPECT_EQ(m_calls, std::vector<StopCall>({{{"tea"}, false, 0, true}}));
    EXPECT_EQ(OpenDialogs(), 0);
    EXPECT_EQ(Alarm(0).m_nState, CAlarmLine::Fired);

    // Once it is closed, the next turn-off of a showing alarm opens a fresh one.
    Add("cake", At(10, 1, 0));
    Run(At(10, 0, 6), At(10, 1, 1));
    m_controller.OnTurnOff();
    ASSERT_NE(m_controller.Dialog(), nullptr);
    EXPECT_NE(m_controller.Dialog(), first);
    EXPECT_EQ(OpenDialogs(), 1);
    EXPECT_EQ(m_controller.Dialog()->Mode(), PostponeChoice::TurnOff);
}

// Path: the dialog stays open after its alarm ended by itself.
TEST_F(TurnOffControllerTest, ClosesAsCancelWhenItsAlarmEndsByItself) {
    Add("tea", At(10, 0, 0), 10);
    Run(At(10, 0, 0), At(10, 0, 5));
    QPointer<CPostPoneDlg> dialog = Open();
    ASSERT_FALSE(dialog.isNull());
    PostponeMinutes(dialog, "5");
    Run(At(10, 0, 6), At(10, 0, 10));
    EXPECT_EQ(m_controller.Dialog(), dialog.data());  // still inside its window

    Run(At(10, 0, 11), At(10, 0, 11));
    EXPECT_EQ(m_controller.Dialog(), nullptr);
    EXPECT_EQ(OpenDialogs(), 0);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(Alarm(0).m_dtTime.ToIso(), "2024-05-15T10:00:00");
}

// Path: the choice is read from the dialog after its alarm ended and a
// countdown timer started, before the dialog could be closed.
TEST_F(TurnOffControllerTest, AChoiceMadeAfterItsAlarmEndedReachesNoOtherAlarm) {
    Add("tea", At(4, 16, 0), 10);
    CAlarmLine& timer = Add("timer", At(4, 26, 0));
    timer.m_bTimer = 1;
    Run(At(4, 16, 0), At(4, 16, 5));
    CPostPoneDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    PostponeMinutes(dialog, "5");
    // The ticks run without the dialog hearing of them (its refresh comes after
    // the click that follows).
    for (DateTime t = At(4, 16, 6); t <= At(4, 26, 0); t = t + DateTimeSpan::FromSeconds(1)) {
        m_sim.Tick(t);
    }
    ASSERT_EQ(ShowingTexts(), std::vector<std::string>({"timer"}));
    Ok(dialog);

    // Five minutes from the OK, ten minutes after tea's time: asked for, and refused.
    EXPECT_EQ(m_calls, std::vector<StopCall>({{{"tea"}, false, 900, false}}));
    EXPECT_EQ(Alarm(1).m_dtTime.ToIso(), "2024-05-15T04:26:00");
    EXPECT_EQ(ShowingTexts(), std::vector<std::string>({"timer"}));
    EXPECT_TRUE(m_sim.engine().IsAlarmShowing());
}

// Path: a reminder that came due while the dialog was open joined the alarm
// (its text waits behind the first one's) and was swept along by the OK.
TEST_F(TurnOffControllerTest, AReminderThatCameDueWhileTheDialogWasOpenIsLeftAlone) {
    struct Case {
        const char* what;
        const char* minutes;  // null: turn off
        const char* teaTime;
        int32_t teaState;
    } const cases[] = {
        {"turned off", nullptr, "2024-05-15T04:20:00", CAlarmLine::Fired},
        {"postponed", "15", "2024-05-15T04:41:05", CAlarmLine::Armed},  // 15 minutes from the OK
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_doc.DeleteAllAlarms();
        m_calls.clear();
        Add("tea", At(4, 20, 0), 600);
        Add("timer", At(4, 26, 0)).m_bTimer = 1;
        Run(At(4, 20, 0), At(4, 21, 0));
        CPostPoneDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        if (c.minutes != nullptr) {
            PostponeMinutes(dialog, c.minutes);
        }
        Run(At(4, 21, 1), At(4, 26, 5));
        ASSERT_EQ(ShowingTexts(), std::vector<std::string>({"tea", "timer"}));
        EXPECT_EQ(m_controller.Reminders().size(), 1u);
        Ok(dialog);

        EXPECT_EQ(Alarm(0).m_dtTime.ToIso(), c.teaTime);
        EXPECT_EQ(Alarm(0).m_nState, c.teaState);
        EXPECT_EQ(Alarm(1).m_dtTime.ToIso(), "2024-05-15T04:26:00");
        EXPECT_EQ(ShowingTexts(), std::vector<std::string>({"timer"}));
        EXPECT_TRUE(m_sim.engine().IsAlarmShowing());

        // The timer now shows on its own and is turned off by a dialog of its own.
        Run(At(4, 26, 6), At(4, 26, 6));
        dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(Control<QLabel>(dialog, "reminderLabel")->text().startsWith("timer\n"));
        Ok(dialog);
        EXPECT_EQ(Alarm(1).m_nState, CAlarmLine::Fired);
        EXPECT_FALSE(m_sim.engine().IsAlarmShowing());
        Run(At(4, 26, 7), At(4, 26, 7));  // ends the alarm before the next case
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TurnOffControllerTest, ForgetsRemindersThatEndedAndKeepsTheRest) {
    Add("short", At(10, 0, 0), 10);
    Add("long", At(10, 0, 0), 60);
    Run(At(10, 0, 0), At(10, 0, 5));
    CPostPoneDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(m_controller.Reminders().size(), 2u);
    Run(At(10, 0, 6), At(10, 0, 11));

    ASSERT_EQ(m_controller.Dialog(), dialog);
    ASSERT_EQ(m_controller.Reminders().size(), 1u);
    EXPECT_EQ(m_controller.Reminders()[0].text, "long");
    EXPECT_TRUE(Control<QLabel>(dialog, "reminderLabel")->text().startsWith("long\n"));
    Ok(dialog);
    EXPECT_EQ(m_calls, std::vector<StopCall>({{{"long"}, false, 0, true}}));
    EXPECT_EQ(Alarm(1).m_nState, CAlarmLine::Fired);
}

// "Remind in" counts from the OK, however long the reminders have shown: one
// postponed by a minute a minute and a half after its time, and two that fell
// due apart postponed together.
TEST_F(TurnOffControllerTest, RemindInCountsFromTheOk) {
    struct Case {
        const char* what;
        std::vector<DateTime> due;
        DateTime okAt;
        const char* minutes;
        const char* back;  // when each comes back
    } const cases[] = {
        {"one, a minute and a half late",
         {At(10, 0, 0)},
         At(10, 1, 32),
         "1",
         "2024-05-15T10:02:32"},
        {"two that fell due apart",
         {At(10, 0, 0), At(10, 0, 40)},
         At(10, 1, 10),
         "5",
         "2024-05-15T10:06:10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_doc.DeleteAllAlarms();
        m_calls.clear();
        for (size_t i = 0; i < c.due.size(); ++i) {
            Add("r" + std::to_string(i), c.due[i], 600);
        }
        Run(At(9, 59, 59), At(10, 0, 50));
        CPostPoneDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(m_controller.Reminders().size(), c.due.size());
        PostponeMinutes(dialog, c.minutes);
        Run(At(10, 0, 51), c.okAt);
        Ok(dialog);
        for (size_t i = 0; i < c.due.size(); ++i) {
            EXPECT_EQ(Alarm(i).m_dtTime.ToIso(), c.back) << i;
            EXPECT_EQ(Alarm(i).m_nState, CAlarmLine::Armed) << i;
        }
        EXPECT_FALSE(m_sim.engine().IsAlarmShowing());
        // Back on screen at that second and not before.
        const DateTime back = DateTime::FromIso(c.back);
        Run(c.okAt + DateTimeSpan::FromSeconds(1), back - DateTimeSpan::FromSeconds(1));
        EXPECT_TRUE(ShowingTexts().empty());
        Run(back, back);
        EXPECT_EQ(ShowingTexts().size(), c.due.size());
        Run(back + DateTimeSpan::FromSeconds(1), back + DateTimeSpan::FromSeconds(700));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
