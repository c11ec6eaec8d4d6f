/*
 * Tests CSetTimeFormatDlgBar, a page that edits the clock's format string and a countdown date and
 * time. The format comes in its stored UTF-8 form and is shown with the marks written as "%~" and
 * "%-". Commit stores the field back, and also reads the date and time pickers. A countdown the
 * user does not touch comes back as it was, including invalid, null, never-set and
 * fractional-second values. Open has to be called before any control is looked up.
 */
#include "clock/pages/settimeformatdlgbar.h"

#include <gtest/gtest.h>

#include <memory>

#include <QDateEdit>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeEdit>

#include "clock/pages/clockformattext.h"
#include "namedcontrol.h"
#include "strings/stringtable.h"

namespace {

// The settings' default clock format: "%H", the raised-text mark, "%M".
const std::string kDefaultFormat = "%H\xC2\x81%M";

class TimeFormatPageTest : public ::testing::Test {
protected:
    void SetUp() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }
    void TearDown() override {
        m_page.reset();
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
    }

    // Replaces any previous page, so a test may open several in turn. The format and countdown are
    // set before Initialise, which fills the controls.
    CSetTimeFormatDlgBar& Open(const std::string& format, const DateTime& countdown) {
        m_page = std::make_unique<CSetTimeFormatDlgBar>();
        m_page->SetFormat(format);
        m_page->SetCountdown(countdown);
        m_page->Initialise();
        return *m_page;
    }

    template <typename T>
    T* Find(const char* name) const {
        return Control<T>(m_page.get(), name);
    }
    QLineEdit* FormatEdit() const { return Find<QLineEdit>("formatEdit"); }
    QDateEdit* DatePicker() const { return Find<QDateEdit>("countdownDate"); }
    QTimeEdit* TimePicker() const { return Find<QTimeEdit>("countdownTime"); }

    std::unique_ptr<CSetTimeFormatDlgBar> m_page;
};

TEST_F(TimeFormatPageTest, ShowsTheRaisedTextMarksAsCodes) {
    Open(kDefaultFormat, DateTime(2024, 3, 15));
    // The stored U+0081 mark shows as "%~".
    EXPECT_EQ(FormatEdit()->text(), "%H%~%M");
    ASSERT_TRUE(m_page->Commit());
    EXPECT_EQ(m_page->Format(), kDefaultFormat);
}

TEST_F(TimeFormatPageTest, StoresTheCodesAsTheControlCharacters) {
    Open("", DateTime(2024, 3, 15));
    FormatEdit()->clear();
    // Typed with keyClicks so the codes go in as a user would enter them.
    QTest::keyClicks(FormatEdit(), "%H%~%M%-");
    ASSERT_TRUE(m_page->Commit());
    // %H, U+0081, %M, U+0082 in UTF-8.
    EXPECT_EQ(m_page->Format(), "%H\xC2\x81%M\xC2\x82");
}

TEST_F(TimeFormatPageTest, AFormatLeftAloneComesBackExactly) {
    const std::string long230(230, 'x');
    // 230 characters in 232 bytes. Shown with each mark as two characters, it becomes 232
    // characters, more than the 230 the field accepts from typing.
    const std::string longWithMarks = std::string(110, 'a') + "\xC2\x81" + std::string(110, 'b') +
                                      "\xC2\x82" + std::string(8, 'c');
    const std::string cases[] = {
        kDefaultFormat,
        "%H:%M",
        "",
        "%H\xC2\x81%M\xC2\x82 %d.%m",
        "A\xC2\x80J %e %D",          // the symbol mark stays as it is
        "%\xD0\xB4, %d %\xD0\xBC",   // the Cyrillic codes
        "\xC2\x81\xC2\x81\xC2\x82",  // marks only
        long230,
        longWithMarks,                         // longer than the field once shown
        std::string(60, '\x7E') + "\xC2\x81",  // "~" next to a mark
    };
    // Opening and committing without an edit must return the very same bytes.
    for (const std::string& format : cases) {
        SCOPED_TRACE(format);
        Open(format, DateTime(2024, 3, 15));
        ASSERT_TRUE(m_page->Commit());
        EXPECT_EQ(m_page->Format(), format);
    }
}

