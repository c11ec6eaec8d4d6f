/*
 * Starts the whole program the way a user would and drives its main frame through commands,
 * hotkeys, ticks, dialogs, the tray and stored settings. Each test gets a temporary folder, a
 * program home inside it and a ManualClock fixed at kStart; the test moves that clock and calls
 * Core().OnTick() itself, so alarms fall due only when it decides. The MainFrameTest fixture
 * builds a CAlarmApp in Start(), after hooking the document session's reporter and asker so that
 * messages are collected and prompts get a preset answer. Settings are seeded and checked through
 * a QSettings store that is re-synced on every access. AlarmSoundFrameTest adds an environment
 * without a sound server, and the signal tests pair a TerminationSignals object with a real modal
 * box that raises the signal while it is open.
 */
#include "app/frame/mainframe.h"
#include "app/core/alarmnotificationrelay.h"
#include "app/core/desktopkeys.h"
#include "app/core/programcore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include "alarm/alarmengine.h"
#include "alarm/dialogs/postponedlg.h"
#include "alarm/dialogs/turnoffcontroller.h"
#include "alarm/lists/listsdlg.h"
#include "app/commandids.h"
#include "app/config/setskinsdlgbar.h"
#include "app/config/settingsdlg.h"
#include "app/core/desktopalarmhost.h"
#include "app/core/documentsession.h"
#include "app/core/notifierlist.h"
#include "app/frame/recentfilemenu.h"
#include "app/musiccontrol.h"
#include "app/program/alarmapp.h"
#include "app/program/terminationsignals.h"
#include "app/tools/stopwatchdlg.h"
#include "app/tools/symbolsdlg.h"
#include "app/tray/systemtray.h"
#include "clock/clockstatic.h"
#include "clock/textlayout.h"
#include "clock/textstatic.h"
#include "desktop/notifier/taskbarnotifier.h"
#include "desktop/pages/setwallpaperdlgbar.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"
#include "platform/hotkeys/globalhotkeys.h"
#include "privatebus.h"
#include "skin/profile.h"
#include "strings/stringtable.h"
#include "testenvironment.h"
#include "testprocesses.h"
#include "testprogramhome.h"
#include "view/alarmview.h"
#include "view/calwnd.h"

namespace {

// Reminders set to this moment are due on the first tick. Its hour and minute give the clock text
// checked at start, and its day gives the dates the quick-paste and copy-date tests expect.
const DateTime kStart(2024, 5, 15, 10, 0, 0);

// The program started the way a user starts it, but in folders of its own,
// with the shipped skins and a clock the test moves.
class MainFrameTest : public ::testing::Test {
protected:
    // Every test stops here unless the temporary folder exists and the program home under it could
    // be prepared. Nothing later checks either again.
    void SetUp() override {
        // A temporary folder that could not be created would leave every path built from m_dir
        // meaningless.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_home.Prepare());
    }

    // The program is destroyed before the language is reset, so the change reaches no live window.
    void TearDown() override {
        // Tests that already reset m_app themselves make this a no-op.
        m_app.reset();
        // StringTable is a single instance shared by every test in the process. A test that
        // switched to Russian or Ukrainian would otherwise leave the next one expecting English
        // texts in another language.
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
    }

    // Goes through Store(), so the value lands in the same organisation and application store the
    // program reads at start.
    void Set(const QString& key, const QVariant& value) { Store().setValue(key, value); }
    QVariant Stored(const QString& key) { return Store().value(key); }
    // The store is made on first use and dropped by Start(). Dropping it writes pending values out
    // before the program opens its own, and re-creating it later reads what the program wrote.
    QSettings& Store() {
        if (!m_store) {
            m_store = std::make_unique<QSettings>("Zorvane", "Zorvane");
        }
        // Syncing before every read picks up values the program saved through its own QSettings
        // object since the last access.
        m_store->sync();
        return *m_store;
    }

    // Builds a document on the test's clock so that its reminders are timed against the same
    // moment the program will see. It then writes the document into the temporary folder.
    QString WriteDocument(const char* name, const std::vector<CAlarmLine>& alarms) {
        CAlarmDoc doc(m_clock);
        for (const CAlarmLine& alarm : alarms) {
            // AddAlarm is called in the vector's order, so index 0 of the loaded document is the
            // first reminder given here.
            doc.AddAlarm(alarm);
        }
        const QString path = m_dir.filePath(name);
        // The same code page is passed wherever these tests save or load a document. A failed save
        // is only an expectation: the path is still returned, and the later start then reports the
        // unreadable file.
        EXPECT_TRUE(DocumentFile::Save(path.toStdString(), *CodePage::Get(1251), doc).ok);
        return path;
    }

    // A file of that name that holds no document.
    QString WriteDamagedDocument(const char* name) {
        // The file is written into the temporary folder under the given name, so the session's
        // message names it.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        // Plain text that cannot load as a document, so opening it goes through the session's
        // error report. The QFile closes when it leaves scope, before anyone reads the file.
        file.write("not a document");
        return path;
    }

    // Only the text is set beyond the constructor's arguments. Callers add the notifier, sound,
    // program or exit action they need.
    CAlarmLine Reminder(const std::string& text, const DateTime& at) {
        CAlarmLine alarm(at, 30);
        alarm.m_strText = text;
        return alarm;
    }

    // Order matters throughout. The store is dropped first so that values from Set() are on disk
    // before the program reads settings. The reporter and asker are installed before InitInstance,
    // because a damaged last document is reported during the start itself.
    bool Start(const QString& document = QString()) {
        // Destroying the QSettings object writes the values set so far.
        m_store.reset();
        // The options point the program at the test's home and clock. An empty document means none
        // was given on the command line.
        m_app = std::make_unique<CAlarmApp>(m_home.Options(document, &m_clock));
        m_app->Session().SetReporter([this](const QString& message) { Report(message); });
        m_app->Session().SetAsker([this](const QString&) { return m_answer; });
        // The signal object exists only after SignalWhileTheBoxIsOpen. It is connected before
        // InitInstance so that a signal raised from a start-time box reaches the new program.
        if (m_signals) {
            QObject::connect(m_signals.get(), &TerminationSignals::received, m_app.get(),
                             &CAlarmApp::OnTerminationRequest);
        }
        // Returns false when the start fails, as with a damaged document named on the command
        // line. In that case Frame() may be null, hence the check below.
        const bool started = m_app->InitInstance();
        // The tray host's availability is reported only after the frame exists, mirroring a panel
        // that answers once the program is up. Tests that leave m_trayPresent false keep a program
        // without a tray.
        if (m_trayPresent && m_app->Frame() != nullptr) {
            // A panel that holds the icon, as the tray host watch reports one.
            m_app->Core()->Tray().OnHostAvailability(true);
        }
        return started;
    }

    // The document's error box. With a signal to send, it is a real modal box
    // with a loop of its own, as the program opens it, and the signal comes
    // while it is up; a loop the signal did not end is closed after a while.
    void Report(const QString& message) {
        // Every message is recorded whether or not a box follows. Tests count m_reports to see how
        // many errors the session reported.
        m_reports << message;
        // Without a signal to send, no box is shown, so reports never block a test.
        if (m_boxSignal == 0) {
            return;
        }
        // A real QMessageBox run with exec() gives a nested event loop, as the program's own error
        // box would. The signal handling then has to end that loop and not just the outer one.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Zorvane"), message);
        // A zero-delay timer fires from inside exec()'s loop, so the signal arrives while the box
        // is open. Both timers use the box as context, so they go away with it when Report
        // returns.
        QTimer::singleShot(0, &box, [number = m_boxSignal] { ::raise(number); });
        // A fallback in case the signal did not end the loop. It marks the box as hung and closes
        // it, so the test fails on m_boxHung and does not wait forever.
        QTimer::singleShot(kTestWaitMs, &box, [this, &box] {
            m_boxHung = true;
            box.done(0);
        });
        box.exec();
    }

    // Signals reach the program from now on, while its error box is open.
    void SignalWhileTheBoxIsOpen(int number) {
        // The signal object is made once and kept across the cases of a test, so every later Start
        // connects the same one.
        if (!m_signals) {
            m_signals = std::make_unique<TerminationSignals>();
        }
        // Without the handlers installed, raise() would not reach the program's handling. The
        // whole case is stopped.
        ASSERT_TRUE(m_signals->IsInstalled());
        // From here on every Report() opens a box and raises this signal. m_boxHung starts false
        // for each case.
        m_boxSignal = number;
        m_boxHung = false;
    }

    // A signal's way out ends every loop, and later ones return at once, as
    // the program wants; the next case of the test needs loops again.
    static void EndQuitState() {
        // The exit is queued before exec() starts, so exec() returns after one pass instead of
        // waiting. This leaves the application's loop usable for the next case.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // These three accessors dereference without checks. They are only meaningful after a Start()
    // that returned true and before m_app is reset.
    CMainFrame& Frame() { return *m_app->Frame(); }
    ProgramCore& Core() { return *m_app->Core(); }
    CommandTable& Commands() { return m_app->Core()->Commands(); }

    // The error boxes the program has open, by their text.
    static QStringList ErrorBoxTexts() {
        // Only top-level QMessageBox widgets that are visible are counted, so boxes already closed
        // do not match. The program leaves its boxes open without blocking, which is what lets a
        // test read them after the call returned.
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                texts << box->text();
            }
        }
        return texts;
    }

    // Declared before m_home, so its path exists when m_home is built from it; members are
    // initialised in declaration order.
    QTemporaryDir m_dir;
    TestProgramHome m_home{m_dir.path()};
    // Shared by the documents written here and by the program through its options. Setting it is
    // the only way time passes in these tests.
    ManualClock m_clock{kStart};
    // Destroyed explicitly in TearDown and between cases, so each Start() begins with a fresh
    // program.
    std::unique_ptr<CAlarmApp> m_app;
    std::unique_ptr<QSettings> m_store;
    QStringList m_reports;
    // The answer to every prompt about unsaved changes. No discards the changes and goes on, and
    // Cancel keeps the document and stops the action.
    DocumentSession::Answer m_answer = DocumentSession::Answer::No;
    // Read only in Start(). It has to be set before Start() to take effect.
    bool m_trayPresent = false;
    std::unique_ptr<TerminationSignals> m_signals;
    // Zero means Report() shows no box. It is any other signal number only between
    // SignalWhileTheBoxIsOpen and the end of a case.
    int m_boxSignal = 0;
    bool m_boxHung = false;
};

