/*
 * Tests the sound settings page: how the say-time combo maps stored minutes to its steps, that the
 * page holds its values until Commit, that texts and accessible names follow the interface
 * language, and what Browse and Try report. The fixture gives the page a probe factory whose
 * probes connect to a bus address that cannot exist, so Try's checks run without a session bus.
 * Try finishes asynchronously: TryPlayer clicks it, expects it disabled with a "checking" status,
 * then pumps the event loop until the button is enabled again and returns the status text.
 */
#include "app/config/setsounddlgbar.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "pagetest.h"
#include "screenreadertext.h"
#include "strings/stringtable.h"

namespace {

class SetSoundDlgBarTest : public PageTest<CSetSoundDlgBar> {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // "Try" checks on a bus that cannot be reached: what needs no bus is
        // decided before it, the rest ends as "no bus".
        m_page.SetProbeFactory([](QObject* parent) {
            // Each probe the page asks for gets its own connection attempt to a socket path that
            // does not exist, created with the parent the page passes in; a program that passes
            // the earlier checks, such as sh in TryReportsWhatItFound, therefore ends with the
            // no-bus message.
            return new PlayerProbe(
                QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/zrv-bus"),
                                              QStringLiteral("zrv-sound-page-test")),
                parent);
        });
    }

    // These helpers find controls by object name, so renaming a control in the page breaks these
    // lookups.
    QComboBox* Steps() { return Find<QComboBox>("sayTimeRangeCombo"); }
    QLineEdit* Player() { return Find<QLineEdit>("playerEdit"); }
    QPushButton* TryButton() { return Find<QPushButton>("tryPlayerButton"); }
    QString Status() { return Find<QLabel>("playerStatus")->text(); }

    // Presses "Try" with `program` in the field and waits (bounded) for the
    // outcome.
    QString TryPlayer(const QString& program) {
        Player()->setText(program);
        TryButton()->click();
        EXPECT_FALSE(TryButton()->isEnabled());  // the outcome comes later
        // While the check runs, the status label shows the string table's soundPage/checking text
        // in the current language.
        EXPECT_EQ(Status(), StringTable::Instance().Dialog(QStringLiteral("soundPage"),
                                                           QStringLiteral("checking")));
        // Waits at most ten seconds, handling events in slices of up to 50 ms, so a check that
        // never ends fails the expectation below instead of hanging the test.
        const QDeadlineTimer deadline(10000);
        while (!TryButton()->isEnabled() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        EXPECT_TRUE(TryButton()->isEnabled());
        // The button being enabled again marks the outcome as shown, so the label now holds the
        // result.
        return Status();
    }
};

// StepIndexFor picks the first of the steps 60, 30 and 15 minutes (indexes 0, 1, 2) that is not
// longer than the setting: 45 gives index 1, 100 gives index 0, and anything under 15, zero or
// negative gives -1, meaning no step.
TEST(SoundSteps, TheFirstStepNotLongerThanTheSettingIsSelected) {
    struct Case {
        int minutes;
        int index;
    } const cases[] = {{60, 0}, {100, 0}, {59, 1},  {45, 1}, {30, 1},
                       {29, 2}, {15, 2},  {14, -1}, {0, -1}, {-30, -1}};
    for (const Case& c : cases) {
        // Streaming the minutes names the failing case in the output.
        EXPECT_EQ(CSetSoundDlgBar::StepIndexFor(c.minutes), c.index) << c.minutes;
    }
}

