// The main window's keys: F6 and Shift+F6 between its panes, Shift+R for the
// reminders window, and Insert, Delete and Enter for the lists' "+", "-" and
// "I" buttons, pressed as a user presses them in the running frame.
#include "app/frame/framepanes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "alarm/lists/listsdlg.h"
#include "app/commandids.h"
#include "app/core/documentsession.h"
#include "app/core/programcore.h"
#include "app/frame/mainframe.h"
#include "app/program/alarmapp.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"
#include "strings/stringtable.h"
#include "testprogramhome.h"
#include "view/alarmview.h"
#include "view/calwnd.h"

namespace {

struct NextCase {
    int current;
    std::array<bool, FramePanes::kCount> available;
    bool forward;
    int next;
};

TEST(FramePanesTest, NextGoesRoundThePanesThatAreThere) {
    using P = FramePanes;
    const NextCase cases[] = {
        {P::kDays, {true, true, true}, true, P::kMonthStrip},
        {P::kMonthStrip, {true, true, true}, true, P::kLists},
        {P::kLists, {true, true, true}, true, P::kDays},
        {P::kDays, {true, true, true}, false, P::kLists},
        {P::kLists, {true, true, true}, false, P::kMonthStrip},
        // The lists window is hidden: it is passed over.
        {P::kMonthStrip, {true, true, false}, true, P::kDays},
        {P::kDays, {true, true, false}, false, P::kMonthStrip},
        // The lists window was just hidden while it had the keyboard.
        {P::kLists, {true, true, false}, true, P::kDays},
        {P::kLists, {true, true, false}, false, P::kMonthStrip},
        // From nowhere: forward to the first pane, backward to the last.
        {P::kNone, {true, true, true}, true, P::kDays},
        {P::kNone, {true, true, true}, false, P::kLists},
        {P::kNone, {true, true, false}, false, P::kMonthStrip},
        // One pane only: it stays; none at all: nowhere.
        {P::kLists, {false, false, true}, true, P::kLists},
        {P::kDays, {false, false, false}, true, P::kNone},
    };
    for (const NextCase& c : cases) {
        EXPECT_EQ(FramePanes::Next(c.current, c.available, c.forward), c.next)
            << "from " << c.current << (c.forward ? " forward" : " backward");
    }
}

// The program as a user starts it, in folders of the test's, with its frame
// the active window and the keyboard in the calendar.
class FrameKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_home.Prepare());
        m_app = std::make_unique<CAlarmApp>(m_home.Options(QString(), &m_clock));
        ASSERT_TRUE(m_app->InitInstance());
        for (const char* text : {"Call home", "Water the plants", "Stand up"}) {
            CAlarmLine line(DateTime(2024, 6, 1, 9, 0, 0), 60);
            line.m_strText = text;
            m_app->Document().AddAlarm(line);
        }
        Lists()->Refresh();
        Lists()->SetEditorRunners(
            [this](CAlarmLine& line) {
                m_edited.push_back(line.m_strText);
                line.m_strText = "from the editor";
                return true;
            },
            [](CDayInfo&) { return false; });
        Activate(&Frame());
        Calendar()->setFocus();
    }

    void TearDown() override {
        m_app.reset();
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
    }

    CMainFrame& Frame() { return *m_app->Frame(); }
    CommandTable& Commands() { return m_app->Core()->Commands(); }
    CListsDlg* Lists() { return Frame().ListsWindow(); }
    CCalWnd* Calendar() { return Frame().View()->Calendar(); }
    QTreeWidget* ReminderList() { return Lists()->findChild<QTreeWidget*>("alarmList"); }

    static void Activate(QWidget* window) {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // A key pressed where the keyboard is.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no window has the keyboard";
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }

    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (size_t i = 0; i < m_app->Document().GetAlarmCount(); ++i) {
            texts.push_back(m_app->Document().GetAlarm(i)->m_strText);
        }
        return texts;
    }

    void SelectReminder(int row) {
        ReminderList()->clearSelection();
        ReminderList()->topLevelItem(row)->setSelected(true);
    }

    QTemporaryDir m_dir;
    TestProgramHome m_home{m_dir.path()};
    ManualClock m_clock{DateTime(2024, 5, 15, 10, 0, 0)};
    std::unique_ptr<CAlarmApp> m_app;
    std::vector<std::string> m_edited;
};

TEST_F(FrameKeysTest, F6AndShiftF6MoveBetweenThePanes) {
    Press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), Calendar()->MonthList());
    // The year field is part of the month strip.
    Calendar()->YearField()->setFocus();
    Press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), Calendar()) << "the lists window is not shown";
    Press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Calendar()->MonthList());

    // With the lists window shown, it is the third pane, and its keys move on.
    Commands().Run(kCmdReminders);
    Activate(&Frame());
    Calendar()->setFocus();
    Press(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Lists()));
    EXPECT_EQ(QApplication::focusWidget(), ReminderList());
    Press(Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    EXPECT_EQ(QApplication::focusWidget(), Calendar());
    Press(Qt::Key_F6);
    Press(Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Lists()));
    EXPECT_EQ(QApplication::focusWidget(), ReminderList());
    Press(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    EXPECT_EQ(QApplication::focusWidget(), Calendar()->MonthList());
}

