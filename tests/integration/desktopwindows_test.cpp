// The program's windows as a desktop sees them, under a real window manager
// (openbox) where it matters: the clock, the alarm text and the taskbar popup
// stay off the task list and the pager and keep above other windows; every
// window carries the program's icon and window class; and while a modal
// dialog of the program is open, the on-screen windows keep below it.
#include <QRegularExpression>

#include <algorithm>

#include "programtest.h"

namespace {

const QString kPopupTitle = QStringLiteral("^TaskbarNotifier$");
// File > Open's chooser (Qt's own here: the session offers no other).
const QString kOpenTitle = QStringLiteral("^Open$");
const QString kNotifierName = QStringLiteral("Amber Note");
constexpr int kLeadSeconds = 3;
const QPoint kClockAt(100, 50);

class DesktopWindowsTest : public ProgramTest {
protected:
    void TearDown() override {
        ProgramTest::TearDown();
        StopProcess(&m_manager);
    }

    void StartWindowManager() {
        ASSERT_TRUE(m_session.StartWindowManager(&m_manager)) << Text(m_session.Error());
    }

    // The values of a property of atoms or strings, as xprop gives them.
    QStringList Values(const QString& id, const char* property) const {
        const ToolRun run = m_session.Run(QStringLiteral("xprop"), {"-id", id, property});
        const QString text = QString::fromUtf8(run.out).trimmed();
        const qsizetype equals = text.indexOf(QLatin1String(" = "));
        if (run.exitCode != 0 || equals < 0) {
            return {};
        }
        QStringList values = text.mid(equals + 3).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString& value : values) {
            value = value.trimmed().remove(QLatin1Char('"'));
        }
        return values;
    }

    // The sizes of the icons the window carries, such as "64 x 64".
    QStringList IconSizes(const QString& id) const {
        const ToolRun run = m_session.Run(QStringLiteral("xprop"), {"-id", id, "_NET_WM_ICON"});
        QStringList sizes;
        const QRegularExpression icon(QStringLiteral("Icon \\((\\d+ x \\d+)\\)"));
        for (auto it = icon.globalMatch(QString::fromUtf8(run.out)); it.hasNext();) {
            sizes << it.next().captured(1);
        }
        return sizes;
    }

    QStringList States(const QString& id) const { return Values(id, "_NET_WM_STATE"); }

