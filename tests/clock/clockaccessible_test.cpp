// The clock windows as a screen reader reads them: the analog clock is the
// time it shows, renamed once a minute however often its hands move; the
// alarm text and the on-screen clock are their text, and only the alarm's
// new text is announced.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include <vector>

#include "clock/clockstatic.h"
#include "clock/roundclockstatic.h"
#include "clock/textstatic.h"
#include "clock/textwindowaccessible.h"
#include "model/manualclock.h"
#include "strings/stringtable.h"

namespace {

class ClockAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }
    void TearDown() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }
};

TEST_F(ClockAccessibleTest, TheAnalogClockIsItsTimeToTheMinuteAndIsRenamedOnceAMinute) {
    ManualClock time(DateTime(2024, 5, 15, 10, 41, 58));
    QWidget parent;
    CRoundClockStatic clock(time);
    ASSERT_TRUE(clock.Create(&parent, QStringLiteral("clock"), QRect(0, 0, 164, 164)));

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&clock);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), "10:41 AM");
    EXPECT_EQ(iface->text(QAccessible::Description), "Clock");

    // A tick a second for three minutes: the hands move 180 times, the name
    // changes three times (10:42, 10:43, 10:44), each told once.
    EXPECT_FALSE(clock.AnnounceMinute()) << "the first tick only notes the minute";
    std::vector<QString> told;
    for (int second = 59; second < 59 + 180; ++second) {
        time.Set(DateTime(2024, 5, 15, 10, 41 + second / 60, second % 60));
        if (clock.AnnounceMinute()) {
            told.push_back(iface->text(QAccessible::Name));
        }
    }
    EXPECT_EQ(told, (std::vector<QString>{"10:42 AM", "10:43 AM", "10:44 AM"}));

    // The interface language writes the time its own way.
    StringTable::Instance().SetLanguage(StringTable::kRussian);
    time.Set(DateTime(2024, 5, 15, 21, 7, 0));
    EXPECT_EQ(iface->text(QAccessible::Name), "21:07");
    EXPECT_EQ(iface->text(QAccessible::Description), "Часы");
}

TEST_F(ClockAccessibleTest, TheAlarmTextIsAnAlertReadAsItsTextAndANewTextIsAnnounced) {
    CTextStatic text;
    ASSERT_TRUE(text.Create(nullptr, QStringLiteral("AlarmText"), QRect(100, 200, 900, 120)));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&text);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
    EXPECT_EQ(iface->text(QAccessible::Description), "Reminder");

    // The font switches and the line break are not read.
    text.SetText(
        QString::fromUtf8("Call Anna\r\n\xC2\x80"
                          "F\xC2\x82 at noon"));
    EXPECT_EQ(iface->text(QAccessible::Name), "Call Anna F at noon");
    EXPECT_TRUE(text.AnnounceText());
    text.Hide();
}

TEST_F(ClockAccessibleTest, TheOnScreenClockIsReadOnDemandAndNeverAnnouncesItsSeconds) {
    ManualClock time(DateTime(2024, 5, 15, 9, 5, 30));
    CClockStatic clock(time);
    clock.SetFormat(QStringLiteral("%H:%M:%S"));
    ASSERT_TRUE(clock.Create(nullptr, QStringLiteral("AlarmClock"), QRect(10, 10, 300, 80)));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&clock);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Window);
    EXPECT_EQ(iface->text(QAccessible::Description), "On-screen clock");

    for (int second = 31; second < 40; ++second) {
        time.Set(DateTime(2024, 5, 15, 9, 5, second));
        clock.OnClockTimer();
    }
    EXPECT_EQ(iface->text(QAccessible::Name), "09:05:39");
    EXPECT_FALSE(clock.AnnounceText());
    clock.Hide();
}

TEST(SpokenWindowText, DropsFontSwitchesAndJoinsLines) {
    EXPECT_EQ(SpokenWindowText(QString::fromUtf8("\xC2\x81"
                                                 "a\n\nb\xC2\x82  c")),
              "a b c");
    EXPECT_EQ(SpokenWindowText(QString()), QString());
}

}  // namespace