TEST_F(TimeFormatPageTest, TheFieldTakesAtMost230Characters) {
    Open("", DateTime(2024, 3, 15));
    // Of the 240 characters typed, the first 230 are kept.
    EXPECT_EQ(FormatEdit()->maxLength(), CSetTimeFormatDlgBar::kMaxFormatChars);
    QTest::keyClicks(FormatEdit(), QString(240, 'y'));
    EXPECT_EQ(FormatEdit()->text().size(), 230);
    ASSERT_TRUE(m_page->Commit());
    EXPECT_EQ(m_page->Format(), std::string(230, 'y'));

    // A stored format that shows longer than that is shown whole.
    const std::string stored = std::string(229, 'a') + "\xC2\x81";
    Open(stored, DateTime(2024, 3, 15));
    EXPECT_EQ(FormatEdit()->text(), QString(229, 'a') + "%~");
}

TEST_F(TimeFormatPageTest, ThePickersShowTheCountdown) {
    Open(kDefaultFormat, DateTime(2024, 3, 15, 13, 45, 30));
    EXPECT_EQ(DatePicker()->date(), QDate(2024, 3, 15));
    EXPECT_EQ(TimePicker()->time(), QTime(13, 45, 30));
    // Seconds are part of the display, so they can be picked.
    EXPECT_EQ(TimePicker()->displayFormat(), "HH:mm:ss");
    EXPECT_EQ(TimePicker()->text(), "13:45:30");
}

TEST_F(TimeFormatPageTest, TheCountdownComesFromThePickers) {
    Open(kDefaultFormat, DateTime(2024, 3, 15, 13, 45, 30));
    TimePicker()->setTime(QTime(8, 5, 9));
    ASSERT_TRUE(m_page->Commit());
    // Only the time changes; the date stays as it was.
    EXPECT_TRUE(m_page->Countdown().SameAs(DateTime(2024, 3, 15, 8, 5, 9)));

    Open(kDefaultFormat, DateTime(2024, 3, 15, 13, 45, 30));
    DatePicker()->setDate(QDate(1999, 12, 31));
    ASSERT_TRUE(m_page->Commit());
    EXPECT_TRUE(m_page->Countdown().SameAs(DateTime(1999, 12, 31, 13, 45, 30)));

    // Dates before 1900 are OLE dates below zero.
    Open(kDefaultFormat, DateTime(1850, 6, 1, 6, 0, 0));
    // The picker goes below the 1899 zero of the OLE date without trouble.
    EXPECT_EQ(DatePicker()->date(), QDate(1850, 6, 1));
    TimePicker()->setTime(QTime(18, 0, 0));
    ASSERT_TRUE(m_page->Commit());
    EXPECT_TRUE(m_page->Countdown().SameAs(DateTime(1850, 6, 1, 18, 0, 0)));
}

TEST_F(TimeFormatPageTest, AnUntouchedCountdownStaysExactlyAsItWas) {
    // An untouched countdown must keep its value and its status. This holds for a fractional
    // second the pickers cannot show, and for a value carrying an Invalid status.
    const DateTime cases[] = {
        DateTime(2024, 3, 15, 13, 45, 30),
        DateTime(45366.123456789),  // not a whole second
        DateTime::MakeInvalid(),
        DateTime::MakeNull(),
        DateTime(45366.5, DateTime::Invalid),
    };
    for (const DateTime& countdown : cases) {
        SCOPED_TRACE(countdown.ole());
        SCOPED_TRACE(countdown.status());
        Open(kDefaultFormat, countdown);
        ASSERT_TRUE(m_page->Commit());
        EXPECT_TRUE(m_page->Countdown().SameAs(countdown));
        EXPECT_EQ(m_page->Countdown().status(), countdown.status());
    }
}

TEST_F(TimeFormatPageTest, AnInvalidCountdownBecomesWhatTheUserSets) {
    // Setting either picker on an invalid or null countdown gives a valid one. A date set alone
    // gets midnight, because that is where the time picker starts.
    for (const DateTime& countdown : {DateTime::MakeInvalid(), DateTime::MakeNull()}) {
        SCOPED_TRACE(countdown.status());
        Open(kDefaultFormat, countdown);
        DatePicker()->setDate(QDate(2030, 1, 2));
        ASSERT_TRUE(m_page->Commit());
        // The time picker starts at midnight.
        EXPECT_TRUE(m_page->Countdown().SameAs(DateTime(2030, 1, 2, 0, 0, 0)));

        Open(kDefaultFormat, countdown);
        TimePicker()->setTime(QTime(7, 30, 0));
        ASSERT_TRUE(m_page->Commit());
        EXPECT_TRUE(m_page->Countdown().IsValid());
        EXPECT_EQ(m_page->Countdown().GetHour(), 7);
        EXPECT_EQ(m_page->Countdown().GetMinute(), 30);
    }
}

