// The quick-add line of the lists window, worked as a user works it.
#include "alarm/lists/quickaddbar.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "alarm/lists/listsdlg.h"
#include "liststesthelpers.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

// Lets gtest print a QString in a failed expectation as its UTF-8 text instead of as raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << text.toStdString();
}

namespace {

class QuickAddBarTest : public ::testing::Test {
protected:
    // Wednesday 11 March 2026.
    QuickAddBarTest() : clock(DateTime(2026, 3, 11, 10, 15, 42)), doc(clock) {
        // Every reminder the quick-add line makes takes this as its showing time, so the dentist
        // reminder later reads back 45 seconds.
        doc.SetDefaultShowSeconds(45);
    }

    std::unique_ptr<CListsDlg> Open() {
        auto dialog = std::make_unique<CListsDlg>(doc, clock);
        // Both editors only count their runs, so any test can prove that quick add never opened an
        // editor by finding editorRuns still at zero.
        dialog->SetEditorRunners(
            [this](CAlarmLine&) {
                ++editorRuns;
                return false;
            },
            [this](CDayInfo&) {
                ++editorRuns;
                return false;
            });
        // Every delete question is answered yes at once, so no dialog can block a test.
        dialog->SetDeleteAsker([](int, int) { return true; });
        dialog->show();
        // Making the dialog the active window lets the edit keep focus, so the simulated keys go
        // to it as they would for a user.
        QApplication::setActiveWindow(dialog.get());
        // The controls are fetched by object name once the dialog is shown; every test must call
        // Open before it uses these pointers.
        edit = Control<QLineEdit>(dialog.get(), "quickAddEdit");
        result = Control<QLabel>(dialog.get(), "quickAddResult");
        label = Control<QLabel>(dialog.get(), "quickAddLabel");
        alarmList = Control<QTreeWidget>(dialog.get(), "alarmList");
        edit->setFocus();
        return dialog;
    }

    // Key by key; letters that are not ASCII come as the keyboard sends them,
    // with their text and no key code of their own.
    void Type(const char* text) {
        // Each call replaces the line rather than appending to it.
        edit->clear();
        for (const QChar c : QString::fromUtf8(text)) {
            // ASCII characters go through keyClick with their own key code; any other character is
            // sent with Key_unknown and only its text, the way a keyboard layout delivers Cyrillic
            // letters.
            if (c.unicode() < 0x80) {
                QTest::keyClick(edit, c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            }
        }
    }
    void Enter() { QTest::keyClick(edit, Qt::Key_Return); }

    QStringList Texts() const {
        QStringList texts;
        // The texts come in document order, which is also the order the list shows.
        for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
            texts << QString::fromStdString(doc.AlarmAt(i)->m_strText);
        }
        return texts;
    }

