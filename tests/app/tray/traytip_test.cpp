/*
 * Tests TrayTip, which builds a tray tooltip from a date, a language number, notes and an optional
 * extra line, and CutTrayTip, which shortens text. Languages 0 and 2 write the date day-first with
 * dots, while 1 and 7 write it month-first with slashes. Notes follow the date after " - ". The
 * cut tests pin a limit of 127 characters, counted as code points, and a cut text ends in "...".
 */
#include "app/tray/traytip.h"

#include <gtest/gtest.h>

#include <QList>

#include <string>

namespace {

struct TipCase {
    int language;
    std::string notes;
    std::string tip;
};

class TrayTipTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(TrayTipTest, ShortDateOfTheLanguageThenNotes) {
    const TipCase& row = GetParam();
    EXPECT_EQ(TrayTip(DateTime(2024, 5, 15, 10, 30, 0), row.language, row.notes).toStdString(),
              row.tip);
}

// gtest needs every test name to be unique. Language number plus DateOnly or WithNotes is unique
// across these seven rows.
INSTANTIATE_TEST_SUITE_P(Languages, TrayTipTest,
                         ::testing::Values(TipCase{0, "", "15.05.2024"},
                                           TipCase{1, "", "5/15/2024"},
                                           TipCase{2, "", "15.05.2024"},
                                           TipCase{7, "", "5/15/2024"},
                                           // Two notes A and B come as "A B " from the document.
                                           TipCase{0, "A B ", "15.05.2024 - A B "},
                                           TipCase{1, "A B ", "5/15/2024 - A B "},
                                           TipCase{2, "Свято ", "15.05.2024 - Свято "}),
                         [](const ::testing::TestParamInfo<TipCase>& info) {
                             return "Language" + std::to_string(info.param.language) +
                                    (info.param.notes.empty() ? "DateOnly" : "WithNotes");
                         });

TEST(TrayTipCutTest, TextOfExactlyTheLimitStays) {
    // "5/15/2024 - " is 12 characters, so 115 x's make exactly 127.
    const std::string notes(127 - std::string("5/15/2024 - ").size(), 'x');
    const QString tip = TrayTip(DateTime(2024, 5, 15), 1, notes);
    EXPECT_EQ(tip.size(), 127);
    EXPECT_FALSE(tip.endsWith(QStringLiteral("...")));
}

TEST(TrayTipCutTest, LongerTextEndsInEllipsisWithinTheLimit) {
    // 116 x's make 128 characters. The cut keeps 124 of them (the 12-character date prefix and 112
    // x's) and adds "...".
    const std::string notes(128 - std::string("5/15/2024 - ").size(), 'x');
    const QString tip = TrayTip(DateTime(2024, 5, 15), 1, notes);
    EXPECT_EQ(tip.size(), 127);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("5/15/2024 - xxx")));
    EXPECT_TRUE(tip.endsWith(QStringLiteral("x...")));
}

// "15.05.2024 - " is 13 characters, so 124 minus 13 leaves 111 letters before the ellipsis.
TEST(TrayTipCutTest, CountsCharactersNotBytes) {
    // 200 Cyrillic letters are 400 bytes; the cut keeps 124 letters.
    std::string notes;
    for (int i = 0; i < 200; ++i)
        notes += "ж";
    const QString tip = TrayTip(DateTime(2024, 5, 15), 0, notes);
    EXPECT_EQ(tip.size(), 127);
    EXPECT_EQ(tip.count(QChar(u'ж')), 124 - QStringLiteral("15.05.2024 - ").size());
}

// Each bell is one code point but two UTF-16 units. 124 bells plus "..." are 127 code points and
// 251 units.
TEST(TrayTipCutTest, NeverSplitsACharacterOutsideTheBasicPlane) {
    QString text;
    for (int i = 0; i < 130; ++i)
        text += QString::fromUcs4(U"\U0001F514", 1);  // a bell, two UTF-16 units
    const QString cut = CutTrayTip(text);
    EXPECT_EQ(cut.toUcs4().size(), 127);
    EXPECT_EQ(cut.size(), 124 * 2 + 3);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
}

// The line is 26 characters, and with its newline it uses 27. After the 12-character date prefix
// and the 3-character ellipsis, 85 x's are left to fill 127.
TEST(TrayTipSyncLineTest, EndsTheTipOnALineOfItsOwnAndTheNotesGiveWay) {
    const QString line = QStringLiteral("Offline: 3 changes waiting");
    const struct {
        const char* name;
        std::string notes;
        std::string tip;
    } cases[] = {
        {"date only", "", "5/15/2024\nOffline: 3 changes waiting"},
        {"with notes", "A B ", "5/15/2024 - A B \nOffline: 3 changes waiting"},
        // 127 in all: the notes are cut, the line stays whole.
        {"long notes", std::string(200, 'x'),
         "5/15/2024 - " + std::string(127 - 27 - 12 - 3, 'x') + "...\nOffline: 3 changes waiting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tip = TrayTip(DateTime(2024, 5, 15), 1, c.notes, line);
        EXPECT_EQ(tip.toStdString(), c.tip);
        EXPECT_LE(tip.size(), kTrayTipMaxChars);
    }
    // Without an account there is no line, and nothing after the notes.
    EXPECT_EQ(TrayTip(DateTime(2024, 5, 15), 1, "A ", QString()).toStdString(), "5/15/2024 - A ");
}

}  // namespace
