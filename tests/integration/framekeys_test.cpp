// The main window's keys pressed on a real X server, where the keyboard goes
// to the window that has the input focus: Shift+R opens and closes the
// reminders window, F6 and Shift+F6 move between the frame's panes and that
// window, and Insert opens the reminder editor, whose message field takes
// Alt+Backspace as undo (on X11 desktops Qt would delete a character).
#include <QRegularExpression>

#include "programtest.h"

namespace {

const QString kListsTitle = QStringLiteral("^Reminders$");
const QString kEditorTitle = QStringLiteral("^Reminder$");
// The editor's refusal of an empty message carries the program's name.
const QString kRefusalTitle = QStringLiteral("^Zorvane$");

class FrameKeysProgramTest : public ProgramTest {
protected:
    // The title of the window that has the keyboard ("" for none).
    QString FocusedTitle() const {
        const ToolRun run =
            m_session.Run(QStringLiteral("xdotool"), {"getwindowfocus", "getwindowname"});
        return run.exitCode == 0 ? QString::fromUtf8(run.out).trimmed() : QString();
    }

    bool WaitForFocus(const QString& pattern) const {
        const QRegularExpression title(pattern);
        return PollUntil([&] { return title.match(FocusedTitle()).hasMatch(); }, kTestWaitMs);
    }

    bool Keys(const QString& keys) const { return m_session.PressKeys(keys); }

    // Whether no window titled `pattern` shows (any more): hidden or gone.
    bool NoneShows(const QString& pattern) const {
        return PollUntil([&] { return m_session.FindWindows(pattern, true).isEmpty(); },
                         kTestWaitMs);
    }
};

TEST_F(FrameKeysProgramTest, ShiftRF6AndInsertWorkInTheRunningProgram) {
    ASSERT_NO_FATAL_FAILURE(StartProgram({}));
    ASSERT_FALSE(VisibleWindow(kFrameTitle).isEmpty());
    ASSERT_TRUE(WaitForFocus(kFrameTitle))
        << "the frame did not take the keyboard: " << Text(FocusedTitle());

    // Shift+R shows the reminders window; the keyboard stays in the frame.
    ASSERT_TRUE(Keys(QStringLiteral("shift+r")));
    ASSERT_FALSE(VisibleWindow(kListsTitle).isEmpty());
    EXPECT_TRUE(WaitForFocus(kFrameTitle));

    // F6 walks the frame's panes, from the days (where the keyboard starts)
    // to the month strip, on to the lists window and round to the frame;
    // Shift+F6 walks back.
    ASSERT_TRUE(Keys(QStringLiteral("F6")));
    ASSERT_TRUE(Keys(QStringLiteral("F6")));
    ASSERT_TRUE(WaitForFocus(kListsTitle))
        << "F6 did not reach the reminders window: " << Text(FocusedTitle());
    ASSERT_TRUE(Keys(QStringLiteral("F6")));
    EXPECT_TRUE(WaitForFocus(kFrameTitle));
    ASSERT_TRUE(Keys(QStringLiteral("shift+F6")));
    EXPECT_TRUE(WaitForFocus(kListsTitle));

    // Shift+R in the reminders window closes it and gives the keyboard back.
    ASSERT_TRUE(Keys(QStringLiteral("shift+r")));
    EXPECT_TRUE(NoneShows(kListsTitle));
    ASSERT_TRUE(WaitForFocus(kFrameTitle));

    // Insert in the frame opens the reminders and the editor of a new reminder.
    ASSERT_TRUE(Keys(QStringLiteral("Insert")));
    const QString editor = VisibleWindow(kEditorTitle);
    ASSERT_FALSE(editor.isEmpty());
    EXPECT_FALSE(m_session.FindWindows(kListsTitle, true).isEmpty());
    ASSERT_TRUE(WaitForFocus(kEditorTitle));

    // Typed and taken back with Alt+Backspace, the message is empty again,
    // so OK (Enter) is refused.
    ASSERT_EQ(m_session.Run(QStringLiteral("xdotool"), {"type", "--delay", "30", "Tea"}).exitCode,
              0);
    ASSERT_TRUE(Keys(QStringLiteral("alt+BackSpace")));
    ASSERT_TRUE(Keys(QStringLiteral("Return")));
    ASSERT_FALSE(VisibleWindow(kRefusalTitle).isEmpty()) << "a message was left to store";
    EXPECT_FALSE(m_session.FindWindows(kEditorTitle, true).isEmpty());

    // Without a window manager nobody hands the keyboard back after the box;
    // the test does, as a desktop would.
    ASSERT_TRUE(WaitForFocus(kRefusalTitle));
    ASSERT_TRUE(Keys(QStringLiteral("Return")));
    EXPECT_TRUE(NoneShows(kRefusalTitle));
    ASSERT_EQ(m_session.Run(QStringLiteral("xdotool"), {"windowfocus", "--sync", editor}).exitCode,
              0);
    ASSERT_TRUE(Keys(QStringLiteral("Escape")));
    EXPECT_TRUE(NoneShows(kEditorTitle));

    ASSERT_TRUE(TerminateProgram(&m_program)) << ProgramLog();
}

}  // namespace
