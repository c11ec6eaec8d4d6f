#include "app/textplaceholders.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/nowplaying.h"
#include "model/alarmdoc.h"
#include "model/datetime.h"
#include "model/dayinfo.h"
#include "model/manualclock.h"

namespace {

// The music player is an outside program; this stands in for it.
class FakePlayer final : public NowPlayingSource {
public:
    enum State { Stopped, Playing, Paused };

    NowPlaying QueryNowPlaying() override {
        ++calls;
        if (state == Stopped) {
            return {};
        }
        return {"Artist - Title", "04:05", "01:01", "03:04"};
    }

    State state = Playing;
    int calls = 0;
};

constexpr double kSecond = 1.0 / 86400.0;
const char* const kCountdownCodes = "%e %f %g %k %E %F %G %K";

class TextPlaceholdersTest : public ::testing::Test {
protected:
    // A Wednesday in March.
    const DateTime m_now = DateTime(2024, 3, 13, 10, 0, 0);
    ManualClock m_clock{m_now};
    CAlarmDoc m_doc{m_clock};
    FakePlayer m_player;

    void SetCountdownSecondsAhead(double seconds) {
        m_doc.m_dtCountdown = DateTime(m_now.ole() + seconds * kSecond);
    }
    std::string Expand(const std::string& templ) {
        return ExpandFormat(templ, m_doc, m_now, &m_player);
    }
    // What the clock shows: expansion, then date-time formatting.
    std::string Show(const std::string& templ) { return m_now.Format(Expand(templ)); }
    void AddNote(const std::string& text, const DateTime& date, int32_t repeat) {
        CDayInfo note(date);
        note.m_strText = text;
        note.m_nRepeat = repeat;
        m_doc.AddDay(note);
    }
};

struct CountdownCase {
    const char* name;
    double secondsAhead;
    const char* expected;  // kCountdownCodes
};

const CountdownCase kCountdownCases[] = {
    {"1 day 2:03:04", 93784, "1 2 3 4 1 26 1563 93784"},
    // The half-second shift rounds the seconds.
    {"1 day 2:03:04.6", 93784.6, "1 2 3 5 1 26 1563 93785"},
    {"1 day 2:03:04.4", 93784.4, "1 2 3 4 1 26 1563 93784"},
    {"59.6 s", 59.6, "0 0 1 0 0 0 1 60"},
    // The whole days are cut before the shift, the totals after it.
    {"23:59:59.7", 86399.7, "0 0 0 0 1 24 1440 86400"},
    {"exactly 2 days", 2 * 86400, "2 0 0 0 2 48 2880 172800"},
    {"now", 0, "0 0 0 0 0 0 0 0"},
    // Passed: every part takes the sign of the dividend.
    {"1 day 2:03:04 ago", -93784, "-1 -2 -3 -4 -1 -26 -1563 -93784"},
    {"30 s ago", -30, "0 0 0 -30 0 0 0 -30"},
    {"59.6 s ago", -59.6, "0 0 -1 0 0 0 -1 -60"},
    {"25 hours ago", -25 * 3600, "-1 -1 0 0 -1 -25 -1500 -90000"},
};

TEST_F(TextPlaceholdersTest, Countdown) {
    for (const CountdownCase& c : kCountdownCases) {
        SCOPED_TRACE(c.name);
        SetCountdownSecondsAhead(c.secondsAhead);
        EXPECT_EQ(Expand(kCountdownCodes), c.expected);
    }
}

TEST_F(TextPlaceholdersTest, CountdownWithoutUsableDateShowsZeros) {
    const DateTime dates[] = {
        DateTime::MakeInvalid(),
        DateTime::MakeNull(),
        // What a damaged file can hold while claiming to be valid.
        DateTime(std::numeric_limits<double>::quiet_NaN()),
        DateTime(std::numeric_limits<double>::infinity()),
        DateTime(1e300),
        DateTime(-1e300),
    };
    for (const DateTime& date : dates) {
        SCOPED_TRACE(testing::Message() << date.ole() << " status " << date.status());
        m_doc.m_dtCountdown = date;
        EXPECT_EQ(Expand(kCountdownCodes), "0 0 0 0 0 0 0 0");
    }
}

TEST_F(TextPlaceholdersTest, CountdownBeyond32BitsStaysExact) {
    // 100 years on: more seconds than a 32-bit integer holds, and the two dates
    // lie in different binary ranges of the double, so their difference is not
    // a whole number of days.
    const DateTime now(2024, 3, 13, 0, 0, 1);
    m_doc.m_dtCountdown = DateTime(2124, 3, 13, 0, 0, 1);
    ASSERT_LT((m_doc.m_dtCountdown - now).days(), 36524.0);
    EXPECT_EQ(ExpandFormat(kCountdownCodes, m_doc, now, nullptr),
              "36524 0 0 0 36524 876576 52594560 3155673600");
    EXPECT_EQ(ExpandFormat("%e %E %K", m_doc, m_doc.m_dtCountdown, nullptr), "0 0 0");
    m_doc.m_dtCountdown = now;
    EXPECT_EQ(ExpandFormat("%e %K", m_doc, DateTime(2124, 3, 13, 0, 0, 1), nullptr),
              "-36524 -3155673600");
}

struct PlayerCase {
    FakePlayer::State state;
    const char* expected;
};

TEST_F(TextPlaceholdersTest, NowPlayingWithTheTime) {
    const PlayerCase cases[] = {
        {FakePlayer::Playing, "10:00 Artist - Title"},
        {FakePlayer::Paused, "10:00 Artist - Title"},
        {FakePlayer::Stopped, "10:00 "},
    };
    for (const PlayerCase& c : cases) {
        SCOPED_TRACE(c.state);
        m_player.state = c.state;
        m_player.calls = 0;
        EXPECT_EQ(Show("%H:%M %V"), c.expected);
        EXPECT_EQ(m_player.calls, 1);
    }
}

TEST_F(TextPlaceholdersTest, TrackTimesComeOnlyWithTheTitle) {
    EXPECT_EQ(Expand("[%T|%L|%l]"), "[||]");
    EXPECT_EQ(m_player.calls, 0);

    EXPECT_EQ(Expand("%T|%L|%l|%V"), "04:05|01:01|03:04|Artist - Title");
    EXPECT_EQ(m_player.calls, 1);

    // Placeholders compare with case.
    EXPECT_EQ(Expand("%v"), "%v");
    EXPECT_EQ(m_player.calls, 1);
}

TEST_F(TextPlaceholdersTest, NoPlayerGivesEmptyTexts) {
    EXPECT_EQ(ExpandFormat("<%V %T>", m_doc, m_now, nullptr), "< >");
}

TEST_F(TextPlaceholdersTest, DayNotesOfToday) {
    EXPECT_EQ(Expand("[%D]"), "[]");

    AddNote("Dentist", DateTime(2024, 3, 13), CDayInfo::Once);
    AddNote("Tomorrow", DateTime(2024, 3, 14), CDayInfo::Once);
    AddNote("Birthday", DateTime(1990, 3, 13), CDayInfo::Annual);
    EXPECT_EQ(Expand("[%D]"), "[Dentist Birthday ]");
    EXPECT_EQ(Show("%D%H"), "Dentist Birthday 10");
}

TEST_F(TextPlaceholdersTest, RussianNames) {
    EXPECT_EQ(Expand("%д, %м"), "Среда, Март");

    struct Day {
        DateTime date;
        const char* expected;
    };
    // 2024-03-10 is a Sunday; one day of each month's first week in 2023.
    const Day days[] = {
        {DateTime(2024, 3, 10), "Воскресенье Март"},
        {DateTime(2024, 3, 11), "Понедельник Март"},
        {DateTime(2024, 3, 12), "Вторник Март"},
        {DateTime(2024, 3, 14), "Четверг Март"},
        {DateTime(2024, 3, 15), "Пятница Март"},
        {DateTime(2024, 3, 16), "Суббота Март"},
        {DateTime(2023, 1, 2), "Понедельник Январь"},
        {DateTime(2023, 2, 6), "Понедельник Февраль"},
        {DateTime(2023, 4, 3), "Понедельник Апрель"},
        {DateTime(2023, 5, 1), "Понедельник Май"},
        {DateTime(2023, 6, 5), "Понедельник Июнь"},
        {DateTime(2023, 7, 3), "Понедельник Июль"},
        {DateTime(2023, 8, 7), "Понедельник Август"},
        {DateTime(2023, 9, 4), "Понедельник Сентябрь"},
        {DateTime(2023, 10, 2), "Понедельник Октябрь"},
        {DateTime(2023, 11, 6), "Понедельник Ноябрь"},
        {DateTime(2023, 12, 4), "Понедельник Декабрь"},
    };
    for (const Day& d : days) {
        SCOPED_TRACE(d.date.ToIso());
        EXPECT_EQ(ExpandFormat("%д %м", m_doc, d.date, nullptr), d.expected);
    }
    // Without a valid time there is no name to give.
    EXPECT_EQ(ExpandFormat("[%д%м]", m_doc, DateTime::MakeInvalid(), nullptr), "[]");
}

struct OrderCase {
    const char* name;
    const char* title;
    const char* note;
    const char* templ;
    const char* expected;  // after date-time formatting
};

// Each step's output is read by the later steps and by the date-time formatting.
const OrderCase kOrderCases[] = {
    {"title gets countdown days", "Due in %e days", "", "%V", "Due in 1 days"},
    {"title gets day notes", "Notes: %D", "Gym", "%V", "Notes: Gym "},
    {"title gets the day name", "%д", "", "%V!", "Среда!"},
    {"title gets date-time fields", "At %H:%M", "", "%V", "At 10:00"},
    // Track times are replaced before the title, so the title's "%T" is left to
    // the date-time formatting, which reads it as the time.
    {"title's track code is the time", "%T", "", "%V", "10:00:00"},
    // Day notes come after the countdown: a note's "%e" is the day of the month.
    {"note's %e is the day of the month", "", "Day %e", "%D", "Day 13 "},
    {"note gets the month name", "", "%м", "%D", "Март "},
    {"a lone percent stays", "", "50% off", "%D", "50% off "},
};

TEST_F(TextPlaceholdersTest, LaterStepsReadEarlierResults) {
    SetCountdownSecondsAhead(93784);
    for (const OrderCase& c : kOrderCases) {
        SCOPED_TRACE(c.name);
        class TitlePlayer final : public NowPlayingSource {
        public:
            explicit TitlePlayer(const char* title) : m_title(title) {}
            NowPlaying QueryNowPlaying() override { return {m_title, "04:05", "01:01", "03:04"}; }

        private:
            std::string m_title;
        } player(c.title);
        m_doc.DeleteAllDays();
        if (*c.note != '\0') {
            AddNote(c.note, m_now, CDayInfo::Once);
        }
        EXPECT_EQ(m_now.Format(ExpandFormat(c.templ, m_doc, m_now, &player)), c.expected);
    }
}

}  // namespace