TEST_F(MainFrameTest, StartsWithTheTrayTheClockTheTickAndThePopups) {
    // With fresh settings the frame, the clock window and the tray all come up, and the tick timer
    // runs.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(Core().IsTicking());
    EXPECT_FALSE(Core().Tray().IsHidden());
    ASSERT_NE(Core().ClockWindow(), nullptr);
    EXPECT_EQ(Core().ClockWindow()->objectName(), "AlarmClock");
    EXPECT_TRUE(Core().ClockWindow()->isVisible());
    // The clock text is made from kStart's hour and minute, so it stays the same on every run.
    EXPECT_EQ(Core().ClockWindow()->Text(), "10\u008100");
    // The count of notifiers loaded at the start. Later tests pick one by its name and expect the
    // others to stay blank.
    EXPECT_EQ(Core().Notifiers().Notifiers().size(), 2u);
    // No document was given and nothing is stored, so the title shows the untitled name followed
    // by the program's name.
    EXPECT_EQ(Frame().windowTitle(), "Untitled - Zorvane");
    // The status bar exists but starts hidden; FrameStatusBar makes it hidden on first use.
    EXPECT_FALSE(Frame().statusBar()->isVisible());
    // The home folder became the current one and holds the shipped skins.
    EXPECT_EQ(QDir::currentPath(), QDir(m_dir.filePath("home")).canonicalPath());
    EXPECT_TRUE(QDir("Notifiers").exists());
}

// A frame set to start hidden starts in the tray only when there is one (see
// the tests of the whole program with a panel); without, the window is all
// the user has of the program.
TEST_F(MainFrameTest, WithoutATrayAHiddenFrameStillShowsAndTheIconWaitsForOne) {
    // Both windows are stored as not visible. Without a tray only the frame overrides that; the
    // clock stays hidden.
    Set("AppSettings/MainFrameVisible", 0);
    Set("ClockSettings/isClockVisible", 0);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_FALSE(Frame().isMinimized());
    EXPECT_FALSE(Core().Tray().IsHidden());
    EXPECT_FALSE(Core().Tray().HasIcon());
    // The clock window may not have been made at all when it starts hidden, so either case passes.
    EXPECT_TRUE(Core().ClockWindow() == nullptr || !Core().ClockWindow()->isVisible());

    // A panel starts later: the icon shows then, the window stays.
    Core().Tray().OnHostAvailability(true);
    EXPECT_TRUE(Core().Tray().HasIcon());
    EXPECT_TRUE(Core().Tray().IsVisible());
    EXPECT_TRUE(Frame().isVisible());
    // The setting is the user's and stays.
    m_app->OnAppExit();
    m_app.reset();
    EXPECT_EQ(Stored("AppSettings/MainFrameVisible").toInt(), 0);
}

// Both at the top of the screen as they are made fresh: the alarm text goes
// below the on-screen clock rather than over it.
TEST_F(MainFrameTest, TheAlarmTextKeepsClearOfTheOnScreenClock) {
    // Both windows are placed at the top edge so that they would overlap if the text were put
    // where it is stored.
    Set("ClockSettings/isClockVisible", 1);
    Set("ClockSettings/ClockPositionX", 300);
    Set("ClockSettings/ClockPositionY", 0);
    Set("TextSettings/TextPositionX", 0);
    Set("TextSettings/TextPositionY", 0);
    ASSERT_TRUE(Start(WriteDocument("clear.alr", {Reminder("Take the cake out", kStart)})));
    // The reminder is due at kStart, so this first tick shows its text.
    Core().OnTick();
    CTextStatic* text = Core().Host().TextWindow();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->isVisible());
    // The area the clock takes up on screen. It must not be empty, or the test below would pass
    // without meaning anything.
    const QRect clock = Core().ClockArea();
    ASSERT_FALSE(clock.isEmpty());
    EXPECT_FALSE(text->geometry().intersects(clock))
        << text->geometry().y() << " against the clock's " << clock.bottom();
    // Strictly below the clock's last row, not merely beside it.
    EXPECT_GT(text->geometry().top(), clock.bottom());
}

TEST_F(MainFrameTest, ADueReminderShowsItsTextPopupAndTurnOff) {
    CAlarmLine alarm = Reminder("Take the cake out", kStart);
    alarm.m_strNotifier = "Sky Note";
    ASSERT_TRUE(Start(WriteDocument("due.alr", {alarm})));
    // Nothing is showing before the first tick, so the command is disabled.
    EXPECT_FALSE(Commands().IsEnabled(kCmdAlarmTurnOff));

    // The reminder falls due and shows its text, the tray animation and its notifier.
    Core().OnTick();

    CTextStatic* text = Core().Host().TextWindow();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->objectName(), "AlarmText");
    EXPECT_EQ(text->Text(), "Take the cake out");
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(Core().Tray().IsAnimating());
    EXPECT_TRUE(Commands().IsEnabled(kCmdAlarmTurnOff));
    int shown = 0;
    // Each notifier carries the text only if it is the one named by the reminder. Exactly one
    // shows it, and the rest stay empty.
    for (const auto& notifier : Core().Notifiers().Notifiers()) {
        shown += notifier->Text() == "Take the cake out" ? 1 : 0;
        EXPECT_EQ(notifier->Text().isEmpty(), notifier->Name() != "Sky Note");
    }
    EXPECT_EQ(shown, 1);

    // Turning it off through the dialog ends it on the next tick.
    Commands().Run(kCmdAlarmTurnOff);
    // Running the command opens the turn-off dialog and returns, so the test can answer it.
    CPostPoneDlg* dialog = Core().TurnOff().Dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->accept();
    // The command is disabled as soon as the dialog is accepted, but the text window stays until
    // the next tick.
    EXPECT_FALSE(Commands().IsEnabled(kCmdAlarmTurnOff));
    // One second later, so the next tick is a new one and clears what the accepted dialog ended.
    m_clock.Set(DateTime(2024, 5, 15, 10, 0, 1));
    Core().OnTick();
    EXPECT_FALSE(text->isVisible());
    EXPECT_FALSE(Core().Tray().IsAnimating());
}

TEST_F(MainFrameTest, PopupsTurnTheAlarmOffOrDismissIt) {
    CAlarmLine alarm = Reminder("Stretch", kStart);
    alarm.m_strNotifier = "Sky Note";
    ASSERT_TRUE(Start(WriteDocument("popup.alr", {alarm})));
    Core().OnTick();
    // The shipped notifiers' first entry is taken as the one named Sky Note; the earlier test
    // shows only that one gets the text.
    CTaskbarNotifier* popup = Core().Notifiers().Notifiers().front().get();
    // A click on the popup opens the turn-off dialog. Rejecting it leaves the alarm showing.
    emit popup->clicked();
    ASSERT_NE(Core().TurnOff().Dialog(), nullptr);
    Core().TurnOff().Dialog()->reject();
    EXPECT_TRUE(Core().Engine().IsAlarmShowing());
    // The close box dismisses without the dialog. The reminder is then marked Fired in the
    // document.
    emit popup->closeBoxClicked();
    EXPECT_FALSE(Core().Engine().IsAlarmShowing());
    EXPECT_EQ(m_app->Document().GetAlarm(0)->m_nState, CAlarmLine::Fired);
}

TEST_F(MainFrameTest, DialogsOpenedAfterALanguageSwitchSpeakIt) {
    ASSERT_TRUE(Start(WriteDocument("lang.alr", {Reminder("Tea", kStart)})));
    // Switched before the tick, so the dialog made when the alarm shows is made in the new
    // language.
    Commands().Run(kCmdLanguageUkrainian);
    Core().OnTick();
    Commands().Run(kCmdAlarmTurnOff);
    ASSERT_NE(Core().TurnOff().Dialog(), nullptr);
    // The expected title is read from the Ukrainian resource under dialogs, postpone and title.
    // The next check makes sure that text is not the English one.
    EXPECT_EQ(Core().TurnOff().Dialog()->windowTitle(),
              StringTable::Resource(StringTable::kUkrainian)["dialogs"]
                  .toObject()["postpone"]
                  .toObject()["title"]
                  .toString());
    EXPECT_NE(Core().TurnOff().Dialog()->windowTitle(), "Turn off alarm");
}

// A reminder that shuts the machine down: turned off with its exit action,
// the document is saved, the program closes, and logind is asked last.
TEST_F(MainFrameTest, AShutdownReminderSavesClosesAndPowersOff) {
    // A private message bus takes the place of the system bus for this test. The environment
    // variable points the program's system bus connection at it while systemBus lives.
    PrivateBus bus;
    ASSERT_TRUE(bus.Start(m_dir.path()));
    ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", bus.Address().toUtf8());
    QProcess standin;
    // Starts a process on that bus that answers the program's power calls and prints one line per
    // call. ReadProcessLine reads those lines in order.
    ASSERT_TRUE(StartStandIn(&standin, ZRV_LOGIND_STANDIN, bus.Address()));
    QByteArray line;

    CAlarmLine alarm = Reminder("Good night", kStart);
    // The reminder's exit action is a shutdown. It runs only if the turn-off dialog's box for it
    // is checked.
    alarm.m_nAfterAction = CAlarmLine::Shutdown;
    const QString path = WriteDocument("night.alr", {alarm});
    ASSERT_TRUE(Start(path));
    Core().OnTick();
    Commands().Run(kCmdAlarmTurnOff);
    CPostPoneDlg* dialog = Core().TurnOff().Dialog();
    ASSERT_NE(dialog, nullptr);
    // Checking this box asks for the exit action when the alarm is turned off.
    dialog->findChild<QCheckBox*>("executeExitActionBox")->setChecked(true);
    dialog->accept();
    // One second on, so the tick that ends the alarm is a new one and starts the exit action.
    m_clock.Set(DateTime(2024, 5, 15, 10, 0, 1));
    Core().OnTick();
    // Lets the queued steps of the shutdown run: closing the frame, saving and the power call.
    QApplication::processEvents();

    EXPECT_TRUE(Frame().IsShutDown());
    // While the alarm showed, going to sleep was held off; the lock may be let
    // go before or after the power-off arrives, which is the last call.
    ASSERT_TRUE(ReadProcessLine(standin, &line));
    EXPECT_EQ(line, "Inhibit sleep Zorvane Zorvane is showing a reminder delay");
    ASSERT_TRUE(ReadProcessLine(standin, &line));
    if (line == "Released sleep") {
        ASSERT_TRUE(ReadProcessLine(standin, &line));
    }
    EXPECT_EQ(line, "PowerOff false");
    CAlarmDoc saved(m_clock);
    // Loaded with the same code page it was saved with. The Fired state shows the document was
    // saved before the program closed.
    ASSERT_TRUE(DocumentFile::Load(path.toStdString(), *CodePage::Get(1251), saved).ok);
    EXPECT_EQ(saved.GetAlarm(0)->m_nState, CAlarmLine::Fired);
    StopProcess(&standin);
    bus.Stop();
}

