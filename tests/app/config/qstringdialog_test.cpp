/*
 * Tests for the string-settings page. Each test feeds strings and a date format through the
 * setters and calls Initialise to fill three plain-text edits and the format line edit. It then
 * changes the widgets as a user would, calls Commit and reads the values back. The fixture finds
 * widgets by object name, so names such as "string%1Edit" and "dateFormatEdit" are part of what is
 * checked. Edits reach Strings and DateFormat only at Commit, and the page shows exactly three
 * strings whatever count was stored.
 */
#include "app/config/qstringdialog.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <string>
#include <vector>

#include "pagetest.h"
#include "strings/stringtable.h"

namespace {

using Strings = std::vector<std::string>;

class QStringDialogTest : public PageTest<CQStringDialog> {
protected:
    // n runs from 1 to 3, matching the numbers in the object names, not a zero-based index into
    // Strings.
    QPlainTextEdit* Edit(int n) {
        return Find<QPlainTextEdit>(QStringLiteral("string%1Edit").arg(n));
    }
    QLineEdit* Format() { return Find<QLineEdit>("dateFormatEdit"); }
};

TEST_F(QStringDialogTest, ShowsTheStringsAndFormatAndGivesBackTheEdits) {
    m_page.SetStrings({"string1", "%d.%m.%Y %V", "третья"});
    m_page.SetDateFormat("%m/%d/%Y");
    m_page.Initialise();
    EXPECT_EQ(Edit(1)->toPlainText(), "string1");
    EXPECT_EQ(Edit(2)->toPlainText(), "%d.%m.%Y %V");
    EXPECT_EQ(Edit(3)->toPlainText(), "третья");
    EXPECT_EQ(Format()->text(), "%m/%d/%Y");

    Edit(2)->setPlainText("line one\nline two");
    Format()->setText("%d.%m.%Y");
    // setText from code leaves the modified flag clear, while real typing sets it, so the flag is
    // set here to put the field in the state a typed edit leaves it in.
    Format()->setModified(true);  // as typing leaves it
    // Nothing leaves the page before Commit.
    EXPECT_EQ(m_page.Strings()[1], "%d.%m.%Y %V");
    EXPECT_EQ(m_page.DateFormat(), "%m/%d/%Y");

    // Only the edited string 2 and the new format change; strings 1 and 3 come back exactly as
    // stored.
    ASSERT_TRUE(m_page.Commit());
    EXPECT_EQ(m_page.Strings(), (Strings{"string1", "line one\nline two", "третья"}));
    EXPECT_EQ(m_page.DateFormat(), "%d.%m.%Y");
}

TEST_F(QStringDialogTest, ADocumentWithFewerStringsLosesNothingAndGetsThree) {
    struct Case {
        Strings stored;
        Strings committed;
    } const cases[] = {
        {{}, {"", "", ""}},
        {{"only"}, {"only", "", ""}},
        {{"one", "two"}, {"one", "two", ""}},
        // More than three: the rest is kept as it was.
        {{"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
    };
    // For one stored string "only", the edits show "only", "" and "", and Commit pads the list to
    // three entries; for five stored strings, the edits show a, b and c, and d and e pass through
    // untouched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.size());
        m_page.SetStrings(c.stored);
        m_page.Initialise();
        for (int n = 1; n <= 3; ++n) {
            // Expects stored[n-1] only when at least n strings were stored, otherwise an empty
            // edit.
            EXPECT_EQ(Edit(n)->toPlainText().toStdString(),
                      n <= int(c.stored.size()) ? c.stored[n - 1] : "");
        }
        ASSERT_TRUE(m_page.Commit());
        EXPECT_EQ(m_page.Strings(), c.committed);
    }
}

TEST_F(QStringDialogTest, AMissingStringTypedInIsKept) {
    m_page.SetStrings({"one"});
    m_page.Initialise();
    // Edit 3 had no stored string, so the typed text lands at index 2 and index 1 is padded with
    // an empty string.
    Edit(3)->setPlainText("three");
    ASSERT_TRUE(m_page.Commit());
    EXPECT_EQ(m_page.Strings(), (Strings{"one", "", "three"}));
}

TEST_F(QStringDialogTest, AnUntouchedStringKeepsItsOwnLineBreaks) {
    // Edit 1 shows the stored CRLF as a single line break, yet because edits 1 and 3 are
    // untouched, Commit returns their stored bytes unchanged; only edit 2, rewritten here, comes
    // back with plain line feeds, and the format keeps its trailing tab.
    m_page.SetStrings({"first\r\nsecond", "a\r\nb", "\x01\xc2\x80x"});
    m_page.SetDateFormat("%H:%M\t");
    m_page.Initialise();
    EXPECT_EQ(Edit(1)->toPlainText(), "first\nsecond");
    Edit(2)->setPlainText("a\nb\nc");
    ASSERT_TRUE(m_page.Commit());
    EXPECT_EQ(m_page.Strings(), (Strings{"first\r\nsecond", "a\nb\nc", "\x01\xc2\x80x"}));
    EXPECT_EQ(m_page.DateFormat(), "%H:%M\t");
}

TEST_F(QStringDialogTest, LabelsFollowTheLanguageWhileTheKeysStay) {
    // StringTable is a process-wide singleton, so the language chosen here applies to the page
    // built by Initialise.
    StringTable::Instance().SetLanguage(StringTable::kRussian);
    m_page.Initialise();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        auto* group = Find<QGroupBox>(QStringLiteral("string%1Group").arg(n));
        auto* shortcut = Find<QLabel>(QStringLiteral("string%1Shortcut").arg(n));
        ASSERT_TRUE(group && shortcut);
        // The group title carries the & mnemonic before the digit; the edit's accessible name is
        // the same words without it.
        EXPECT_EQ(group->title(), QStringLiteral("Строка &%1").arg(n));
        EXPECT_EQ(shortcut->text(), QStringLiteral("Ctrl+Shift+%1").arg(n));
        EXPECT_EQ(Edit(n)->accessibleName(), QStringLiteral("Строка %1").arg(n));
        // The shortcut label's text doubles as the edit's accessible description.
        EXPECT_EQ(Edit(n)->accessibleDescription(), shortcut->text());
    }
    auto* label = Find<QLabel>("dateFormatLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "&Формат времени:");
    // The buddy link lets the label's mnemonic move focus to the format edit.
    EXPECT_EQ(label->buddy(), Format());
    EXPECT_EQ(Format()->accessibleName(), "Формат времени:");
}

}  // namespace