    // The top-level windows from the bottom of the stack to its top, by the
    // ids xdotool gives: the window manager's list, or the server's own
    // order where no window manager runs.
    QStringList Stacking(bool managed) const {
        QStringList ids;
        if (managed) {
            const ToolRun run =
                m_session.Run(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
            const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
            for (auto it = hex.globalMatch(QString::fromUtf8(run.out)); it.hasNext();) {
                ids << QString::number(it.next().captured().toULongLong(nullptr, 16));
            }
            return ids;
        }
        // xwininfo lists the top first.
        const ToolRun run = m_session.Run(QStringLiteral("xwininfo"), {"-root", "-children"});
        const QRegularExpression line(QStringLiteral("^\\s+(0x[0-9a-fA-F]+) "),
                                      QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(QString::fromUtf8(run.out)); it.hasNext();) {
            ids.prepend(QString::number(it.next().captured(1).toULongLong(nullptr, 16)));
        }
        return ids;
    }

    // Whether `upper` is stacked above `lower`.
    bool StackedAbove(bool managed, const QString& upper, const QString& lower) const {
        const QStringList stack = Stacking(managed);
        const qsizetype u = stack.indexOf(upper);
        const qsizetype l = stack.indexOf(lower);
        return u >= 0 && l >= 0 && u > l;
    }

    QString FocusedTitle() const {
        const ToolRun run =
            m_session.Run(QStringLiteral("xdotool"), {"getwindowfocus", "getwindowname"});
        return run.exitCode == 0 ? QString::fromUtf8(run.out).trimmed() : QString();
    }

    // Opens File > Open from the frame's keyboard, with the clock shown, and
    // looks at the stack while it is open and after it is closed.
    void DialogKeepsTheClockBelowIt(bool managed);

    QProcess m_manager;
};

TEST_F(DesktopWindowsTest, OnScreenWindowsStayOffTheTaskListAndAllCarryTheProgramsIconAndClass) {
    ASSERT_NO_FATAL_FAILURE(StartWindowManager());
    m_session.WriteSettings({{"ClockSettings/isClockVisible", 1},
                             {"ClockSettings/ClockPositionX", kClockAt.x()},
                             {"ClockSettings/ClockPositionY", kClockAt.y()},
                             {"AppSettings/MainFrameVisible", 1},
                             {"TextSettings/TextPositionX", 40},
                             {"TextSettings/TextPositionY", 300}});
    QJsonObject reminder = OneTimeReminder(QDateTime::currentDateTime().addSecs(kLeadSeconds),
                                           QStringLiteral("Tea time"));
    reminder.insert("m_strNotifier", kNotifierName);
    const QString document =
        m_session.BuildDocument(QStringLiteral("alarm.alr"), {{"reminders", QJsonArray{reminder}}});
    ASSERT_FALSE(document.isEmpty()) << Text(m_session.Error());
    ASSERT_NO_FATAL_FAILURE(StartProgram({document}));

    const QString clock = VisibleWindow(kClockTitle);
    const QString frame = VisibleWindow(kFrameTitle);
    const QString text = VisibleWindow(kAlarmTextTitle, kTestWaitMs + kLeadSeconds * 1000);
    const QString popup = VisibleWindow(kPopupTitle);
    ASSERT_FALSE(clock.isEmpty() || frame.isEmpty() || text.isEmpty() || popup.isEmpty());

    struct OnScreen {
        const QString& id;
        const char* name;
        const char* type;
    };
    const OnScreen onScreen[] = {
        {clock, "clock", "_NET_WM_WINDOW_TYPE_UTILITY"},
        {text, "alarm text", "_NET_WM_WINDOW_TYPE_NOTIFICATION"},
        {popup, "popup", "_NET_WM_WINDOW_TYPE_NOTIFICATION"},
    };
    for (const OnScreen& w : onScreen) {
        SCOPED_TRACE(w.name);
        // The window manager keeps the states it was asked for at the mapping.
        const QStringList states = States(w.id);
        EXPECT_TRUE(states.contains("_NET_WM_STATE_SKIP_TASKBAR")) << Text(states.join(' '));
        EXPECT_TRUE(states.contains("_NET_WM_STATE_SKIP_PAGER")) << Text(states.join(' '));
        EXPECT_TRUE(states.contains("_NET_WM_STATE_ABOVE")) << Text(states.join(' '));
        EXPECT_EQ(Values(w.id, "_NET_WM_WINDOW_TYPE").value(0), w.type);
    }
    // The window manager left the clock where the settings put it.
    EXPECT_EQ(m_session.Window(clock)->rect.topLeft(), kClockAt);
    // The frame is a window the user switches to.
    EXPECT_FALSE(States(frame).contains("_NET_WM_STATE_SKIP_TASKBAR"));

    for (const QString& id : {clock, text, popup, frame}) {
        SCOPED_TRACE(Text(Values(id, "_NET_WM_NAME").value(0)));
        EXPECT_EQ(Values(id, "WM_CLASS"), QStringList({"zorvane", "Zorvane"}));
        const QStringList icons = IconSizes(id);
        EXPECT_TRUE(icons.contains("16 x 16") && icons.contains("64 x 64"))
            << Text(icons.join(", "));
    }

    // Hidden, the clock loses its states to the window manager; shown again,
    // it has them back.
    for (const bool viewable : {false, true}) {
        ASSERT_TRUE(m_session.PressKeys(QStringLiteral("ctrl+shift+q")));
        ASSERT_TRUE(m_session.WaitForViewable(clock, viewable, kTestWaitMs));
    }
    EXPECT_TRUE(PollUntil(
        [&] {
            const QStringList states = States(clock);
            return states.contains("_NET_WM_STATE_SKIP_TASKBAR") &&
                   states.contains("_NET_WM_STATE_SKIP_PAGER") &&
                   states.contains("_NET_WM_STATE_ABOVE");
        },
        kTestWaitMs))
        << Text(States(clock).join(' '));
}

void DesktopWindowsTest::DialogKeepsTheClockBelowIt(bool managed) {
    if (managed) {
        ASSERT_NO_FATAL_FAILURE(StartWindowManager());
    }
    // The clock over a corner of where the dialog opens.
    m_session.WriteSettings({{"ClockSettings/isClockVisible", 1},
                             {"ClockSettings/ClockPositionX", 300},
                             {"ClockSettings/ClockPositionY", 200},
                             {"AppSettings/MainFrameVisible", 1},
                             {"AppSettings/MainPositionX", 200},
                             {"AppSettings/MainPositionY", 150}});
    ASSERT_NO_FATAL_FAILURE(StartProgram({}));
    const QString clock = VisibleWindow(kClockTitle);
    const QString frame = VisibleWindow(kFrameTitle);
    ASSERT_FALSE(clock.isEmpty() || frame.isEmpty());
    const QRegularExpression frameTitle(kFrameTitle);
    ASSERT_TRUE(PollUntil([&] { return frameTitle.match(FocusedTitle()).hasMatch(); }, kTestWaitMs))
        << "the frame did not take the keyboard: " << Text(FocusedTitle());
    ASSERT_TRUE(PollUntil([&] { return StackedAbove(managed, clock, frame); }, kTestWaitMs))
        << "the clock starts on top";

    ASSERT_TRUE(m_session.PressKeys(QStringLiteral("ctrl+o")));
    const QString dialog = VisibleWindow(kOpenTitle);
    ASSERT_FALSE(dialog.isEmpty());
    EXPECT_TRUE(PollUntil([&] { return StackedAbove(managed, dialog, clock); }, kTestWaitMs))
        << "the dialog opened under the clock";
    // The clock refreshes (and used to raise itself) twice a second: it stays
    // below through a few of those.
    EXPECT_FALSE(PollUntil([&] { return StackedAbove(managed, clock, dialog); }, 1500))
        << "the clock came up over the dialog";
    if (managed) {
        EXPECT_FALSE(States(clock).contains("_NET_WM_STATE_ABOVE"));
        EXPECT_TRUE(States(clock).contains("_NET_WM_STATE_SKIP_TASKBAR"));
    }

    ASSERT_TRUE(m_session.PressKeys(QStringLiteral("Escape")));
    ASSERT_TRUE(
        PollUntil([&] { return m_session.FindWindows(kOpenTitle, true).isEmpty(); }, kTestWaitMs));
    EXPECT_TRUE(PollUntil([&] { return StackedAbove(managed, clock, frame); }, kTestWaitMs))
        << "the clock did not come back on top";
    if (managed) {
        EXPECT_TRUE(
            PollUntil([&] { return States(clock).contains("_NET_WM_STATE_ABOVE"); }, kTestWaitMs));
    }
}

TEST_F(DesktopWindowsTest, AModalDialogKeepsTheClockBelowItUntilItClosesUnderAWindowManager) {
    DialogKeepsTheClockBelowIt(true);
}

TEST_F(DesktopWindowsTest, AModalDialogKeepsTheClockBelowItUntilItClosesOnABareServer) {
    DialogKeepsTheClockBelowIt(false);
}

}  // namespace