TEST_F(MainFrameTest, AProgramThatCannotStartIsReportedAndTheAlarmGoesOn) {
    CAlarmLine alarm = Reminder("Backup", kStart);
    // A program that cannot exist under the temporary folder, so starting it fails every time.
    alarm.m_strProgram = m_dir.filePath("no-such-program").toStdString();
    ASSERT_TRUE(Start(WriteDocument("program.alr", {alarm})));
    Core().OnTick();
    // The failure shows a box naming the program, and the alarm's text still shows.
    EXPECT_TRUE(ErrorBoxTexts().contains(QString("Unable to execute application: %1")
                                             .arg(QString::fromStdString(alarm.m_strProgram))))
        << ErrorBoxTexts().join(" | ").toStdString();
    ASSERT_NE(Core().Host().TextWindow(), nullptr);
    EXPECT_TRUE(Core().Host().TextWindow()->isVisible());
}

TEST_F(MainFrameTest, CommandsToggleTheirSettingsAndCheckMarks) {
    ASSERT_TRUE(Start());
    // Each case is a command and a way to read the state it toggles. The loop runs it twice to
    // show both directions and that it returns to the start.
    struct Case {
        int command;
        std::function<bool()> state;
    };
    AppSettings& settings = m_app->Settings();
    const Case cases[] = {
        {kCmdViewClock, [&] { return Core().ClockWindow()->isVisible(); }},
        {kCmdLoadLastDocument, [&] { return settings.LoadLastDocument; }},
        {kCmdCalendarInTray, [&] { return settings.CalendarInTray; }},
        {kCmdStatusBar, [&] { return Frame().statusBar()->isVisible(); }},
    };
    for (const Case& c : cases) {
        const bool before = c.state();
        Commands().Run(c.command);
        EXPECT_NE(c.state(), before) << c.command;
        // The command table's check mark and the menu action's check mark must both follow the new
        // state.
        EXPECT_EQ(Commands().IsChecked(c.command), c.state()) << c.command;
        ASSERT_NE(Frame().CommandAction(c.command), nullptr) << c.command;
        EXPECT_EQ(Frame().CommandAction(c.command)->isChecked(), c.state()) << c.command;
        // Running it again puts the state back, so the next case and the final check start from
        // the defaults.
        Commands().Run(c.command);
        EXPECT_EQ(c.state(), before) << c.command;
    }
    // The clock was toggled twice, so it is visible again and the setting says so.
    EXPECT_EQ(settings.isClockVisible, true);
}

TEST_F(MainFrameTest, TheLanguageSwitchesMenusTitleAndSetting) {
    ASSERT_TRUE(Start());
    const QString english = Frame().CommandAction(kCmdAppExit)->text();
    Commands().Run(kCmdLanguageRussian);
    // The Russian command stores 0 as the language, and the Ukrainian one stores 2.
    EXPECT_EQ(m_app->Settings().Language, 0);
    EXPECT_NE(Frame().CommandAction(kCmdAppExit)->text(), english);
    // The expected Exit text is the last item of the second top-level menu in the Russian menu
    // resource.
    EXPECT_EQ(Frame().CommandAction(kCmdAppExit)->text(),
              StringTable::Resource(StringTable::kRussian)["menus"]
                  .toObject()["128"]
                  .toArray()[1]
                  .toObject()["items"]
                  .toArray()
                  .last()
                  .toObject()["text"]
                  .toString());
    EXPECT_TRUE(Frame().CommandAction(kCmdLanguageRussian)->isChecked());
    EXPECT_FALSE(Frame().CommandAction(kCmdLanguageEnglish)->isChecked());

    // The tray menu takes the new texts when it opens next.
    emit Core().Tray().Menu()->aboutToShow();
    QStringList trayTexts;
    for (QAction* action : Core().Tray().Menu()->actions()) {
        trayTexts << action->text();
    }
    // Compared with the string table's current text for Hide, which after the switch is the
    // Russian one.
    EXPECT_TRUE(trayTexts.contains(StringTable::Instance().Get(kStrHide)))
        << trayTexts.join(", ").toStdString();

    Commands().Run(kCmdLanguageUkrainian);
    EXPECT_EQ(m_app->Settings().Language, 2);
    EXPECT_TRUE(Frame().CommandAction(kCmdLanguageUkrainian)->isChecked());

    // The menus of the earlier languages are gone, not kept hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int shown = 0;
    for (QAction* action : Frame().menuBar()->actions()) {
        shown += action->menu() != nullptr;
    }
    EXPECT_GT(shown, 0);
    // Every direct QMenu child of the menu bar must belong to one of its actions, so menus left
    // from earlier languages would raise the count.
    EXPECT_EQ(Frame().menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), shown);
}

TEST_F(MainFrameTest, MinimisingHidesTheFrameInATrayAndShowBringsItBack) {
    // Without a tray the frame stays on the taskbar, the only way back to it.
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "a tray" : "no tray");
        // Each pass starts a fresh program, because m_trayPresent only counts at Start().
        m_app.reset();
        m_trayPresent = tray;
        ASSERT_TRUE(Start());
        Frame().showMinimized();
        // Two passes, so the frame's reaction to the minimise has run before the checks.
        QApplication::processEvents();
        QApplication::processEvents();
        // With a tray the minimised frame is also hidden; without one it stays visible on the
        // taskbar.
        EXPECT_EQ(Frame().isVisible(), !tray);
        EXPECT_TRUE(Frame().isMinimized());
        // Show/Hide brings it back from either state, restored and not minimised.
        Commands().Run(kCmdShowHide);
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_FALSE(Frame().isMinimized());
        // The second Show/Hide hides into the tray when there is one, and otherwise minimises.
        // This is why minimised is expected only without a tray.
        Commands().Run(kCmdShowHide);
        QApplication::processEvents();
        EXPECT_EQ(Frame().isVisible(), !tray);
        EXPECT_EQ(Frame().isMinimized(), !tray);
        // Asked to hide while there is no tray, it stays where it is.
        Frame().ShowFrame(false);
        EXPECT_EQ(Frame().isVisible(), !tray);
    }
}

TEST_F(MainFrameTest, ClosingStoresThePositionsAndSavesTheSettings) {
    ASSERT_TRUE(Start());
    // Positions are set just before closing, so the stored values can only come from the close.
    Core().ClockWindow()->move(321, 45);
    Frame().move(200, 150);
    // Without a tray, close() really ends the program. It returns true and stops the tick and the
    // tray.
    ASSERT_TRUE(Frame().close());
    EXPECT_TRUE(Frame().IsShutDown());
    EXPECT_TRUE(Core().Tray().IsHidden());
    EXPECT_FALSE(Core().IsTicking());
    EXPECT_EQ(Stored("ClockSettings/ClockPositionX").toInt(), 321);
    EXPECT_EQ(Stored("ClockSettings/ClockPositionY").toInt(), 45);
    EXPECT_EQ(Stored("AppSettings/MainPositionX").toInt(), 200);
    EXPECT_EQ(Stored("AppSettings/MainPositionY").toInt(), 150);
}

// A place kept from a larger screen or a smaller scale, still on the screen
// but too near its edge for the frame: the frame opens whole on the screen.
TEST_F(MainFrameTest, AStoredPlaceThatNoLongerFitsOpensTheFrameWhole) {
    // Stored 20 pixels short of the screen's right and bottom edges, where the frame would hang
    // off the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    Set("AppSettings/MainPositionX", screen.width() - 20);
    Set("AppSettings/MainPositionY", screen.height() - 20);
    ASSERT_TRUE(Start());
    // The platform's frame around the window included.
    const QRect frame = Frame().frameGeometry();
    EXPECT_TRUE(screen.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // Moved in no further than it must.
    EXPECT_GT(frame.right(), screen.right() - 10);
    EXPECT_GT(frame.bottom(), screen.bottom() - 40);
}

TEST_F(MainFrameTest, ExitWhosePromptIsCancelledKeepsTheFrameButSavesTheSettings) {
    ASSERT_TRUE(
        Start(WriteDocument("exit.alr", {Reminder("Later", DateTime(2024, 5, 16, 9, 0, 0))})));
    // An unsaved change, so exit has to ask. Cancel then keeps the program running.
    m_app->Document().AddAlarm(Reminder("Unsaved", DateTime(2024, 5, 17, 9, 0, 0)));
    m_answer = DocumentSession::Answer::Cancel;
    // The language setting is changed before the exit so the test can see whether settings were
    // written despite the cancel.
    Commands().Run(kCmdLanguageUkrainian);
    Commands().Run(kCmdAppExit);
    EXPECT_FALSE(Frame().IsShutDown());
    EXPECT_TRUE(Core().IsTicking());
    // Settings are saved before the prompt, so a cancelled exit still keeps them.
    EXPECT_EQ(Stored("AppSettings/Language").toInt(), 2);
}

TEST_F(MainFrameTest, ADroppedDocumentIsOpened) {
    ASSERT_TRUE(Start());
    const QString path = WriteDocument("dropped.alr", {Reminder("From the file manager", kStart)});
    // A drop carrying one local file URL, as a file manager sends it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window: the application's drag bookkeeping would want a
    // drag that entered first.
    static_cast<QObject&>(Frame()).event(&drop);
    // No report, the session's path set to the file, and its one reminder loaded.
    EXPECT_TRUE(m_reports.isEmpty()) << m_reports.join(" | ").toStdString();
    EXPECT_EQ(m_app->Session().Path(), path);
    ASSERT_EQ(m_app->Document().GetAlarmCount(), 1u);
    EXPECT_EQ(m_app->Document().GetAlarm(0)->m_strText, "From the file manager");
}

TEST_F(MainFrameTest, TheTitleNamesTheDocumentAndMarksUnsavedChanges) {
    const QString path = WriteDocument("week.alr", {Reminder("Dentist", kStart)});
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().windowTitle(), "Untitled - Zorvane");
    // Opening through the session updates the title without a tick.
    ASSERT_TRUE(m_app->Session().Open(path));
    EXPECT_EQ(Frame().windowTitle(), "week.alr - Zorvane");

    // A change made anywhere (here straight in the document) shows by the
    // next tick at the latest, and a save takes the mark away at once.
    m_app->Document().AddAlarm(Reminder("Tea", DateTime(2024, 5, 16, 9, 0, 0)));
    Core().OnTick();
    EXPECT_EQ(Frame().windowTitle(), "*week.alr - Zorvane");
    // The save clears the mark at once, with no tick between.
    Commands().Run(kCmdFileSave);
    EXPECT_EQ(Frame().windowTitle(), "week.alr - Zorvane");

    const QString other = m_dir.filePath("other.alr");
    // The chooser stands in for the file dialog and always returns other.alr. Save As then renames
    // the document and its title.
    m_app->Session().SetFileChooser([&other](bool, const QString&) { return other; });
    Commands().Run(kCmdFileSaveAs);
    EXPECT_EQ(Frame().windowTitle(), "other.alr - Zorvane");

    // A new document in the interface language's own words.
    Commands().Run(kCmdLanguageRussian);
    // After a switch to Russian a new document takes the Russian untitled name in the title.
    Commands().Run(kCmdFileNew);
    EXPECT_EQ(Frame().windowTitle(), "Без имени - Zorvane");
}