    ManualClock clock;
    CAlarmDoc doc;
    int editorRuns = 0;
    QLineEdit* edit = nullptr;
    QLabel* result = nullptr;
    QLabel* label = nullptr;
    QTreeWidget* alarmList = nullptr;
};

TEST_F(QuickAddBarTest, StandsAboveTheListWithItsLabel) {
    const auto dialog = Open();
    EXPECT_EQ(label->text(), "&Quick add:");
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_EQ(edit->accessibleName(), "Quick add:");
    // The edit's top edge, mapped into dialog coordinates, must lie above the list's top edge.
    EXPECT_LT(edit->mapTo(dialog.get(), QPoint(0, 0)).y(),
              alarmList->mapTo(dialog.get(), QPoint(0, 0)).y());
    // The result label stays hidden until something is typed.
    EXPECT_FALSE(result->isVisible());

    // Switching the language while the dialog is open must relabel it in place; the label keeps
    // its mnemonic and the accessible name drops it.
    const ScopedLanguage russian(StringTable::kRussian);
    EXPECT_EQ(label->text(), QString::fromUtf8("&Быстрое добавление:"));
    EXPECT_EQ(edit->accessibleName(), QString::fromUtf8("Быстрое добавление:"));
}

TEST_F(QuickAddBarTest, ShowsTheResolvedTimeWhileTyping) {
    const auto dialog = Open();
    Type("tomorrow 9:00 dentist");
    EXPECT_TRUE(result->isVisible());
    // The clock stands at Wednesday 11 March, so "tomorrow" resolves to Thursday 3/12.
    EXPECT_EQ(result->text(), "Thu 3/12/2026 9:00 AM");
    // The accessible description follows the result label's text.
    EXPECT_EQ(edit->accessibleDescription(), result->text());
    Type("tomorrow 25:00");
    EXPECT_EQ(result->text(), "No such time: “25:00”");
    edit->clear();
    // Clearing the line hides the result again.
    EXPECT_FALSE(result->isVisible());
    // Typing and reading the line alone never add a reminder or mark the document modified.
    EXPECT_TRUE(doc.GetAlarmCount() == 0 && !doc.IsModified());
}

// The line takes no more than a reminder's text holds: 10 MB pasted into it
// make a reminder of what fits.
TEST_F(QuickAddBarTest, APastedTextOfMegabytesIsCutToWhatAReminderHolds) {
    const auto dialog = Open();
    EXPECT_EQ(edit->maxLength(), int(CAlarmLine::kMaxTextLength));
    // 10 << 20 gives 10,485,760 characters, far beyond the edit's maximum length.
    const QString words(10 << 20, QLatin1Char('w'));
    QApplication::clipboard()->setText(QStringLiteral("tomorrow 9:00 ") + words);
    edit->clear();
    QTest::keySequence(edit, QKeySequence::Paste);
    // The paste is cut at maxLength, so the edit holds exactly kMaxTextLength characters.
    EXPECT_EQ(edit->text().size(), qsizetype(CAlarmLine::kMaxTextLength));
    Enter();
    ASSERT_EQ(doc.GetAlarmCount(), 1u);
    const std::string& text = doc.AlarmAt(0)->m_strText;
    // "tomorrow 9:00 " takes 14 of those characters, so the message that remains is kMaxTextLength
    // - 14 letters w.
    EXPECT_EQ(text, std::string(CAlarmLine::kMaxTextLength - 14, 'w'));
    EXPECT_EQ(doc.AlarmAt(0)->m_dtTime.ToIso(), "2026-03-12T09:00:00");
}

TEST_F(QuickAddBarTest, EnterAddsTheRemindersOfTheThreeLanguages) {
    CAlarmLine existing(DateTime(2026, 3, 20, 8, 0, 0), 60);
    existing.m_strText = "existing";
    doc.AddAlarm(existing);
    // Clearing the flag here means the IsModified check further down shows that the quick add
    // itself set it.
    doc.SetModifiedFlag(false);
    const auto dialog = Open();
    // A reminder selected: Enter in the line must not modify it.
    alarmList->topLevelItem(0)->setSelected(true);
    edit->setFocus();

    Type("tomorrow 9:00 dentist");
    Enter();
    EXPECT_EQ(editorRuns, 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(edit->text().isEmpty());
    // After a successful add the line is emptied and the result label reports the time that was
    // added.
    EXPECT_EQ(result->text(), "Added: Thu 3/12/2026 9:00 AM");
    // The Russian line is read while the interface is still in English, and the Ukrainian line
    // below is read the same way.
    Type("через 15 минут чай");
    Enter();
    Type("щодня о 7:00 прокинутися");
    Enter();
    EXPECT_EQ(editorRuns, 0);

    ASSERT_EQ(Texts(), QStringList({"existing", "dentist", "чай", "прокинутися"}));
    const CAlarmLine& dentist = *doc.AlarmAt(1);
    EXPECT_EQ(dentist.m_dtTime.ToIso(), "2026-03-12T09:00:00");
    EXPECT_EQ(dentist.m_nShowSeconds, 45);
    // Fifteen minutes after 10:15:42 gives 10:30:42; the seconds of the current time carry over.
    EXPECT_EQ(doc.AlarmAt(2)->m_dtTime.ToIso(), "2026-03-11T10:30:42");
    const CAlarmLine& wake = *doc.AlarmAt(3);
    EXPECT_EQ(wake.m_bDaily, 1);
    EXPECT_EQ(wake.m_nWeekDays, CAlarmLine::kAllWeekDays);
    EXPECT_EQ(wake.m_dtTime.Format("%H:%M"), "07:00");

    // The list shows them, the last one added selected.
    ASSERT_EQ(alarmList->topLevelItemCount(), 4);
    // Column 2 of the list holds the formatted time, with the prefix "Daily:" for a daily
    // reminder.
    EXPECT_EQ(alarmList->topLevelItem(1)->text(2), "3/12/2026 9:00 AM");
    EXPECT_EQ(alarmList->topLevelItem(3)->text(2), "Daily: 7:00 AM");
    // Only the newest reminder is selected, and the selection made earlier on the first row is
    // gone.
    EXPECT_TRUE(alarmList->topLevelItem(3)->isSelected());
    EXPECT_FALSE(alarmList->topLevelItem(0)->isSelected());
}

TEST_F(QuickAddBarTest, AnAddIsTakenBackByUndo) {
    const auto dialog = Open();
    Type("in 15 min tea");
    Enter();
    ASSERT_EQ(doc.GetAlarmCount(), 1u);
    ASSERT_TRUE(dialog->CanUndo());
    // A single undo removes the added reminder from both the document and the list.
    dialog->OnUndo();
    EXPECT_EQ(doc.GetAlarmCount(), 0u);
    EXPECT_EQ(alarmList->topLevelItemCount(), 0);
}

TEST_F(QuickAddBarTest, ALineThatCannotBeReadKeepsItsTextAndSaysWhy) {
    const auto dialog = Open();
    // "in 15" has no unit, so the line cannot be read.
    Type("in 15 blah");
    Enter();
    EXPECT_EQ(doc.GetAlarmCount(), 0u);
    EXPECT_FALSE(doc.IsModified());
    // On failure the typed text stays in the edit so the user can correct it.
    EXPECT_EQ(edit->text(), "in 15 blah");
    EXPECT_EQ(result->text(), "Cannot read “in 15 blah”");

    // A time without a message is refused as the editor refuses it.
    Type("tomorrow 9:00");
    Enter();
    EXPECT_EQ(doc.GetAlarmCount(), 0u);
    EXPECT_EQ(edit->text(), "tomorrow 9:00");
    // The time is shown together with the editor's own refusal text.
    EXPECT_EQ(result->text(), "Thu 3/12/2026 9:00 AM — Please enter reminder text.");

    // Enter on an empty line does nothing, not even open the editor.
    edit->clear();
    // Nothing is typed here, so Enter is a no-op.
    Enter();
    EXPECT_EQ(doc.GetAlarmCount(), 0u);
    EXPECT_EQ(editorRuns, 0);
}

TEST_F(QuickAddBarTest, EnterReadsTheLineAgainAtTheMomentItIsPressed) {
    const auto dialog = Open();
    Type("in 15 min tea");
    // The result is worked out as the user types, from the clock as it stands then.
    EXPECT_EQ(result->text(), "Wed 3/11/2026 10:30:42 AM");
    clock.Set(DateTime(2026, 3, 11, 10, 20, 0));
    Enter();
    ASSERT_EQ(doc.GetAlarmCount(), 1u);
    // Enter parses the line again, so the 15 minutes count from the new time, 10:20:00, giving
    // 10:35:00.
    EXPECT_EQ(doc.AlarmAt(0)->m_dtTime.ToIso(), "2026-03-11T10:35:00");
}

TEST_F(QuickAddBarTest, TheWindowsKeysEditTheLineWhileItIsTypedIn) {
    CAlarmLine existing(DateTime(2026, 3, 20, 8, 0, 0), 60);
    existing.m_strText = "existing";
    doc.AddAlarm(existing);
    const auto dialog = Open();
    alarmList->topLevelItem(0)->setSelected(true);
    edit->setFocus();
    Type("abc");
    // Home, then Delete removes "a", and Insert changes nothing; none of these keys acts on the
    // selected reminder or opens the editor.
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Insert);
    EXPECT_EQ(edit->text(), "bc");
    EXPECT_EQ(doc.GetAlarmCount(), 1u);
    EXPECT_EQ(editorRuns, 0);
}

TEST_F(QuickAddBarTest, ReadsInTheInterfaceLanguage) {
    const ScopedLanguage ukrainian(StringTable::kUkrainian);
    const auto dialog = Open();
    EXPECT_EQ(label->text(), QString::fromUtf8("&Швидке додавання:"));
    Type("у п'ятницю о 18:00 вечірка");
    // In Ukrainian the date is written day.month.year and the time uses 24 hours.
    EXPECT_EQ(result->text(), QString::fromUtf8("пт 13.03.2026 18:00"));
    // 31 February does not exist, so the result names the date as impossible.
    Type("31 лютого");
    EXPECT_EQ(result->text(), QString::fromUtf8("Такої дати немає: «31 лютого»"));
}

}  // namespace
