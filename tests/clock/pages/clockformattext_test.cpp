#include "clock/pages/clockformattext.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

namespace {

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edited.toStdString());
        EXPECT_EQ(ClockFormatForEditing(c.stored), c.edited);
        EXPECT_EQ(ClockFormatForStoring(c.edited), c.stored);
    }
}

TEST(ClockFormatTextTest, StoresEveryCodeOfTheRaisedText) {
    EXPECT_EQ(ClockFormatForStoring("%~%~%-%-"), kRaised + kRaised + kNormal + kNormal);
    EXPECT_EQ(ClockFormatForStoring("%H%~%M%-").toStdString(), "%H\xC2\x81%M\xC2\x82");
    // A literal "%%" followed by "~" is read from the left, as "%" and "%~".
    EXPECT_EQ(ClockFormatForStoring("%%~"), "%" + kRaised);
    EXPECT_EQ(ClockFormatForEditing("%" + kRaised), "%%~");
    EXPECT_EQ(ClockFormatForStoring("~-%"), "~-%");
}

TEST(ClockFormatTextTest, TheHelpListsEveryCode) {
    const QStringList lines = ClockFormatHelp().split('\n');
    for (const char* code : {"%a", "%A", "%b", "%B", "%c", "%d", "%H", "%I", "%j", "%m", "%M",
                             "%p", "%S", "%U", "%w", "%W", "%x", "%X", "%y", "%Y", "%z", "%Z"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(
            lines.filter(QRegularExpression("^" + QRegularExpression::escape(code) + " - \\S"))
                .size(),
            1);
    }
    const QStringList own = {
        "%V - Current song in winamp (when plaing or paused)",
        "%T - winamp track length(if running)",
        "%L - winamp track time elapsed (if running)",
        "%l - winamp track time left (if running)",
        "%D - Today tip",
        "%e\tspan.GetDays()",
        "%f\tspan.GetHours()",
        "%g\tspan.GetMinutes()",
        "%k\tspan.GetSeconds()",
        "%E\tspan.GetTotalDays()",
        "%F\tspan.GetTotalHours()",
        "%G\tspan.GetTotalMinutes()",
        "%K\tspan.GetTotalSeconds()",
        " '0x80' - Next symbol is Webding ",
        " %~ - start upper text ",
        " %- - finish Upper text",
    };
    // The program's own codes follow the strftime codes, in this order.
    const qsizetype first = lines.indexOf(own.first());
    ASSERT_GT(first, lines.indexOf(lines.filter(QRegularExpression("^%Z - ")).first()));
    EXPECT_EQ(lines.mid(first, own.size()), own);
    EXPECT_EQ(lines.filter(QRegularExpression(QString::fromUtf8("^%м - \\S"))).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression(QString::fromUtf8("^%д - \\S"))).size(), 1);
    EXPECT_FALSE(ClockFormatHelp().contains('\r'));
}

}  // namespace