// A new user adds a reminder, saves, exits and starts the program again:
// the reminder is there, without any setting changed.
TEST_F(MainFrameTest, ANewUsersSavedRemindersComeBackAtTheNextStart) {
    ASSERT_TRUE(Start());
    m_app->Document().AddAlarm(Reminder("Dentist", DateTime(2024, 5, 16, 9, 0, 0)));
    const QString path = m_dir.filePath("mine.alr");
    // Without a path, saving asks the chooser, which returns mine.alr.
    m_app->Session().SetFileChooser([&path](bool, const QString&) { return path; });
    Commands().Run(kCmdFileSave);
    Commands().Run(kCmdAppExit);
    // Exit with nothing unsaved shuts down without a prompt.
    ASSERT_TRUE(Frame().IsShutDown());
    m_app.reset();

    // The second start has no command-line document. It opens the last one because
    // LoadLastDocument defaults to on and the saved file heads the recent list.
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->Session().Path(), path);
    ASSERT_EQ(m_app->Document().GetAlarmCount(), 1u);
    EXPECT_EQ(m_app->Document().GetAlarm(0)->m_strText, "Dentist");
    EXPECT_TRUE(m_reports.isEmpty()) << m_reports.join(" | ").toStdString();
}

TEST_F(MainFrameTest, TheLastDocumentOpensUnlessTheUserChoseOtherwise) {
    const QString last = WriteDocument("last.alr", {Reminder("Last one", kStart)});
    const QString given = WriteDocument("given.alr", {Reminder("Given", kStart)});
    // Written with plain bytes, so loading fails with a report.
    const QString damaged = m_dir.filePath("damaged.alr");
    QFile bad(damaged);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a document");
    bad.close();
    // A path under the temporary folder that is never created.
    const QString gone = m_dir.filePath("gone.alr");
    enum Choice { Fresh, On, Off };
    // Each case gives the stored LoadLastDocument choice (Fresh means no key), the first recent
    // file, the command-line document, the path expected open, the number of reports and the first
    // recent file after exit.
    struct Case {
        const char* what;
        Choice stored;
        QString file1;
        QString commandLine;
        QString opened;  // empty: a new document
        int reports;
        QString file1After;
    } const cases[] = {
        {"fresh settings", Fresh, last, {}, last, 0, last},
        {"the choice stored on", On, last, {}, last, 0, last},
        {"the choice stored off", Off, last, {}, {}, 0, last},
        {"a document on the command line", Fresh, last, given, given, 0, given},
        {"an empty recent-file list", Fresh, {}, {}, {}, 0, {}},
        {"a last document that is gone", Fresh, gone, {}, {}, 1, {}},
        {"a damaged last document", On, damaged, {}, {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_app.reset();
        m_reports.clear();
        // Both keys are cleared before each case, so one case's settings never leak into the next.
        Store().remove("Recent File List");
        Store().remove("AppSettings/LoadLastDocument");
        if (c.stored != Fresh) {
            Set("AppSettings/LoadLastDocument", c.stored == On ? 1 : 0);
        }
        if (!c.file1.isEmpty()) {
            Set("Recent File List/File1", c.file1);
        }
        // Start succeeds even when the last document fails: only a failing command-line document
        // ends the start.
        ASSERT_TRUE(Start(c.commandLine));
        EXPECT_EQ(m_app->Session().Path(), c.opened);
        EXPECT_EQ(m_reports.size(), c.reports) << m_reports.join(" | ").toStdString();
        // Destroying the program writes the settings that are checked next.
        m_app.reset();
        // A stored choice is kept as it was; fresh settings keep the new default.
        EXPECT_EQ(Stored("AppSettings/LoadLastDocument").toInt(), c.stored == Off ? 0 : 1);
        // A given document takes the first place, and a gone or damaged last document is dropped
        // from the list.
        EXPECT_EQ(Stored("Recent File List/File1").toString(), c.file1After);
    }
}

TEST_F(MainFrameTest, TheFileMenuOpensRecentDocumentsAndDropsOnesThatCannotBeOpened) {
    ASSERT_TRUE(Start());
    // The first recent-file command doubles as the menu's own item while the list is empty. Its
    // parent is the File menu.
    QAction* first = Frame().CommandAction(RecentFileMenu::kFirstCommand);
    ASSERT_NE(first, nullptr);
    auto* fileMenu = qobject_cast<QMenu*>(first->parent());
    ASSERT_NE(fileMenu, nullptr);
    // Emitted by hand to refresh the entries, as opening the menu would.
    emit fileMenu->aboutToShow();
    // Nothing opened yet: the menu's own item, greyed.
    EXPECT_EQ(first->text(), "Recent Files");
    EXPECT_FALSE(first->isEnabled());
    // The second entry is hidden while there is nothing to list.
    EXPECT_FALSE(Frame().CommandAction(RecentFileMenu::kFirstCommand + 1)->isVisible());

    const QString a = WriteDocument("a.alr", {Reminder("A", kStart)});
    const QString b = WriteDocument("b.alr", {Reminder("B", kStart)});
    // A name with an ampersand, which menu texts otherwise read as a shortcut mark. The expected
    // text comes from EntryText itself.
    const QString c = WriteDocument("c & d.alr", {Reminder("C", kStart)});
    // Opened a, b then c, so c is most recent and heads the list.
    for (const QString& path : {a, b, c}) {
        ASSERT_TRUE(m_app->Session().Open(path));
    }
    emit fileMenu->aboutToShow();
    const auto entries = [&] {
        QStringList texts;
        for (QAction* action : fileMenu->actions()) {
            // Only visible entries are taken, and each must be enabled, so hidden slots do not
            // count.
            if (RecentFileMenu::IsEntry(action->data().toInt()) && action->isVisible()) {
                EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
                texts << action->text();
            }
        }
        return texts;
    };
    const QString home = QDir::homePath();
    // Numbered from 1 in most-recent order and shown relative to the home folder.
    EXPECT_EQ(entries(), (QStringList{RecentFileMenu::EntryText(1, c, home),
                                      RecentFileMenu::EntryText(2, b, home),
                                      RecentFileMenu::EntryText(3, a, home)}));
    // The entries stand together before Exit, between separators.
    const QList<QAction*> items = fileMenu->actions();
    // The entries start at the first command. A separator must come before it, and kEntries slots
    // later another separator followed by Exit.
    const qsizetype at = items.indexOf(first);
    ASSERT_GT(at, 0);
    EXPECT_TRUE(items[at - 1]->isSeparator());
    ASSERT_LT(at + RecentFileMenu::kEntries + 1, items.size());
    EXPECT_TRUE(items[at + RecentFileMenu::kEntries]->isSeparator());
    EXPECT_EQ(items[at + RecentFileMenu::kEntries + 1], Frame().CommandAction(kCmdAppExit));

    // The third entry opens its document, which heads the list then.
    Frame().CommandAction(RecentFileMenu::kFirstCommand + 2)->trigger();
    EXPECT_EQ(m_app->Session().Path(), a);
    EXPECT_EQ(m_app->Document().GetAlarm(0)->m_strText, "A");
    EXPECT_EQ(m_app->Session().RecentFiles(), (QStringList{a, c, b}));

    // A document that is gone: the usual message, and it leaves the list.
    ASSERT_TRUE(QFile::remove(b));
    Frame().CommandAction(RecentFileMenu::kFirstCommand + 2)->trigger();
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_TRUE(m_reports.front().contains("b.alr")) << m_reports.front().toStdString();
    // The failed open leaves a as the open document.
    EXPECT_EQ(m_app->Session().Path(), a);
    EXPECT_EQ(m_app->Session().RecentFiles(), (QStringList{a, c}));
    emit fileMenu->aboutToShow();
    EXPECT_EQ(entries().size(), 2);

    // Changes are asked about first; cancelling keeps the document.
    m_app->Document().AddAlarm(Reminder("Unsaved", kStart));
    m_answer = DocumentSession::Answer::Cancel;
    // The second entry is c. The unsaved change prompts, and Cancel keeps a with both reminders.
    Frame().CommandAction(RecentFileMenu::kFirstCommand + 1)->trigger();
    EXPECT_EQ(m_app->Session().Path(), a);
    EXPECT_EQ(m_app->Document().GetAlarmCount(), 2u);
}

TEST_F(MainFrameTest, WithATrayTheCloseButtonHidesTheFrameAndOnlyExitQuits) {
    m_trayPresent = true;
    ASSERT_TRUE(Start());
    // Looks up the close-to-tray note among the frame's children by its object name. It yields
    // null once the note is gone.
    const auto note = [&] { return Frame().findChild<QMessageBox*>("CloseToTrayNote"); };
    ASSERT_TRUE(Frame().isVisible());
    // With a tray, close() is refused: the frame hides while the program keeps ticking and the
    // tray stays.
    EXPECT_FALSE(Frame().close());
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_FALSE(Frame().IsShutDown());
    EXPECT_TRUE(Core().IsTicking());
    EXPECT_FALSE(Core().Tray().IsHidden());
    // The first time, a note that does not hold the program up.
    ASSERT_NE(note(), nullptr);
    EXPECT_TRUE(note()->isVisible());
    EXPECT_EQ(note()->text(), StringTable::Instance().Dialog(QStringLiteral("closeToTray"),
                                                             QStringLiteral("text")));
    EXPECT_TRUE(note()->text().contains("File > Exit")) << note()->text().toStdString();
    // Accepting deletes the note later. Running deferred deletes makes it gone now.
    note()->accept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(note(), nullptr);

    // Shown once: the next close only hides.
    Commands().Run(kCmdShowHide);
    ASSERT_TRUE(Frame().isVisible());
    // The note was shown once, so this close only hides.
    EXPECT_FALSE(Frame().close());
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_EQ(note(), nullptr);

    Commands().Run(kCmdAppExit);
    EXPECT_TRUE(Frame().IsShutDown());
    // The shown flag is stored at exit, and the next start reads it.
    EXPECT_EQ(Stored("AppSettings/CloseToTrayNoteShown").toInt(), 1);

    // Remembered across starts.
    m_app.reset();
    ASSERT_TRUE(Start());
    // After a restart the close still only hides and no note appears.
    EXPECT_FALSE(Frame().close());
    EXPECT_FALSE(Frame().IsShutDown());
    EXPECT_EQ(note(), nullptr);
}

TEST_F(MainFrameTest, WithoutATrayTheCloseButtonEndsTheProgramAsBefore) {
    m_trayPresent = false;
    ASSERT_TRUE(Start(WriteDocument("close.alr", {Reminder("Later", kStart)})));
    m_app->Document().AddAlarm(Reminder("Unsaved", kStart));
    // With an unsaved change the close asks. Cancel keeps the frame open and running.
    m_answer = DocumentSession::Answer::Cancel;
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_FALSE(Frame().IsShutDown());
    m_answer = DocumentSession::Answer::No;
    // No discards the change, so the close ends the program. Without a tray the note is never
    // shown or recorded.
    EXPECT_TRUE(Frame().close());
    EXPECT_TRUE(Frame().IsShutDown());
    EXPECT_EQ(Frame().findChild<QMessageBox*>("CloseToTrayNote"), nullptr);
    EXPECT_EQ(Stored("AppSettings/CloseToTrayNoteShown").toInt(), 0);
}

// The box of a damaged last document at start: a signal takes the way out
// of the session's end, with the positions and settings kept.
TEST_F(MainFrameTest, ASignalWhileABoxOfTheStartIsOpenEndsTheProgram) {
    const QString damaged = WriteDamagedDocument("damaged.alr");
    // Each signal runs the same start with the damaged last document. Its error box is where the
    // signal arrives.
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(number);
        m_app.reset();
        m_reports.clear();
        // The skin path is removed so that its stored value afterwards can only come from the save
        // on the way out.
        Store().remove("AppSettings/SkinPath");
        Set("AppSettings/LoadLastDocument", 1);
        Set("Recent File List/File1", damaged);
        Set("ClockSettings/ClockPositionX", 321);
        Set("AppSettings/MainPositionX", 77);
        // Wrapped so that a failed assertion inside the helper also stops this case.
        ASSERT_NO_FATAL_FAILURE(SignalWhileTheBoxIsOpen(number));

        // Start returns true: the start finished, even though the signal then shut the program
        // down.
        ASSERT_TRUE(Start());
        // The signal ended the box's own loop and the fallback timer never had to close it.
        EXPECT_FALSE(m_boxHung) << "the box stayed open";
        EXPECT_EQ(m_reports.size(), 1);
        EXPECT_TRUE(m_app->TerminationRequested());
        EXPECT_TRUE(Frame().IsShutDown());
        EXPECT_FALSE(Core().IsTicking());
        EXPECT_TRUE(Core().Tray().IsHidden());
        // Saved on the way out: the clock where it stood, the hidden frame's
        // place as it was stored.
        EXPECT_EQ(Stored("AppSettings/SkinPath").toString(), "skin.xml");
        EXPECT_EQ(Stored("ClockSettings/ClockPositionX").toInt(), 321);
        EXPECT_EQ(Stored("AppSettings/MainPositionX").toInt(), 77);
        m_app.reset();
        // The signal's quit makes later event loops return at once. This clears that before the
        // next case.
        EndQuitState();
    }
}

TEST_F(MainFrameTest, ASignalWhileABoxOfTheRunningProgramIsOpenEndsTheProgram) {
    const QString damaged = WriteDamagedDocument("damaged.alr");
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(number);
        m_app.reset();
        m_reports.clear();
        ASSERT_NO_FATAL_FAILURE(SignalWhileTheBoxIsOpen(number));
        ASSERT_TRUE(Start());
        // Moved while running, so the stored position shows the frame's place was saved on the way
        // out.
        Frame().move(200, 150);
        m_app->Document().AddAlarm(Reminder("Unsaved", kStart));
        m_answer = DocumentSession::Answer::No;
        // The chooser returns the damaged file, so File Open reports it and the box with the
        // signal opens during the command.
        m_app->Session().SetFileChooser([&damaged](bool, const QString&) { return damaged; });

        // The unsaved change is discarded (answer No) before the open is attempted.
        Commands().Run(kCmdFileOpen);
        EXPECT_FALSE(m_boxHung) << "the box stayed open";
        EXPECT_EQ(m_reports.size(), 1);
        EXPECT_TRUE(m_app->TerminationRequested());
        EXPECT_TRUE(Frame().IsShutDown());
        EXPECT_FALSE(Core().IsTicking());
        EXPECT_EQ(Stored("AppSettings/MainPositionX").toInt(), 200);
        EXPECT_EQ(Stored("AppSettings/MainPositionY").toInt(), 150);
        // Cleared before the reset, so any report during destruction opens no box and raises
        // nothing.
        m_boxSignal = 0;
        m_app.reset();
        EndQuitState();
    }
}

