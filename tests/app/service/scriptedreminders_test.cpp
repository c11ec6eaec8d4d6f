/*
 * Checks AddScriptedReminder against a CAlarmDoc whose ManualClock is fixed at kNow. Each call
 * reads an expression and an optional text, then either appends one armed reminder and answers
 * with its due text, or refuses with an error and leaves the document as it was. ReminderDueText
 * must render a stored line exactly as the call answered. UnreadableExpression gives the same
 * refusal without touching a document. Length limits count characters, for the text, for the
 * expression and for the two joined.
 */
#include "app/service/scriptedreminders.h"

#include <gtest/gtest.h>

#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

// A Wednesday morning.
const DateTime kNow(2024, 5, 15, 10, 0, 0);
// Passed unchanged as the weekday argument of every AddScriptedReminder and UnreadableExpression
// call below.
constexpr int kMonday = 2;  // the parser counts weekdays from Sunday 1

// Each test gets a fresh clock and document; m_clock is declared before m_doc, so it is
// constructed first and the document is built from a live clock.
class ScriptedRemindersTest : public ::testing::Test {
protected:
    ManualClock m_clock{kNow};
    CAlarmDoc m_doc{m_clock};
};

// One table row: the expression and text passed in, the due text expected both from the call and
// from ReminderDueText, and the text the stored reminder should carry.
struct AddCase {
    const char* expression;
    const char* text;
    const char* due;
    const char* reminderText;
};

// Rows run in order on one document, so each row must add exactly one reminder, found last at
// index count - 1. For example, "in 15 min" from 10:00 gives 10:15, and "timer 25 min" gives
// "timer 1500", the 25 minutes as 1500 seconds. Words left after the time go before the text with
// one space ("dentist" and "room 4" make "dentist room 4"), and the text is trimmed.
TEST_F(ScriptedRemindersTest, AddsTheReminderTheExpressionDescribesWithTheTextAfterItsWords) {
    const AddCase cases[] = {
        {"tomorrow 9:00 dentist", "", "2024-05-16T09:00:00", "dentist"},
        {"tomorrow 9:00 dentist", "room 4", "2024-05-16T09:00:00", "dentist room 4"},
        {"in 15 min", "Tea", "2024-05-15T10:15:00", "Tea"},
        {"at 9:30 pm", "", "2024-05-15T21:30:00", ""},
        {"every weekday 7:30 wake up", "", "daily 07:30:00 Mon,Tue,Wed,Thu,Fri", "wake up"},
        {"timer 25 min", "  tea  ", "timer 1500", "tea"},
        {"через 15 минут чай", "", "2024-05-15T10:15:00", "чай"},
        {"щодня о 7:00 прокинутися", "", "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun",
         "прокинутися"},
    };
    size_t count = 0;
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.expression);
        const ScriptedAddition added =
            AddScriptedReminder(m_doc, c.expression, c.text, kNow, kMonday);
        ASSERT_TRUE(added.ok) << added.error;
        EXPECT_EQ(added.due, c.due);
        ASSERT_EQ(m_doc.GetAlarmCount(), ++count);
        const CAlarmLine& line = *m_doc.AlarmAt(count - 1);
        EXPECT_EQ(line.m_strText, c.reminderText);
        EXPECT_EQ(line.m_nState, CAlarmLine::Armed);
        // What the list says of it is what the call answered.
        EXPECT_EQ(ReminderDueText(line), c.due);
    }
}

// A countdown with no words after its time, and a text that is empty or only spaces, takes the
// whole expression as its text, whereas "at 9:30 pm" in the first table keeps an empty one.
TEST_F(ScriptedRemindersTest, ACountdownWithoutTextIsNamedByItsExpression) {
    ASSERT_TRUE(AddScriptedReminder(m_doc, "timer 25 min", "", kNow, kMonday).ok);
    ASSERT_TRUE(AddScriptedReminder(m_doc, "таймер на 5 минут", "  ", kNow, kMonday).ok);
    ASSERT_EQ(m_doc.GetAlarmCount(), 2u);
    EXPECT_EQ(m_doc.AlarmAt(0)->m_strText, "timer 25 min");
    EXPECT_EQ(m_doc.AlarmAt(1)->m_strText, "таймер на 5 минут");
}