TEST_F(SetSoundDlgBarTest, ShowsTheValuesAndGivesBackWhatTheUserChose) {
    m_page.SetIsMusic(false);
    m_page.SetStopMusicOnCancelAlarm(true);
    m_page.SetIsSayTime(false);
    // 30 minutes selects step index 1, as the expectation below checks.
    m_page.SetSayTimeRange(30);
    // A path with non-ASCII characters checks that the text comes back unchanged through the field
    // and the getter.
    m_page.SetPlayerProgram("/opt/плеер/mpv");
    m_page.Initialise();
    EXPECT_FALSE(Find<QCheckBox>("musicBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("restoreStateBox")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("sayTimeBox")->isChecked());
    EXPECT_EQ(Steps()->currentIndex(), 1);
    EXPECT_EQ(Player()->text(), "/opt/плеер/mpv");

    Find<QCheckBox>("musicBox")->setChecked(true);
    Find<QCheckBox>("restoreStateBox")->setChecked(false);
    Find<QCheckBox>("sayTimeBox")->setChecked(true);
    // Index 2 is the 15-minute step, which Commit stores as SayTimeRange 15.
    Steps()->setCurrentIndex(2);
    Player()->setText("vlc");
    // Nothing leaves the page before Commit.
    EXPECT_FALSE(m_page.IsMusic());
    EXPECT_EQ(m_page.PlayerProgram(), "/opt/плеер/mpv");

    EXPECT_TRUE(m_page.Commit());
    EXPECT_TRUE(m_page.IsMusic());
    EXPECT_FALSE(m_page.StopMusicOnCancelAlarm());
    EXPECT_TRUE(m_page.IsSayTime());
    EXPECT_EQ(m_page.SayTimeRange(), 15);
    EXPECT_EQ(m_page.PlayerProgram(), "vlc");
}

// A value that is not one of the steps is rounded down to the step shown for it; a value below
// every step keeps its stored number through Commit.
TEST_F(SetSoundDlgBarTest, TheStoredStepBecomesTheSelectedStepsMinutes) {
    struct Case {
        int stored;
        int selected;
        int committed;
    } const cases[] = {
        {60, 0, 60},
        {45, 1, 30},   // an odd value becomes the step shown for it
        {10, -1, 10},  // no step shown: the stored value stays
        {0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        m_page.SetSayTimeRange(c.stored);
        m_page.Initialise();
        // Initialise runs again on the same page for each case, and the combo still holds three
        // steps, so repeating it does not add steps a second time.
        EXPECT_EQ(Steps()->count(), 3);
        EXPECT_EQ(Steps()->currentIndex(), c.selected);
        ASSERT_TRUE(m_page.Commit());
        EXPECT_EQ(m_page.SayTimeRange(), c.committed);
    }
}

TEST_F(SetSoundDlgBarTest, LabelsAndStepsFollowTheLanguage) {
    m_page.SetSayTimeRange(30);
    // The language is set before Initialise, so the page is built with the Ukrainian texts from
    // the start.
    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    m_page.Initialise();
    EXPECT_EQ(Find<QCheckBox>("musicBox")->text(), "&Відтворювати звуковий файл");
    EXPECT_EQ(Find<QCheckBox>("restoreStateBox")->text(),
              "Від&новлювати стан плеєра після відтворення");
    EXPECT_EQ(Find<QCheckBox>("sayTimeBox")->text(), "&Промовляти час, проміжок:");
    EXPECT_EQ(Find<QLabel>("playerLabel")->text(), "&Медіаплеєр:");
    EXPECT_EQ(TryButton()->text(), "Пе&ревірити");
    EXPECT_EQ(TryButton()->accessibleName(), "Перевірити");
    EXPECT_EQ(Steps()->itemText(0), "година");
    EXPECT_EQ(Steps()->itemText(1), "пів години");
    EXPECT_EQ(Steps()->itemText(2), "15 хвилин");
    EXPECT_EQ(Steps()->maxVisibleItems(), 14);

    // Switching back after Initialise retitles the existing steps in place, without another
    // Initialise.
    StringTable::Instance().SetLanguage(StringTable::kEnglish);
    EXPECT_EQ(Steps()->itemText(1), "half an hour");
    EXPECT_EQ(Steps()->currentIndex(), 1);  // a new language keeps the choice
}

// Checks the English accessible names; the say-time check box and the step combo carry the same
// name.
TEST_F(SetSoundDlgBarTest, EveryControlHasAnAccessibleName) {
    m_page.Initialise();
    EXPECT_EQ(Find<QCheckBox>("musicBox")->accessibleName(), "Play sound file");
    EXPECT_EQ(Find<QCheckBox>("sayTimeBox")->accessibleName(), "Time prompt each");
    EXPECT_EQ(Steps()->accessibleName(), "Time prompt each");
    EXPECT_EQ(Player()->accessibleName(), "Media player:");
    // The label's buddy is the edit, so the label's mnemonic moves focus to the player field.
    EXPECT_EQ(Find<QLabel>("playerLabel")->buddy(), Player());
    auto* browse = Find<QPushButton>("browsePlayerButton");
    // The button's visible text is only dots, so its accessible name and description carry its
    // meaning.
    EXPECT_EQ(browse->text(), "...");
    EXPECT_EQ(browse->accessibleName(), "Browse");
    EXPECT_EQ(browse->accessibleDescription(), "Chooses the media player's program file");
    EXPECT_EQ(TryButton()->accessibleName(), "Try");
    EXPECT_FALSE(TryButton()->accessibleDescription().isEmpty());
}

TEST_F(SetSoundDlgBarTest, BrowsingPutsTheChosenProgramInTheField) {
    m_page.SetPlayerProgram("audacious");
    m_page.Initialise();
    QString asked;
    QString answer = QStringLiteral("/usr/local/bin/mpv");
    // The chooser stands in for the file dialog: it receives the field's current text, and a
    // non-empty return becomes the new text.
    m_page.SetProgramChooser([&](QWidget*, const QString& current) {
        asked = current;
        return answer;
    });
    Find<QPushButton>("browsePlayerButton")->click();
    EXPECT_EQ(asked, "audacious");
    EXPECT_EQ(Player()->text(), "/usr/local/bin/mpv");

    // An empty answer is how a cancelled choice comes back; OnBrowse then leaves the field as it
    // was.
    answer.clear();  // cancelled
    m_page.OnBrowse();
    EXPECT_EQ(Player()->text(), "/usr/local/bin/mpv");
}

TEST_F(SetSoundDlgBarTest, TryReportsWhatItFound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An existing file whose name contains a dot, so the check reaches the rule on the characters
    // of a program name rather than stopping at "not found".
    const QString dotted = dir.filePath("zrv.player");
    QFile file(dotted);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    m_page.Initialise();

    // The four outcomes: an unknown program, an empty field, a name with a disallowed character,
    // and a valid program (sh) that reaches the bus step, which the fixture's probe cannot connect
    // to.
    EXPECT_EQ(TryPlayer("zrv-no-such-player"), "The program \"zrv-no-such-player\" is not found.");
    EXPECT_EQ(TryPlayer(""), "No player program is given.");
    EXPECT_EQ(TryPlayer(dotted), "\"" + dotted +
                                     "\" cannot be driven: a player's program name may hold only "
                                     "letters, digits, \"_\" and \"-\".");
    EXPECT_EQ(TryPlayer("sh"), "The session bus cannot be reached.");
    // A screen reader hears the outcome, described as the player check.
    auto* status = Find<QLabel>("playerStatus");
    EXPECT_EQ(ScreenReaderText(status), "The session bus cannot be reached.");
    EXPECT_EQ(ScreenReaderText(status, QAccessible::Description), "Player check");

    // The outcome's message follows the interface language.
    StringTable::Instance().SetLanguage(StringTable::kRussian);
    EXPECT_EQ(TryPlayer("zrv-no-such-player"), "Программа «zrv-no-such-player» не найдена.");
    EXPECT_EQ(ScreenReaderText(status), "Программа «zrv-no-such-player» не найдена.");
    EXPECT_EQ(ScreenReaderText(status, QAccessible::Description), "Проверка плеера");
    // The setting is not touched by trying.
    EXPECT_EQ(m_page.PlayerProgram(), "");
}

}  // namespace