TEST_F(MainFrameTest, ADocumentThatCannotBeOpenedEndsTheStart) {
    const QFile bad(WriteDamagedDocument("bad.alr"));
    // A damaged document given on the command line makes the start fail, after one report naming
    // it.
    EXPECT_FALSE(Start(bad.fileName()));
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_TRUE(m_reports.front().contains("bad.alr"));
}

TEST_F(MainFrameTest, QuickPasteAndCopyDatePutTheirTextsOnTheClipboard) {
    ASSERT_TRUE(Start());
    // Quick-paste strings are date formats. Hotkey 10003 takes the second one, at index 1.
    m_app->Document().m_QuickStrings[1] = "Today is %d.%m.%Y";
    Core().Keys().OnKey(10003);
    // Expanded at the test's clock, so the date comes from kStart.
    EXPECT_EQ(QApplication::clipboard()->text(), "Today is 15.05.2024");
    m_app->Document().m_strDateFormat = "%Y-%m-%d";
    // Copy Date uses the document's own date format, changed just before.
    Commands().Run(kCmdTrayCopyDate);
    EXPECT_EQ(QApplication::clipboard()->text(), "2024-05-15");
}

// A document with fewer quick-paste strings than the hotkeys: the hotkey
// beyond them says so in the interface language and leaves the clipboard.
TEST_F(MainFrameTest, QuickPasteBeyondTheStringsSaysSo) {
    ASSERT_TRUE(Start());
    // A single string: hotkey 10002 is string 1, 10003 string 2 and 10004 string 3.
    m_app->Document().m_QuickStrings = {"only one"};
    QApplication::clipboard()->setText("kept");
    Core().Keys().OnKey(10004);
    // The message numbers strings from 1, so 10004 asks for string 3. The clipboard is left as it
    // was.
    EXPECT_TRUE(
        ErrorBoxTexts().contains("This document has no quick-paste string 3. Enter it on "
                                 "the QuickPaste page of the configuration."))
        << ErrorBoxTexts().join(" | ").toStdString();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");

    // After switching to Russian, the same kind of message comes in Russian for string 2.
    Commands().Run(kCmdLanguageRussian);
    Core().Keys().OnKey(10003);
    EXPECT_TRUE(
        ErrorBoxTexts().contains("В этом документе нет строки быстрой вставки 2. Введите "
                                 "её на странице QuickPaste в настройках."))
        << ErrorBoxTexts().join(" | ").toStdString();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    // The string there is is pasted as ever.
    Core().Keys().OnKey(10002);
    EXPECT_EQ(QApplication::clipboard()->text(), "only one");
}