// The same "6/7" reads as June 7 with MonthFirst and as July 6 with DayFirst.
TEST_F(ScriptedRemindersTest, ADateWithSlashesReadsInTheOrderGiven) {
    const AddCase cases[] = {
        {"6/7 9:00", "", "2024-06-07T09:00:00", ""},
        {"6/7 9:00", "", "2024-07-06T09:00:00", ""},
    };
    const ReminderLocale locales[] = {{NumericDateOrder::MonthFirst, true},
                                      {NumericDateOrder::DayFirst, false}};
    for (size_t i = 0; i < 2; ++i) {
        const ScriptedAddition added =
            AddScriptedReminder(m_doc, cases[i].expression, "", kNow, kMonday, locales[i]);
        ASSERT_TRUE(added.ok) << added.error;
        EXPECT_EQ(added.due, cases[i].due);
    }
}

// Fields the expression does not set come from the document or a plain CAlarmLine: the 90 show
// seconds set just before, a new line's OSD flag and an empty notifier. The timer's due time is
// kNow plus 25 minutes, 10:25.
TEST_F(ScriptedRemindersTest, TheRestOfTheReminderIsANewOneOfTheDocument) {
    m_doc.SetDefaultShowSeconds(90);
    ASSERT_TRUE(AddScriptedReminder(m_doc, "timer 25 min tea", "", kNow, kMonday).ok);
    const CAlarmLine& line = *m_doc.AlarmAt(0);
    EXPECT_EQ(line.m_nShowSeconds, 90);
    EXPECT_EQ(line.m_bTimer, 1);
    EXPECT_EQ(line.m_dtTime, DateTime(2024, 5, 15, 10, 25, 0));
    EXPECT_EQ(line.m_bShowOSD, CAlarmLine(kNow, 90).m_bShowOSD);
    EXPECT_EQ(line.m_strNotifier, "");
    EXPECT_TRUE(m_doc.IsModified());
}

// Covers an impossible date, an empty expression, an hour out of range and words with no time.
// Each refusal starts with the quoted expression and a colon, and the size check proves a reason
// follows. UnreadableExpression must give the identical text, and an empty string for a readable
// expression.
TEST_F(ScriptedRemindersTest, AnExpressionThatCannotBeReadAddsNothing) {
    for (const char* expression : {"31 february 10:00 party", "", "at 25:00 tea", "hello"}) {
        SCOPED_TRACE(expression);
        const ScriptedAddition added =
            AddScriptedReminder(m_doc, expression, "text", kNow, kMonday);
        EXPECT_FALSE(added.ok);
        EXPECT_EQ(added.error.rfind("Cannot read \"" + std::string(expression) + "\": ", 0), 0u)
            << added.error;
        EXPECT_GT(added.error.size(),
                  std::string("Cannot read \"\": ").size() + std::string(expression).size());
        EXPECT_EQ(UnreadableExpression(expression, kNow, kMonday), added.error);
    }
    EXPECT_EQ(m_doc.GetAlarmCount(), 0u);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(UnreadableExpression("tomorrow 9:00 dentist", kNow, kMonday), "");
}

