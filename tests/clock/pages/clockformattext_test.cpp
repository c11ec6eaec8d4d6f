/*
 * Tests the helpers behind the clock format field. ClockFormatForEditing turns the stored marks
 * U+0081 and U+0082 into the typed codes "%~" and "%-". ClockFormatForStoring turns those codes
 * back into the marks. ClockFormatHelp builds the code list shown beside the field. The help test
 * switches the shared StringTable singleton through each interface language and sets English again
 * at the end, because later tests read the same singleton.
 */
#include "clock/pages/clockformattext.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "strings/stringtable.h"

namespace {

// The stored one-character marks for "%~" and "%-"; the expected strings are built from them
// rather than from escapes.
const QString kRaised(QChar(0x81));
const QString kNormal(QChar(0x82));

TEST(ClockFormatTextTest, ShowsTheRaisedTextMarksAsTheirCodes) {
    struct Case {
        QString stored;
        QString edited;
    } const cases[] = {
        {"%H" + kRaised + "%M", "%H%~%M"},
        {"%H" + kRaised + "%M" + kNormal + " %d", "%H%~%M%- %d"},
        {kNormal + kRaised, "%-%~"},
        {"", ""},
        {"%H:%M", "%H:%M"},
        {"A" + QString(QChar(0x80)) + "J", "A" + QString(QChar(0x80)) + "J"},
        {QString::fromUtf8("%д %м"), QString::fromUtf8("%д %м")},
    };
    // Each case is checked in both directions, so the two conversions must undo each other on
    // these inputs; U+0080 and the Cyrillic codes pass through both of them untouched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edited.toStdString());
        EXPECT_EQ(ClockFormatForEditing(c.stored), c.edited);
        EXPECT_EQ(ClockFormatForStoring(c.edited), c.stored);
    }
}

TEST(ClockFormatTextTest, StoresEveryCodeOfTheRaisedText) {
    EXPECT_EQ(ClockFormatForStoring("%~%~%-%-"), kRaised + kRaised + kNormal + kNormal);
    // Seen as UTF-8, each mark is the two bytes C2 81 or C2 82, and everything around the marks is
    // unchanged.
    EXPECT_EQ(ClockFormatForStoring("%H%~%M%-").toStdString(), "%H\xC2\x81%M\xC2\x82");
    // A literal "%%" followed by "~" is read from the left, as "%" and "%~".
    EXPECT_EQ(ClockFormatForStoring("%%~"), "%" + kRaised);
    // The reverse of the previous check, so "%" followed by a mark survives editing and storing
    // again.
    EXPECT_EQ(ClockFormatForEditing("%" + kRaised), "%%~");
    // A "~" or "-" without a "%" before it, and a trailing lone "%", are left as typed.
    EXPECT_EQ(ClockFormatForStoring("~-%"), "~-%");
}

// One line per code, "CODE - what it gives", in every interface language,
// the program's own codes after the strftime ones; nothing of another
// program or of another language's help.
TEST(ClockFormatTextTest, TheHelpListsEveryCodeInTheInterfaceLanguage) {
    const QStringList strftimeCodes = {"%a", "%A", "%b", "%B", "%c", "%d", "%H", "%I",
                                       "%j", "%m", "%M", "%p", "%S", "%U", "%w", "%W",
                                       "%x", "%X", "%y", "%Y", "%z", "%Z"};
    const QStringList ownCodes = {"%V",
                                  "%T",
                                  "%L",
                                  "%l",
                                  "%D",
                                  "%e",
                                  "%f",
                                  "%g",
                                  "%k",
                                  "%E",
                                  "%F",
                                  "%G",
                                  "%K",
                                  "U+0080",
                                  "%~",
                                  "%-",
                                  QString::fromUtf8("%м"),
                                  QString::fromUtf8("%д")};
    QStringList english;
    for (const int language :
         {StringTable::kEnglish, StringTable::kRussian, StringTable::kUkrainian}) {
        SCOPED_TRACE(language);
        StringTable::Instance().SetLanguage(language);
        const QString help = ClockFormatHelp();
        const QStringList lines = help.split('\n');
        // The line count is checked first and with ASSERT, because the loop below indexes lines by
        // the position of each code.
        ASSERT_EQ(lines.size(), strftimeCodes.size() + ownCodes.size());
        const QStringList codes = strftimeCodes + ownCodes;
        for (qsizetype i = 0; i < codes.size(); ++i) {
            SCOPED_TRACE(codes[i].toStdString());
            EXPECT_TRUE(lines[i].startsWith(codes[i] + " - ")) << lines[i].toStdString();
            // The prefix takes code size plus 3, so "greater than code size plus 4" requires at
            // least two characters of description after the " - ".
            EXPECT_GT(lines[i].size(), codes[i].size() + 4);
        }
        for (const char* stray : {"winamp", "plaing", "span.", "Webding ", "\t", "\r"}) {
            EXPECT_FALSE(help.contains(QString::fromLatin1(stray), Qt::CaseInsensitive)) << stray;
        }
        if (language == StringTable::kEnglish) {
            english = lines;
            // The Russian names the two Cyrillic codes give are the only
            // Cyrillic in the English help.
            for (const QString& line : lines.mid(0, lines.size() - 2)) {
                EXPECT_FALSE(line.contains(QRegularExpression("\\p{Cyrillic}")))
                    << line.toStdString();
            }
        } else {
            // Translated line by line: only the codes stay as they are.
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Every line differs from its English counterpart, so a description left
                // untranslated fails even though the code at its start is the same.
                EXPECT_NE(lines[i], english[i]);
            }
        }
    }
    StringTable::Instance().SetLanguage(StringTable::kEnglish);
}

}  // namespace