TEST_F(MainFrameTest, ToolsStopwatchAndCtrlF2OpenOneStopwatch) {
    ASSERT_TRUE(Start());
    QAction* command = Frame().CommandAction(kCmdStopwatch);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    // Triggering the menu action opens the stopwatch, window-modal and already counting.
    command->trigger();
    QPointer<CStopWatchDlg> stopwatch = Frame().StopwatchDialog();
    ASSERT_FALSE(stopwatch.isNull());
    EXPECT_TRUE(stopwatch->isVisible());
    EXPECT_EQ(stopwatch->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(stopwatch->IsCounting());
    // Just opened, so the display is under ten seconds, with milliseconds.
    EXPECT_TRUE(
        QRegularExpression("^00:00:0\\d\\.\\d{3}$").match(stopwatch->DisplayText()).hasMatch())
        << stopwatch->DisplayText().toStdString();
    // A second request brings the same one forward.
    Commands().Run(kCmdStopwatch);
    EXPECT_EQ(Frame().StopwatchDialog(), stopwatch.data());
    EXPECT_EQ(Frame().findChildren<CStopWatchDlg*>().size(), 1);

    stopwatch->reject();
    // Rejecting deletes it later. After the deferred deletes the QPointer is null and the frame
    // reports no dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(stopwatch.isNull());
    EXPECT_EQ(Frame().StopwatchDialog(), nullptr);

    // Ctrl+F2 in the main window opens a new one.
    QApplication::setActiveWindow(&Frame());
    QTest::keyClick(&Frame(), Qt::Key_F2, Qt::ControlModifier);
    ASSERT_NE(Frame().StopwatchDialog(), nullptr);
    EXPECT_TRUE(Frame().StopwatchDialog()->isVisible());
    EXPECT_EQ(Frame().findChildren<CStopWatchDlg*>().size(), 1);
}

// Tools > Special symbols puts a symbol on the clipboard; pasted into a
// reminder's text, kept in its document, it shows as that symbol when the
// alarm text appears. Cancel leaves the clipboard alone.
TEST_F(MainFrameTest, ASpecialSymbolShowsInTheAlarmText) {
    ASSERT_TRUE(Start());
    QAction* command = Frame().CommandAction(kCmdSpecialSymbols);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    CSpecialSymDlg* dialog = Frame().SpecialSymbolsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    Commands().Run(kCmdSpecialSymbols);
    EXPECT_EQ(Frame().SpecialSymbolsDialog(), dialog);
    // The copy button puts the selected code on the clipboard as the two characters checked below.
    dialog->SelectCode(0xFE);
    QTest::mouseClick(dialog->findChild<QPushButton*>("copyButton"), Qt::LeftButton);
    const QString symbol = QApplication::clipboard()->text();
    EXPECT_EQ(symbol, QString(QChar(0x80)) + QChar(0xFE));
    // The program is restarted so that the symbol goes through a saved and reloaded document.
    m_app.reset();

    ASSERT_TRUE(Start(
        WriteDocument("symbol.alr", {Reminder("Around the " + symbol.toStdString(), kStart)})));
    Core().OnTick();
    CTextStatic* text = Core().Host().TextWindow();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "Around the " + symbol);
    // Laid out with the text window's own fonts. The last glyph is the symbol, given the Symbol
    // font role and the character the test expects.
    const TextBlock block = LayOutText(text->Text(), text->Look().m_fonts);
    ASSERT_FALSE(block.glyphs.empty());
    EXPECT_EQ(block.glyphs.back().role, TextFontRole::Symbol);
    EXPECT_EQ(block.glyphs.back().text, QString::fromUcs4(U"\U0001F30E"));  // a globe

    QApplication::clipboard()->setText("kept");
    Commands().Run(kCmdSpecialSymbols);
    dialog = Frame().SpecialSymbolsDialog();
    ASSERT_NE(dialog, nullptr);
    // A code is selected but cancelled, so the clipboard keeps the text set just before.
    dialog->SelectCode(0x21);
    QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

// Offscreen there is no X server, so every hotkey fails, once, in the
// interface language of the start.
TEST_F(MainFrameTest, HotkeysThatCannotBeHadAreReportedInTheInterfaceLanguage) {
    // Language 0 is Russian, set before the start so the hotkey errors of the start are made in
    // it.
    Set("AppSettings/Language", 0);
    ASSERT_TRUE(Start());
    // One error for each of the seven hotkeys, each with the same text as the first.
    ASSERT_EQ(Core().HotkeyErrors().size(), 7);
    EXPECT_TRUE(Core().HotkeyErrors().front().startsWith("Сбой RegisterHotKey, ошибка 0: "))
        << Core().HotkeyErrors().front().toStdString();
    // Seven open boxes carry that text, one per failed hotkey.
    EXPECT_EQ(ErrorBoxTexts().count(Core().HotkeyErrors().front()), 7);
}

// Colours as the skin file holds them, read the way the program reads them.
uint32_t SkinColor(const QString& file, const char* section, const char* key) {
    CProfile store;
    // Read only: saving on destroy is switched off so the skin file is not written by the test.
    store.m_bSaveOnDestroy = false;
    EXPECT_TRUE(store.Load(file.toStdString())) << file.toStdString();
    // The fallback is returned for a missing key, so a missing colour would not match the
    // program's value by chance.
    return store.GetColor(section, key, 0x12345678);
}

TEST_F(MainFrameTest, TheDefaultSkinIsAppliedAtStartAndAnotherOnRequest) {
    ASSERT_TRUE(Start());
    // Colours are compared with the shipped files, while the program reads its copies in the home
    // folder.
    const QString shipped = QStringLiteral(ZRV_SHIPPED_DATA);
    EXPECT_EQ(Frame().CaptionColor(), SkinColor(shipped + "/skin.xml", "UI", "CaptionColor"));
    EXPECT_EQ(Frame().View()->DarkColor(),
              SkinColor(shipped + "/skin.xml", "UI", "DarkBackground1"));

    // Relative to the home folder, which is the current folder after the start.
    ASSERT_TRUE(Frame().ApplySkin("Skins/Meadow.xml"));
    const QString meadow = shipped + "/Skins/Meadow.xml";
    EXPECT_EQ(Frame().CaptionColor(), SkinColor(meadow, "UI", "CaptionColor"));
    EXPECT_EQ(Frame().View()->DarkColor(), SkinColor(meadow, "UI", "DarkBackground1"));
    EXPECT_EQ(Frame().View()->LightColor(), SkinColor(meadow, "UI", "LightBackground1"));
    // Guards the test itself: with equal captions the switch would show nothing.
    EXPECT_NE(Frame().CaptionColor(), SkinColor(shipped + "/skin.xml", "UI", "CaptionColor"))
        << "the two skins should differ for this test to show anything";
}

TEST_F(MainFrameTest, TheSkinChosenInTheConfigurationIsKeptAndApplied) {
    ASSERT_TRUE(Start());
    Commands().Run(kCmdConfiguration);
    CSettingsDlg* dialog = Frame().SettingsDialog();
    ASSERT_NE(dialog, nullptr);
    // Running the command again returns the same dialog rather than a second one.
    Commands().Run(kCmdConfiguration);
    EXPECT_EQ(Frame().SettingsDialog(), dialog) << "one dialog at a time";
    QListWidget* list = dialog->SkinsPage()->findChild<QListWidget*>("skinList");
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> meadow = list->findItems("Meadow", Qt::MatchExactly);
    ASSERT_EQ(meadow.size(), 1);
    list->setCurrentItem(meadow.front());
    // Set as default before OK, so the choice reaches the settings and is applied.
    dialog->findChild<QPushButton*>("setDefaultButton")->click();
    dialog->accept();

    // The path ends with the Meadow file; its prefix depends on where the home folder is.
    EXPECT_TRUE(QString::fromStdString(m_app->Settings().SkinPath).endsWith("/Skins/Meadow.xml"))
        << m_app->Settings().SkinPath;
    EXPECT_EQ(
        Frame().CaptionColor(),
        SkinColor(QStringLiteral(ZRV_SHIPPED_DATA "/Skins/Meadow.xml"), "UI", "CaptionColor"));
}

TEST_F(MainFrameTest, AMissingOrBrokenSkinLeavesTheLookAsItWas) {
    ASSERT_TRUE(Start());
    const uint32_t caption = Frame().CaptionColor();
    const uint32_t dark = Frame().View()->DarkColor();
    // A missing file is refused, and the look stays as it was.
    EXPECT_FALSE(Frame().ApplySkin("Skins/NoSuchSkin.xml"));
    QFile broken("Skins/Broken.xml");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Truncated XML: elements are opened but never closed, so parsing fails.
    const QByteArray damaged = "<xml><UI><CaptionColor>#FF0000</CaptionColor>";
    broken.write(damaged);
    broken.close();
    EXPECT_FALSE(Frame().ApplySkin("Skins/Broken.xml"));
    EXPECT_EQ(Frame().CaptionColor(), caption);
    EXPECT_EQ(Frame().View()->DarkColor(), dark);
    // The broken skin opens a box that names the file; the missing one is not checked for a box.
    const QStringList boxes = ErrorBoxTexts();
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const QString& text) {
        return text.contains("Broken.xml");
    })) << boxes.join(" | ").toStdString();
    // The broken file was only read.
    EXPECT_EQ(QFileInfo("Skins/Broken.xml").size(), damaged.size());
}

TEST_F(MainFrameTest, TheRemindersWindowOpensBesideTheFrameAndFollowsIt) {
    m_trayPresent = true;  // the frame hides into it
    ASSERT_TRUE(Start());
    // Asking for the window makes it hidden, as the last test shows.
    ASSERT_NE(Frame().ListsWindow(), nullptr);
    EXPECT_FALSE(Frame().ListsWindow()->isVisible());
    Commands().Run(kCmdReminders);
    EXPECT_TRUE(Frame().ListsWindow()->isVisible());
    EXPECT_TRUE(Commands().IsChecked(kCmdReminders));
    // Placed just right of the frame's outer edge.
    EXPECT_EQ(Frame().ListsWindow()->x(), Frame().frameGeometry().right() + 1);

    // Hiding the frame into the tray hides the lists window too, and showing the frame brings it
    // back.
    Commands().Run(kCmdShowHide);
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_FALSE(Frame().ListsWindow()->isVisible());
    Commands().Run(kCmdShowHide);
    EXPECT_TRUE(Frame().ListsWindow()->isVisible());

    // Closed by the user, it stays closed when the frame comes back.
    emit Frame().ListsWindow()->closed();
    Frame().ListsWindow()->hide();
    EXPECT_FALSE(Commands().IsChecked(kCmdReminders));
    // The frame hides and shows again, but the lists window stays closed.
    Commands().Run(kCmdShowHide);
    Commands().Run(kCmdShowHide);
    EXPECT_FALSE(Frame().ListsWindow()->isVisible());
}