TEST_F(FrameKeysTest, ShiftROpensAndClosesTheRemindersWindowFromEitherWindow) {
    ASSERT_FALSE(Lists()->isVisible());
    Press(Qt::Key_R, Qt::ShiftModifier);
    EXPECT_TRUE(Lists()->isVisible());
    EXPECT_TRUE(Commands().IsChecked(kCmdReminders));
    Activate(&Frame());
    Calendar()->setFocus();
    Press(Qt::Key_R, Qt::ShiftModifier);
    EXPECT_FALSE(Lists()->isVisible());

    Press(Qt::Key_R, Qt::ShiftModifier);
    Activate(Lists());
    ReminderList()->setFocus();
    Press(Qt::Key_R, Qt::ShiftModifier);
    EXPECT_FALSE(Lists()->isVisible());
    EXPECT_FALSE(Commands().IsChecked(kCmdReminders));
    // The keyboard goes back to the frame.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Frame()));

    // A capital R typed into the year field stays there.
    Activate(&Frame());
    Calendar()->YearField()->setFocus();
    Press(Qt::Key_R, Qt::ShiftModifier);
    EXPECT_FALSE(Lists()->isVisible());
}

TEST_F(FrameKeysTest, InsertAddsAReminderAndShowsItInTheLists) {
    Press(Qt::Key_Insert);
    EXPECT_TRUE(Lists()->isVisible());
    ASSERT_EQ(m_edited.size(), 1u);
    EXPECT_EQ(m_edited[0], "") << "a new reminder";
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Call home", "Water the plants", "Stand up",
                                                 "from the editor"}));

    // On the Dates tab Insert adds a note there.
    Lists()->SetCurrentTab(1);
    int notes = 0;
    Lists()->SetEditorRunners([](CAlarmLine&) { return false; },
                              [&notes](CDayInfo& note) {
                                  ++notes;
                                  note.m_strText = "Pay day";
                                  return true;
                              });
    Activate(&Frame());
    Calendar()->setFocus();
    Press(Qt::Key_Insert);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(m_app->Document().GetDayCount(), 1u);
}

TEST_F(FrameKeysTest, DeleteAndEnterActOnTheListsSelectionOnlyWhileItIsShown) {
    Commands().Run(kCmdReminders);
    SelectReminder(1);
    Commands().Run(kCmdReminders);
    ASSERT_FALSE(Lists()->isVisible());
    Activate(&Frame());
    Calendar()->setFocus();
    Press(Qt::Key_Return);
    Press(Qt::Key_Delete);
    EXPECT_TRUE(m_edited.empty());
    EXPECT_EQ(Texts().size(), 3u);

    Commands().Run(kCmdReminders);
    Activate(&Frame());
    Calendar()->setFocus();
    Press(Qt::Key_Enter);
    ASSERT_EQ(m_edited.size(), 1u);
    EXPECT_EQ(m_edited[0], "Water the plants");
    SelectReminder(2);
    Activate(&Frame());
    Calendar()->setFocus();
    Press(Qt::Key_Delete);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Call home", "from the editor"}));

    // Enter after a year typed in the year field takes the year, nothing else.
    SelectReminder(0);
    Activate(&Frame());
    QSpinBox* year = Calendar()->YearField();
    year->setFocus();
    year->selectAll();
    QTest::keyClicks(year, "2030");
    Press(Qt::Key_Return);
    EXPECT_EQ(Calendar()->ShownMonth().GetYear(), 2030);
    EXPECT_EQ(m_edited.size(), 1u);
}

// Ctrl+S, Ctrl+N, Ctrl+O and Alt++ work in the frame and in the lists
// window alike, both windows of the main window.
TEST_F(FrameKeysTest, FileAndLanguageKeysWorkInTheFrameAndTheListsWindow) {
    DocumentSession& session = m_app->Session();
    const QString path = m_dir.filePath("keys.alr");
    std::vector<bool> asked;  // save or open
    session.SetFileChooser([&](bool save, const QString&) {
        asked.push_back(save);
        return path;
    });
    session.SetAsker([](const QString&) { return DocumentSession::Answer::No; });
    Commands().Run(kCmdReminders);

    for (const bool inLists : {false, true}) {
        SCOPED_TRACE(inLists ? "lists window" : "frame");
        QFile::remove(path);
        asked.clear();
        const auto focus = [&] {
            if (inLists) {
                Activate(Lists());
                ReminderList()->setFocus();
            } else {
                Activate(&Frame());
                Calendar()->setFocus();
            }
        };
        focus();
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(QFile::exists(path));
        focus();
        Press(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(Texts().size(), 0u);
        focus();
        Press(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(Texts().size(), 3u);
        ASSERT_FALSE(asked.empty());
        EXPECT_FALSE(asked.back()) << "the file was asked for to open";

        focus();
        Press(Qt::Key_Plus, Qt::AltModifier);
        EXPECT_EQ(StringTable::Instance().Language(), StringTable::kRussian);
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
    }
}

}  // namespace