// A document's countdown before anyone set it is day zero of the calendar,
// 30 December 1899: the pickers offer today instead, and it stays unset
// unless the user picks.
TEST_F(TimeFormatPageTest, ACountdownNeverSetShowsTodayAndStaysUnset) {
    // DateTime() is the never-set countdown. The pickers show today at midnight, and committing
    // without a change keeps DateTime().
    Open(kDefaultFormat, DateTime());
    EXPECT_EQ(DatePicker()->date(), QDate::currentDate());
    EXPECT_EQ(TimePicker()->time(), QTime(0, 0, 0));
    ASSERT_TRUE(m_page->Commit());
    EXPECT_TRUE(m_page->Countdown().SameAs(DateTime()));

    Open(kDefaultFormat, DateTime());
    DatePicker()->setDate(QDate(2031, 7, 4));
    ASSERT_TRUE(m_page->Commit());
    EXPECT_TRUE(m_page->Countdown().SameAs(DateTime(2031, 7, 4, 0, 0, 0)));
}

TEST_F(TimeFormatPageTest, TheHelpIsFixedAndReadOnly) {
    Open(kDefaultFormat, DateTime(2024, 3, 15));
    auto* help = Find<QPlainTextEdit>("helpText");
    EXPECT_TRUE(help->isReadOnly());
    EXPECT_EQ(help->toPlainText(), ClockFormatHelp());
    EXPECT_TRUE(help->toPlainText().contains(QString::fromUtf8("%м - ")));
    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    // After the language switch the help matches the Ukrainian ClockFormatHelp, so the page
    // follows language changes for the help as well.
    EXPECT_EQ(help->toPlainText(), ClockFormatHelp());
}

TEST_F(TimeFormatPageTest, TextsFollowTheInterfaceLanguage) {
    Open(kDefaultFormat, DateTime(2024, 3, 15));
    auto* group = Find<QGroupBox>("formatGroup");
    auto* label = Find<QLabel>("countdownLabel");
    EXPECT_EQ(group->title(), "OSD Time Format");
    EXPECT_EQ(label->text(), "&Countdown Time:");
    // The label's mnemonic leads to the date picker.
    EXPECT_EQ(label->buddy(), DatePicker());

    for (int language : {StringTable::kRussian, StringTable::kUkrainian}) {
        SCOPED_TRACE(language);
        StringTable::Instance().SetLanguage(language);
        const QJsonObject table = StringTable::Resource(language);
        const QJsonObject strings = table.value("strings").toObject();
        const QJsonObject own =
            table.value("dialogs").toObject().value("timeFormatPage").toObject();
        // The group title and the label use the shared numbered strings 25 and 26.
        EXPECT_EQ(group->title(), strings.value("25").toString());
        EXPECT_EQ(label->text(), strings.value("26").toString());
        EXPECT_NE(label->text(), "&Countdown Time:");
        EXPECT_EQ(DatePicker()->accessibleName(), own.value("date").toString());
        EXPECT_EQ(TimePicker()->accessibleName(), own.value("time").toString());
    }
    // A page opened in Russian starts in Russian.
    StringTable::Instance().SetLanguage(StringTable::kRussian);
    // A page built after the switch takes Russian from the start, without waiting for a later
    // language change.
    Open(kDefaultFormat, DateTime(2024, 3, 15));
    EXPECT_EQ(Find<QGroupBox>("formatGroup")->title(), StringTable::Resource(StringTable::kRussian)
                                                           .value("strings")
                                                           .toObject()
                                                           .value("25")
                                                           .toString());
}

TEST_F(TimeFormatPageTest, EveryControlHasAnAccessibleName) {
    Open(kDefaultFormat, DateTime(2024, 3, 15));
    for (const char* name : {"formatEdit", "helpText", "countdownDate", "countdownTime"}) {
        SCOPED_TRACE(name);
        const QWidget* control = Find<QWidget>(name);
        EXPECT_FALSE(control->accessibleName().isEmpty());
        EXPECT_FALSE(control->accessibleName().contains('&'));
    }
    // The format field is named after its group's title.
    EXPECT_EQ(FormatEdit()->accessibleName(), "OSD Time Format");
    EXPECT_NE(DatePicker()->accessibleName(), TimePicker()->accessibleName());
}

}  // namespace