TEST_F(MainFrameTest, NotesAskedForOnTheCalendarAreAddedAndShown) {
    ASSERT_TRUE(Start());
    // The editors are replaced so no dialog opens. The reminder editor refuses, and the note
    // editor fills an anniversary note.
    Frame().ListsWindow()->SetEditorRunners([](CAlarmLine&) { return false; },
                                            [](CDayInfo& note) {
                                                note.m_strText = "Grandma's birthday";
                                                note.m_nType = CDayInfo::Anniversary;
                                                return true;
                                            });
    // Asking for notes on kStart's day adds one day note to the document.
    emit Frame().View()->notesRequested(kStart);
    ASSERT_EQ(m_app->Document().GetDayCount(), 1u);
    EXPECT_EQ(m_app->Document().DayAt(0)->m_dtDate.GetDay(), 15);
    // Today's note reaches the tray tip and the calendar at once.
    EXPECT_TRUE(Core().Tray().TooltipText().contains("Grandma's birthday"))
        << Core().Tray().TooltipText().toStdString();
    bool found = false;
    // Only the cell for the 15th of May is checked; other cells are ignored.
    for (const auto& cell : Frame().View()->Calendar()->Cells()) {
        if (cell.m_dtDate.GetDay() == 15 && cell.m_dtDate.GetMonth() == 5) {
            found = true;
            EXPECT_EQ(cell.m_strNote, "Grandma's birthday");
            EXPECT_TRUE(cell.m_bAnniversary);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(MainFrameTest, TheClockHotkeyTogglesTheClock) {
    ASSERT_TRUE(Start());
    // Hotkey 10001 hides the clock and stores that. Pressed again, it shows the clock.
    Core().Keys().OnKey(10001);
    EXPECT_FALSE(Core().ClockWindow()->isVisible());
    EXPECT_FALSE(m_app->Settings().isClockVisible);
    Core().Keys().OnKey(10001);
    EXPECT_TRUE(Core().ClockWindow()->isVisible());
}

// The configuration dialog of the running program, with one control of a page.
template <typename T>
T* PageControl(CSettingsDlg& dialog, int page, const char* name) {
    // Looked up on the given page only, by object name. A missing control fails the test with its
    // name.
    T* control = dialog.PageWidget(page)->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

void Retype(QLineEdit* edit, const QString& text) {
    // Selecting everything first makes the typed text replace the old value.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST_F(MainFrameTest, ConfigurationOkReachesSettingsDocumentAndOnScreenWindowsCancelNothing) {
    ASSERT_TRUE(Start());
    // Cleared so that any change the dialog made to the document would show as modified.
    m_app->Document().SetModifiedFlag(false);
    ASSERT_NE(Core().ClockWindow(), nullptr);
    const std::string format = m_app->Settings().ClockFormat;
    // Cancel runs first, so OK starts from the same untouched defaults and its toggles give the
    // opposite of the starting values.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Commands().Run(kCmdConfiguration);
        CSettingsDlg* dialog = Frame().SettingsDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->SelectPage(CSettingsDlg::kClockFormat);
        Retype(PageControl<QLineEdit>(*dialog, CSettingsDlg::kClockFormat, "formatEdit"),
               "%H:%M:%S");
        dialog->SelectPage(CSettingsDlg::kOsd);
        PageControl<QCheckBox>(*dialog, CSettingsDlg::kOsd, "gradientCheck")->click();
        dialog->SelectPage(CSettingsDlg::kQuickPaste);
        PageControl<QPlainTextEdit>(*dialog, CSettingsDlg::kQuickPaste, "string1Edit")
            ->setPlainText("%d.%m.%Y");
        dialog->SelectPage(CSettingsDlg::kGeneral);
        // The click toggles start-minimised, so MainFrameVisible ends up as the opposite of ok.
        PageControl<QCheckBox>(*dialog, CSettingsDlg::kGeneral, "startMinimizedBox")->click();
        // The dialog is deleted later, so the deferred deletes run before checking that it is
        // gone.
        dialog->findChild<QPushButton*>(ok ? "okButton" : "cancelButton")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Frame().SettingsDialog(), nullptr);

        const AppSettings& settings = m_app->Settings();
        EXPECT_EQ(settings.ClockFormat, ok ? "%H:%M:%S" : format);
        EXPECT_EQ(settings.IsClockGrad, !ok);
        EXPECT_EQ(settings.MainFrameVisible, !ok);
        // The first quick string is string1 until OK stores the new format.
        EXPECT_EQ(m_app->Document().m_QuickStrings.front(), ok ? "%d.%m.%Y" : "string1");
        EXPECT_FALSE(m_app->Document().IsModified()) << "the dialog's values are not an edit";
        // The clock shows the new look at once.
        EXPECT_EQ(Core().ClockWindow()->Format().toStdString(), settings.ClockFormat);
        EXPECT_EQ(Core().ClockWindow()->Look().m_bGradient, settings.IsClockGrad);
    }
    // Kept at exit like every other setting.
    m_app->OnAppExit();
    m_app.reset();
    EXPECT_EQ(Stored("ClockSettings/IsClockGrad").toInt(), 0);
    EXPECT_EQ(Stored("AppSettings/MainFrameVisible").toInt(), 0);
}

// What OK sets takes effect without a restart: how long alarms show (for the
// reminders made from then on too), and the values the document carries,
// which its file holds at once.
TEST_F(MainFrameTest, TheConfigurationTakesEffectAtOnceAndItsDocumentValuesAreKept) {
    const QString path = WriteDocument("values.alr", {Reminder("Tea", kStart)});
    ASSERT_TRUE(Start(path));
    // The document makes new reminders with 60 seconds of showing until the setting changes.
    ASSERT_EQ(m_app->Document().MakeAlarm().m_nShowSeconds, 60);
    Commands().Run(kCmdConfiguration);
    CSettingsDlg* dialog = Frame().SettingsDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->SelectPage(CSettingsDlg::kGeneral);
    Retype(PageControl<QLineEdit>(*dialog, CSettingsDlg::kGeneral, "showTimeEdit"), "300");
    dialog->SelectPage(CSettingsDlg::kQuickPaste);
    PageControl<QPlainTextEdit>(*dialog, CSettingsDlg::kQuickPaste, "string1Edit")
        ->setPlainText("%d.%m.%Y");
    // OK stores the new show time and writes the document's quick string to its file at once.
    dialog->findChild<QPushButton*>("okButton")->click();

    EXPECT_EQ(m_app->Settings().ShowTime, 300);
    // A new reminder made now takes the new show time.
    EXPECT_EQ(m_app->Document().MakeAlarm().m_nShowSeconds, 300);
    CAlarmDoc onDisk(m_clock);
    // Loaded from disk with the same code page, not from the program's memory.
    ASSERT_TRUE(DocumentFile::Load(path.toStdString(), *CodePage::Get(1251), onDisk).ok);
    EXPECT_EQ(onDisk.m_QuickStrings.front(), "%d.%m.%Y");
}

TEST_F(MainFrameTest, TheWallpaperChangerSwitchedOnInTheConfigurationChangesOnItsHotkey) {
    const QString pictures = m_dir.filePath("pictures");
    ASSERT_TRUE(QDir().mkpath(pictures));
    QImage picture(64, 48, QImage::Format_RGB32);
    // A single-coloured picture, so the centre pixel of the written wallpaper can be compared.
    picture.fill(QColor(0x20, 0x80, 0xE0));
    ASSERT_TRUE(picture.save(pictures + "/lake.png"));
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_app->Settings().WallpaperEnabled);

    Commands().Run(kCmdConfiguration);
    CSettingsDlg* dialog = Frame().SettingsDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->SelectPage(CSettingsDlg::kWallpaper);
    // The chooser returns the pictures folder in place of a folder dialog.
    dialog->WallpaperPage()->SetFolderChooser([&](const QString&) { return pictures; });
    PageControl<QCheckBox>(*dialog, CSettingsDlg::kWallpaper, "enableCheck")->click();
    PageControl<QPushButton>(*dialog, CSettingsDlg::kWallpaper, "addFolderButton")->click();
    // Index 4 of the interval list gives 60 minutes, as checked below.
    PageControl<QComboBox>(*dialog, CSettingsDlg::kWallpaper, "intervalCombo")->setCurrentIndex(4);
    dialog->findChild<QPushButton*>("okButton")->click();

    const AppSettings& settings = m_app->Settings();
    EXPECT_TRUE(settings.WallpaperEnabled);
    // The folder of the settings' default stays listed before the new one.
    EXPECT_EQ(settings.WallpaperFolders,
              AppSettings().WallpaperFolders + (pictures + "/*").toStdString());
    EXPECT_EQ(settings.IntervalMin.GetTotalMinutes(), 60);
    EXPECT_EQ(settings.WallpaperLastPicture, 0);
    // The wallpaper file is written into the current folder. It is removed first so that the check
    // below sees a fresh write.
    const QString written = QDir::current().filePath("ZorvaneCurWP.bmp");
    QFile::remove(written);

    // The hotkey takes the folder's one picture and counts it.
    Core().Keys().OnKey(GlobalHotkeys::kChangeWallpaper);
    EXPECT_EQ(settings.WallpaperLastPicture, 1) << "the folder's one picture was taken";
    const QImage wallpaper(written);
    ASSERT_FALSE(wallpaper.isNull()) << written.toStdString();
    EXPECT_EQ(wallpaper.pixelColor(wallpaper.width() / 2, wallpaper.height() / 2),
              QColor(0x20, 0x80, 0xE0));
}

TEST_F(MainFrameTest, LaunchAtLoginWritesAndRemovesTheAutostartEntry) {
    // Points autostart entries into the temporary folder for as long as config lives.
    const ScopedEnv config("XDG_CONFIG_HOME", m_dir.filePath("xdg").toUtf8());
    const QString entry = m_dir.filePath("xdg/autostart/zorvane.desktop");
    ASSERT_TRUE(Start());
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        Commands().Run(kCmdConfiguration);
        CSettingsDlg* dialog = Frame().SettingsDialog();
        ASSERT_NE(dialog, nullptr);
        auto* box = PageControl<QCheckBox>(*dialog, CSettingsDlg::kGeneral, "launchAtLoginBox");
        // The box reflects whether the entry exists, and each OK creates or removes it.
        EXPECT_EQ(box->isChecked(), !on) << "the box shows whether the entry exists";
        box->click();
        dialog->findChild<QPushButton*>("okButton")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(QFileInfo::exists(entry), on);
        if (on) {
            QFile file(entry);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // The program as it was started, its home folder included.
            EXPECT_TRUE(text.contains("--home")) << text.toStdString();
            EXPECT_TRUE(text.contains(m_dir.filePath("home"))) << text.toStdString();
        }
    }
}