// Builds a string of times copies of piece, so the Cyrillic rows hold an exact number of
// characters.
std::string Repeated(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// A reminder's text holds CAlarmLine::kMaxTextLength characters at most:
// a longer one, in the text or in the expression's words, is refused with
// the lengths in the answer (never the text itself), and nothing is added.
TEST_F(ScriptedRemindersTest, ATextLongerThanAReminderHoldsIsRefused) {
    const size_t most = CAlarmLine::kMaxTextLength;
    struct Case {
        const char* name;
        std::string expression;
        std::string text;
        const char* answer;  // the start of the refusal; empty: added
    };
    // Worked lengths: "tomorrow 9:00 " is 14 characters, so with 10 << 20 = 10485760 more the
    // expression is 10485774. Words of 2500 and a text of 2500 join with one space into 5001. The
    // answers written out match kMaxTextLength being 4000.
    const Case cases[] = {
        {"35,000 characters of text", "tomorrow 9:00", std::string(35000, 'x'),
         "The text is 35000 characters long; a reminder's text holds at most 4000"},
        {"50,000 characters of text", "tomorrow 9:00", std::string(50000, 'x'),
         "The text is 50000 characters long"},
        {"10 MB of text", "tomorrow 9:00", std::string(10 << 20, 'x'),
         "The text is 10485760 characters long"},
        {"10 MB of words in the expression", "tomorrow 9:00 " + std::string(10 << 20, 'x'), "",
         "The expression is 10485774 characters long; at most 4256 are read"},
        {"words and text together too long", "tomorrow 9:00 " + std::string(2500, 'w'),
         std::string(2500, 't'), "The reminder's text would be 5001 characters long"},
        {"one character too many", "tomorrow 9:00", std::string(most + 1, 'x'),
         "The text is 4001 characters long"},
        {"as long as a reminder holds", "tomorrow 9:00", std::string(most, 'x'), ""},
        // Characters are counted, not bytes.
        {"as many Cyrillic letters", "tomorrow 9:00", Repeated("\u0447", most), ""},
        {"one Cyrillic letter too many", "tomorrow 9:00", Repeated("\u0447", most + 1),
         "The text is 4001 characters long"},
    };
    size_t added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptedAddition result =
            AddScriptedReminder(m_doc, c.expression, c.text, kNow, kMonday);
        // An empty answer means the call must succeed and store the text exactly as given.
        if (*c.answer == '\0') {
            ASSERT_TRUE(result.ok) << result.error;
            ++added;
            ASSERT_EQ(m_doc.GetAlarmCount(), added);
            EXPECT_EQ(m_doc.AlarmAt(added - 1)->m_strText, c.text);
            continue;
        }
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.tooLong);
        EXPECT_EQ(result.error.rfind(c.answer, 0), 0u) << result.error;
        // Keeps the refusal short, so a text of megabytes is not copied into it.
        EXPECT_LT(result.error.size(), 200u);
        EXPECT_EQ(m_doc.GetAlarmCount(), added);
    }
    // Cleared so that the check at the end shows the UnreadableExpression calls below leave the
    // document unmodified.
    m_doc.SetModifiedFlag(false);

    // `zorvane --add` reads the expression alone before it hands it over.
    EXPECT_EQ(UnreadableExpression("tomorrow 9:00 " + std::string(10 << 20, 'x'), kNow, kMonday)
                  .rfind("The expression is 10485774 characters long", 0),
              0u);
    // The expression's own words count against the text limit even when no text is given: 4001
    // words after the time are refused, while 4000 pass.
    EXPECT_EQ(UnreadableExpression("tomorrow 9:00 " + std::string(most + 1, 'x'), kNow, kMonday)
                  .rfind("The reminder's text would be 4001 characters long", 0),
              0u);
    EXPECT_EQ(UnreadableExpression("tomorrow 9:00 " + std::string(most, 'x'), kNow, kMonday), "");
    EXPECT_EQ(m_doc.GetAlarmCount(), added);
    EXPECT_FALSE(m_doc.IsModified());
}

// Lines are built by hand to check ReminderDueText on each kind. A mask of 0x41 lists as
// "Sat,Sun", a daily line with no days set prints no list, and a timer's 90 minutes print as 5400
// seconds.
TEST_F(ScriptedRemindersTest, DueTextsOfTheRecordsADocumentHolds) {
    CAlarmLine once(DateTime(2027, 1, 5, 10, 0, 30), 60);
    CAlarmLine weekend(DateTime(2024, 5, 15, 7, 0, 30), 60);
    weekend.m_bDaily = 1;
    weekend.m_nWeekDays = 0x41;  // Sunday and Saturday
    CAlarmLine noDays = weekend;
    noDays.m_nWeekDays = 0;
    CAlarmLine timer(DateTime(2024, 5, 15, 11, 30, 0), 60);
    timer.m_bTimer = 1;
    timer.m_nTimerMinutes = 90;
    // Kept to the second; a daily one fires on its minute.
    EXPECT_EQ(ReminderDueText(once), "2027-01-05T10:00:30");
    EXPECT_EQ(ReminderDueText(weekend), "daily 07:00:00 Sat,Sun");
    EXPECT_EQ(ReminderDueText(noDays), "daily 07:00:00");
    EXPECT_EQ(ReminderDueText(timer), "timer 5400");
}

}  // namespace
