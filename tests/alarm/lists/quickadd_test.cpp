// What the quick-add line shows and makes of its text, in each interface
// language.
#include "alarm/lists/quickadd.h"

#include <gtest/gtest.h>

#include "liststesthelpers.h"

// Lets gtest print a QString that fails a comparison as its text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << text.toStdString();
}

namespace {

using State = QuickAdd::State;

// Wednesday 11 March 2026.
const DateTime kNow(2026, 3, 11, 10, 15, 42);

// The language is set for the whole call and goes back to English after it. 45 is passed as the
// show time a new reminder gets, as the test of defaults expects.
QuickAdd::Reading Read(const char* line, int language, const DateTime& now = kNow) {
    const ScopedLanguage scoped(language);
    return QuickAdd::Read(QString::fromUtf8(line), now, language, 45);
}

TEST(QuickAdd, ShowsTheResolvedTimeAsTheInterfaceLanguageWritesIt) {
    struct Case {
        const char* line;
        int language;
        const char* shown;
    };
    // From 10:15:42 on the Wednesday, 15 minutes on is 10:30:42, with the seconds kept. A
    // 25-minute timer ends at 10:40:42, shown as 10:40 AM. A 25-hour timer ends the next day at
    // 11:15 AM, so its date is shown too.
    const Case cases[] = {
        {"tomorrow 9:00 dentist", StringTable::kEnglish, "Thu 3/12/2026 9:00 AM"},
        {"завтра в 9:00 стоматолог", StringTable::kRussian, "чт 12.03.2026 09:00"},
        {"завтра о 9:00 стоматолог", StringTable::kUkrainian, "чт 12.03.2026 09:00"},
        // A moment from now keeps its seconds.
        {"через 15 минут чай", StringTable::kRussian, "ср 11.03.2026 10:30:42"},
        {"every day 7:00 wake", StringTable::kEnglish, "Every day at 7:00 AM"},
        {"каждый день в 7:00 подъём", StringTable::kRussian, "Каждый день в 07:00"},
        {"щодня о 7:00 прокинутися", StringTable::kUkrainian, "Щодня о 07:00"},
        // The days in the order of the language's week.
        {"every sunday and monday 19:00 gym", StringTable::kEnglish, "Sun, Mon at 7:00 PM"},
        {"every sunday and monday 19:00 gym", StringTable::kRussian, "пн, вс в 19:00"},
        {"по буднях о 7:30 робота", StringTable::kUkrainian, "пн, вт, ср, чт, пт о 07:30"},
        {"timer 25 min tea", StringTable::kEnglish, "Timer 0:25:00, until 10:40 AM"},
        {"таймер 25 хвилин чай", StringTable::kUkrainian, "Таймер 0:25:00, до 10:40"},
        // A countdown that ends on another day says which.
        {"timer 25 hours tea", StringTable::kEnglish, "Timer 25:00:00, until 3/12/2026 11:15 AM"},
    };
    for (const Case& c : cases) {
        // Every line here must read as ready to add, and the text shown is the resolved time, not
        // the message.
        const QuickAdd::Reading reading = Read(c.line, c.language);
        EXPECT_EQ(reading.state, State::Ready) << c.line;
        EXPECT_EQ(reading.shown, QString::fromUtf8(c.shown)) << c.line;
    }
}

TEST(QuickAdd, MakesTheReminderWithANewReminderDefaults) {
    // A one-time reminder gets the given show seconds and the Armed state, and neither the daily
    // nor the timer flag.
    const QuickAdd::Reading once = Read("tomorrow 9:00 dentist", StringTable::kEnglish);
    ASSERT_EQ(once.state, State::Ready);
    EXPECT_EQ(once.reminder.m_dtTime.ToIso(), "2026-03-12T09:00:00");
    EXPECT_EQ(once.reminder.m_strText, "dentist");
    EXPECT_EQ(once.reminder.m_nShowSeconds, 45);
    EXPECT_EQ(once.reminder.m_nState, CAlarmLine::Armed);
    EXPECT_EQ(once.reminder.m_bDaily, 0);
    EXPECT_EQ(once.reminder.m_bTimer, 0);

    // Every day sets the daily flag with all weekdays and keeps only the time of day.
    const QuickAdd::Reading daily = Read("щодня о 7:00 прокинутися", StringTable::kUkrainian);
    ASSERT_EQ(daily.state, State::Ready);
    EXPECT_EQ(daily.reminder.m_bDaily, 1);
    EXPECT_EQ(daily.reminder.m_nWeekDays, CAlarmLine::kAllWeekDays);
    EXPECT_EQ(daily.reminder.m_dtTime.Format("%H:%M"), "07:00");
    EXPECT_EQ(daily.reminder.m_strText, "прокинутися");

    const QuickAdd::Reading timer = Read("таймер на 25 минут чай", StringTable::kRussian);
    ASSERT_EQ(timer.state, State::Ready);
    EXPECT_EQ(timer.reminder.m_bTimer, 1);
    EXPECT_EQ(timer.reminder.m_nTimerMinutes, 25);
    // A timer's time is now plus its minutes: 10:15:42 plus 25 minutes is 10:40:42.
    EXPECT_EQ(timer.reminder.m_dtTime.ToIso(), "2026-03-11T10:40:42");
}

TEST(QuickAdd, SaysWhyALineCannotBeReadInEachLanguage) {
    struct Case {
        const char* line;
        const char* english;
        const char* russian;
        const char* ukrainian;
    };
    // The quoted part is the expression that failed, not always the whole line: for "at 25:00 x"
    // only "at 25:00" is quoted. Each language also has its own quote marks and wording.
    const Case cases[] = {
        {"dentist", "No time found in “dentist”", "Не найдено время в «dentist»",
         "Не знайдено час у «dentist»"},
        {"in 15 blah", "Cannot read “in 15 blah”", "Не удаётся прочитать «in 15 blah»",
         "Не вдається прочитати «in 15 blah»"},
        {"31 февраля", "No such date: “31 февраля”", "Такой даты нет: «31 февраля»",
         "Такої дати немає: «31 февраля»"},
        {"at 25:00 x", "No such time: “at 25:00”", "Такого времени нет: «at 25:00»",
         "Такого часу немає: «at 25:00»"},
        {"сьогодні о 9:00 x", "Already past: “сьогодні о 9:00”", "Уже прошло: «сьогодні о 9:00»",
         "Уже минуло: «сьогодні о 9:00»"},
        {"tomorrow friday 9:00 x", "“tomorrow” and “friday” contradict each other",
         "«tomorrow» и «friday» противоречат друг другу",
         "«tomorrow» і «friday» суперечать одне одному"},
        {"every day x", "“every day” needs a time of day", "Для «every day» нужно указать время",
         "Для «every day» потрібно вказати час"},
        {"in 999999 weeks x", "Too far ahead: “in 999999 weeks”",
         "Слишком далеко: «in 999999 weeks»", "Надто далеко: «in 999999 weeks»"},
    };
    // Each case is read three times, once per interface language, and only the message text
    // changes.
    for (const Case& c : cases) {
        for (const auto& [language, expected] : {std::pair{StringTable::kEnglish, c.english},
                                                 std::pair{StringTable::kRussian, c.russian},
                                                 std::pair{StringTable::kUkrainian, c.ukrainian}}) {
            const QuickAdd::Reading reading = Read(c.line, language);
            // Each of these lines is unreadable in all three languages, whatever language its
            // words come from.
            EXPECT_EQ(reading.state, State::Unreadable) << c.line;
            EXPECT_EQ(reading.shown, QString::fromUtf8(expected)) << c.line << " " << language;
        }
    }
}

TEST(QuickAdd, ALineWithoutAMessageOrWithNothingIsNotAdded) {
    const QuickAdd::Reading noMessage = Read("tomorrow 9:00", StringTable::kEnglish);
    // A line with a time but no message still shows the time it read.
    EXPECT_EQ(noMessage.state, State::NoMessage);
    EXPECT_EQ(noMessage.shown, "Thu 3/12/2026 9:00 AM");
    {
        // NoMessageText reads the current language, so the language is set around the call.
        const ScopedLanguage russian(StringTable::kRussian);
        EXPECT_EQ(QuickAdd::NoMessageText(), QString::fromUtf8("Введите текст напоминания."));
    }
    const QuickAdd::Reading empty = Read("   ", StringTable::kEnglish);
    // Only spaces count as empty, and an empty line shows nothing.
    EXPECT_EQ(empty.state, State::Empty);
    EXPECT_TRUE(empty.shown.isEmpty());
}

TEST(QuickAdd, ACountdownWithoutAMessageIsNamedByItsExpression) {
    struct Case {
        const char* line;
        int language;
        const char* text;
    } const cases[] = {
        {"timer 25 min", StringTable::kEnglish, "timer 25 min"},
        {"таймер на 10 минут", StringTable::kRussian, "таймер на 10 минут"},
        {"таймер 1 год", StringTable::kUkrainian, "таймер 1 год"},
    };
    for (const Case& c : cases) {
        // A timer without a message takes its own expression, here the whole line, as the reminder
        // text.
        const QuickAdd::Reading reading = Read(c.line, c.language);
        ASSERT_EQ(reading.state, State::Ready) << c.line;
        EXPECT_EQ(reading.reminder.m_bTimer, 1) << c.line;
        EXPECT_EQ(reading.reminder.m_strText, c.text) << c.line;
    }
}

TEST(QuickAdd, ReadsDatesWithSlashesAsTheInterfaceLanguageWritesThem) {
    // 4 March has passed this year; 3 April has not.
    EXPECT_EQ(Read("4/3 9:00 taxes", StringTable::kEnglish).reminder.m_dtTime.ToIso(),
              "2026-04-03T09:00:00");
    // Russian reads 4/3 day first, as 4 March. That is before 11 March, so it moves to next year.
    // English reads it month first, as 3 April, which is still ahead this year.
    EXPECT_EQ(Read("4/3 9:00 taxes", StringTable::kRussian).reminder.m_dtTime.ToIso(),
              "2027-03-04T09:00:00");
}

}  // namespace