// The sound system of these tests: no server, so no output device, and
// nothing started or written on the user's behalf.
class AlarmSoundFrameTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        // Environment variables that leave no sound server. They are kept alive in m_sound for the
        // whole test.
        const EnvVariables noServer = NoSoundServer(m_dir.path());
        ASSERT_FALSE(noServer.empty());
        for (const EnvVariable& variable : noServer) {
            m_sound.push_back(
                std::make_unique<ScopedEnv>(variable.name.constData(), variable.value.toUtf8()));
        }
        Set("SoundSettings/IsMusic", 1);
        // Music is on, but the player path does not exist, so starting it fails.
        Set("SoundSettings/WinampPath", "/nonexistent/zorvane-test-player");
        m_tone = m_dir.filePath("tone.wav");
        // A copy of the test tone in the temporary folder, used by cases that have a real file.
        ASSERT_TRUE(QFile::copy(ZRV_TEST_DATA "/sound/alarm.wav", m_tone));
    }

    CAlarmLine WithSound(const std::string& text, const QString& file, bool osd) {
        CAlarmLine alarm = Reminder(text, kStart);
        alarm.m_strSound = file.toStdString();
        // Whether the alarm text shows on screen. Without it, the window shows only the failure
        // note.
        alarm.m_bShowOSD = osd ? 1 : 0;
        return alarm;
    }

    std::vector<std::unique_ptr<ScopedEnv>> m_sound;
    QString m_tone;
};

TEST_F(AlarmSoundFrameTest, MusicNothingCanPlaySaysSoInTheAlarmTextUntilTheAlarmEnds) {
    const QString missing = m_dir.filePath("gone.wav");
    struct Case {
        const char* what;
        QString file;
        bool osd;
        QString shown;
    } const cases[] = {
        {"no such file", missing, true, "Wake up\nCould not play " + missing},
        {"no player and no sound output", m_tone, true, "Wake up\nCould not play " + m_tone},
        {"a reminder without text on screen", missing, false, "Could not play " + missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_app.reset();
        m_clock.Set(kStart);
        ASSERT_TRUE(Start(WriteDocument("sound.alr", {WithSound("Wake up", c.file, c.osd)})));
        Core().OnTick();
        // The failure is found asynchronously, so the loop runs until the note appears or the wait
        // ends.
        ASSERT_TRUE(RunUntil([&] { return !Core().Host().SoundFailureNote().isEmpty(); }))
            << "the alarm stays silent without a word";
        CTextStatic* text = Core().Host().TextWindow();
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isVisible());
        EXPECT_EQ(text->Text(), c.shown);
        EXPECT_FALSE(Core().Music().PlayingOwnSound());

        // The next tick leaves it as it is; the alarm's end takes it away.
        m_clock.Set(m_clock.Now() + DateTimeSpan::FromSeconds(1));
        Core().OnTick();
        EXPECT_EQ(text->Text(), c.shown);
        Core().Engine().StopAlarms(false, 0);
        m_clock.Set(m_clock.Now() + DateTimeSpan::FromSeconds(1));
        Core().OnTick();
        EXPECT_FALSE(text->isVisible());
        EXPECT_TRUE(Core().Host().SoundFailureNote().isEmpty());
    }
}

TEST_F(AlarmSoundFrameTest, APlayerBeingStartedDoesNotHoldTheTickNorTheAlarmText) {
    // A program that starts but never shows up as a player.
    Set("SoundSettings/WinampPath", "true");
    ASSERT_TRUE(Start(WriteDocument("music.alr", {WithSound("Stretch", m_tone, true)})));
    Core().OnTick();
    CTextStatic* text = Core().Host().TextWindow();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->Text(), "Stretch");
    // Looked for from the loop, a look at a time: the tick has returned.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Core().Music().IsBusy());
    m_clock.Set(m_clock.Now() + DateTimeSpan::FromSeconds(1));
    Core().OnTick();
    EXPECT_TRUE(Core().Tray().IsAnimating());
    EXPECT_TRUE(Core().Music().IsBusy());

    // Turned off meanwhile: nothing plays afterwards, and nothing is said.
    Core().Engine().StopAlarms(false, 0);
    m_clock.Set(m_clock.Now() + DateTimeSpan::FromSeconds(1));
    Core().OnTick();
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(RunUntil([&] { return !Core().Music().IsBusy(); }));
    EXPECT_FALSE(Core().Music().PlayingOwnSound());
    EXPECT_TRUE(Core().Host().SoundFailureNote().isEmpty());
}

// The buttons of the alarm's desktop notification do what the turn-off
// dialog's choices do, for the reminders it was sent for only.
TEST_F(MainFrameTest, TheNotificationsButtonsTurnOffOrPostponeItsReminders) {
    Set("AppSettings/DesktopNotification", 1);
    struct Case {
        // The action key, the expected state and time of reminder 0, and whether any alarm still
        // shows.
        const char* key;
        int state;
        DateTime time;
        bool showing;
    } const cases[] = {
        {"turnoff", 2, kStart, false},
        {"postpone5", 1, DateTime(2024, 5, 15, 10, 5, 0), false},
        {"open", 1, kStart, true},  // no button of ours: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        m_app.reset();
        m_clock.Set(kStart);
        ASSERT_TRUE(Start(WriteDocument("notify.alr", {Reminder("Water the plants", kStart)})));
        Core().OnTick();
        ASSERT_TRUE(Core().Engine().IsAlarmShowing());
        // Sent as the desktop notification's button would send it.
        Core().NotificationRelay().OnAction(QString::fromLatin1(c.key));
        const CAlarmLine& alarm = *m_app->Document().GetAlarm(0);
        EXPECT_EQ(alarm.m_nState, c.state);
        // Only the time of day is compared. The postpone case moves the reminder five minutes past
        // kStart.
        EXPECT_EQ(alarm.m_dtTime.Format("%H:%M:%S"), c.time.Format("%H:%M:%S"));
        EXPECT_EQ(Core().Engine().IsAlarmShowing(), c.showing);
    }

    // A reminder that began showing after the notification was sent is not
    // the notification's: it goes on.
    m_app.reset();
    m_clock.Set(kStart);
    // Falls due two seconds after the first, after the notification for the first was sent.
    const CAlarmLine later = Reminder("Later", DateTime(2024, 5, 15, 10, 0, 2));
    ASSERT_TRUE(Start(WriteDocument("two.alr", {Reminder("First", kStart), later})));
    Core().OnTick();
    m_clock.Set(DateTime(2024, 5, 15, 10, 0, 2));
    Core().OnTick();
    // The second reminder is showing before the action arrives.
    ASSERT_GE(m_app->Document().GetAlarm(1)->m_nShownTicks, 1);
    // Postponing moves only the first reminder. The second keeps its time and keeps showing.
    Core().NotificationRelay().OnAction(QStringLiteral("postpone5"));
    // Five minutes from the press, not from the time it fell due.
    EXPECT_EQ(m_app->Document().GetAlarm(0)->m_dtTime.Format("%H:%M:%S"), "10:05:02");
    EXPECT_EQ(m_app->Document().GetAlarm(1)->m_dtTime.Format("%H:%M:%S"), "10:00:02");
    EXPECT_TRUE(Core().Engine().IsAlarmShowing());
}

TEST_F(MainFrameTest, TheDesktopNotificationChoiceIsMadeOnTheGeneralPage) {
    ASSERT_TRUE(Start());
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        Commands().Run(kCmdConfiguration);
        CSettingsDlg* dialog = Frame().SettingsDialog();
        ASSERT_NE(dialog, nullptr);
        auto* box =
            PageControl<QCheckBox>(*dialog, CSettingsDlg::kGeneral, "desktopNotificationBox");
        // The text and accessible name both carry the English label.
        EXPECT_EQ(box->text(), "Also show a desktop notification");
        EXPECT_EQ(box->accessibleName(), "Also show a desktop notification");
        // Off by default, so the first pass turns it on and the second off.
        EXPECT_EQ(box->isChecked(), !on);
        box->click();
        dialog->findChild<QPushButton*>("okButton")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_app->Settings().DesktopNotification, on);
    }
    // Cancel keeps it.
    Commands().Run(kCmdConfiguration);
    CSettingsDlg* dialog = Frame().SettingsDialog();
    // Toggled and cancelled, so the setting stays off as the last pass left it.
    PageControl<QCheckBox>(*dialog, CSettingsDlg::kGeneral, "desktopNotificationBox")->click();
    dialog->findChild<QPushButton*>("cancelButton")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_app->Settings().DesktopNotification);
}

}  // namespace

// A program that waits in the tray never makes its reminder lists: the window
// is made when first used, and until then the menus treat its commands as a
// fresh window would.
TEST_F(MainFrameTest, TheRemindersWindowIsMadeAtItsFirstUse) {
    ASSERT_TRUE(Start());
    // Counts top-level lists windows, so creation shows even while the window is hidden.
    const auto listsWindows = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            count += qobject_cast<CListsDlg*>(window) != nullptr;
        }
        return count;
    };
    EXPECT_EQ(listsWindows(), 0);
    // The reminder-list commands whose enabled state is taken before the window exists.
    const int commands[] = {kCmdListAdd, kCmdListDelete, kCmdListModify, kCmdListActive};
    std::vector<bool> before;
    for (int id : commands) {
        before.push_back(Commands().IsEnabled(id));
    }
    // Adding a reminder is possible before any list window exists.
    EXPECT_TRUE(before.front()) << "a reminder can be added";
    EXPECT_FALSE(Commands().IsChecked(kCmdReminders));
    EXPECT_EQ(listsWindows(), 0) << "asking about the commands makes no window";

    // The first request makes the window hidden, and later requests return the same one.
    CListsDlg* lists = Frame().ListsWindow();
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(listsWindows(), 1);
    EXPECT_FALSE(lists->isVisible());
    EXPECT_EQ(Frame().ListsWindow(), lists);
    // With the window made, each command's enabled state is the same as before.
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        EXPECT_EQ(Commands().IsEnabled(commands[i]), before[i]) << commands[i];
    }
}
