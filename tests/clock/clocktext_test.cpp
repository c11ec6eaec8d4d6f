#include "clock/clocktext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const DateTime kAt(2024, 5, 15, 9, 5, 7);

TEST(ClockText, CutToCharacters) {
    struct Case {
        QString text;
        int limit;
        QString expected;
    };
    const QString smiley = QString::fromUcs4(U"\U0001F642");
    const Case cases[] = {
        {QStringLiteral("abc"), 5, QStringLiteral("abc")},
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {QStringLiteral("abc"), 3, QStringLiteral("abc")},
        {QStringLiteral("abc"), 0, QString()},
        // A character outside the basic plane counts once and is never split.
        {smiley + smiley + QStringLiteral("x"), 2, smiley + smiley},
        {QStringLiteral("a") + smiley, 1, QStringLiteral("a")},
        {QString::fromUtf8("Среда!"), 5, QString::fromUtf8("Среда")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutToCharacters(c.text, c.limit), c.expected) << c.text.toStdString();
    }
}

TEST(ClockText, FormatsAtTheGivenTime) {
    EXPECT_EQ(FormatClockText("%H:%M", kAt), QStringLiteral("09:05"));
    EXPECT_EQ(FormatClockText("%d.%m.%Y %S", kAt), QStringLiteral("15.05.2024 07"));
    // Control characters pass through strftime untouched.
    EXPECT_EQ(FormatClockText("%H\xC2\x81%M", kAt), QStringLiteral("09") + QChar(0x81) + "05");
    EXPECT_EQ(FormatClockText("", kAt), QString());
}

TEST(ClockText, LongTextIsCutTo256Characters) {
    std::string format;
    for (int i = 0; i < 40; ++i) {
        format += "%H:%M:%S|";  // 9 characters each, 360 in all
    }
    const QString text = FormatClockText(format, kAt);
    ASSERT_EQ(text.size(), kClockTextLimit);
    EXPECT_TRUE(text.startsWith(QStringLiteral("09:05:07|09:05:07|")));
    EXPECT_EQ(text.right(5), QStringLiteral("|09:0"));  // 28 whole repeats and 4 more

    // Non-Latin text is cut by characters, not bytes.
    std::string days;
    for (int i = 0; i < 300; ++i) {
        days += "д";
    }
    EXPECT_EQ(FormatClockText(days, kAt), QString(kClockTextLimit, QChar(0x0434)));
}

TEST(ClockText, TrialFormatting) {
    struct Case {
        std::string format;
        bool usable;
    };
    std::string tooLong;
    for (int i = 0; i < 20; ++i) {
        tooLong += "%c";  // 24 characters each
    }
    const Case cases[] = {
        {"%H:%M", true},
        {"%H\xC2\x81%M", true},
        {"", true},
        {"plain text", true},
        // The program's own codes are still in the format the trial sees.
        {"%T %e %E %D %V %K", true},
        {std::string(256, 'x'), true},
        {std::string(257, 'x'), false},
        {tooLong, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUsableClockFormat(c.format, kAt), c.usable) << c.format;
    }
}

// The frame lets its wake-up rest through a minute only when the clock's text
// cannot change within it.
TEST(ClockText, ChangesOnlyOnWholeMinutes) {
    struct Case {
        std::string format;
        bool onMinutes;
    };
    const Case cases[] = {
        {"%H:%M", true},
        {"%I:%M %p, %A %d %B %Y", true},
        {"%R %x %Z", true},
        {"", true},
        {"plain", true},
        {"100%%S", true},  // a literal "%S"
        {"%-H.%02M %OH", true},
        {"%D %\xD0\xB4 %\xD0\xBC", true},  // day notes, Russian names
        {"%H:%M:%S", false},
        {"%T", false},
        {"%X", false},
        {"%c", false},
        {"%r", false},
        {"%s", false},
        // The countdown and the player's codes.
        {"%H:%M %e", false},
        {"%G", false},
        {"%K", false},
        {"%V", false},
        {"%L", false},
        // An unknown code is taken to change at any moment.
        {"%H:%M %\xD1\x8F", false},
        {"%H:%M %", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChangesOnlyOnWholeMinutes(c.format), c.onMinutes) << c.format;
    }
}

}  // namespace
