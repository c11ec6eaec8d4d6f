#include "app/spokentime.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Stands in for the speech library; the library itself is tested on its own.
class CountingSpeech final : public Speech {
public:
    explicit CountingSpeech(bool found = true) : m_found(found) {}
    bool Speak() override {
        ++calls;
        return m_found;
    }
    int calls = 0;

private:
    bool m_found;
};

// A stretch of one-second ticks; a later segment starting earlier than the
// previous one ended is the clock being set back.
struct Segment {
    const char* from;
    int seconds;
};

// Runs the ticks and gives the times at which the time was spoken.
std::vector<std::string> RunTicks(SpokenTime& spoken, CountingSpeech& speech,
                                  const std::vector<Segment>& segments, bool isSayTime, int range) {
    std::vector<std::string> said;
    for (const Segment& segment : segments) {
        const DateTime start = DateTime::FromIso(segment.from);
        for (int i = 0; i < segment.seconds; ++i) {
            const DateTime now = start + DateTimeSpan::FromSeconds(i);
            const int before = speech.calls;
            spoken.SayTime(now, isSayTime, range, speech);
            if (speech.calls != before) {
                said.push_back(now.ToIso());
            }
        }
    }
    return said;
}

struct Case {
    const char* name;
    std::vector<Segment> segments;
    bool isSayTime;
    int range;
    std::vector<std::string> expected;
};

const Case kCases[] = {
    {"quarter hours once each",
     {{"2024-03-11T09:59:30", 3660}},
     true,
     15,
     {"2024-03-11T10:00:00", "2024-03-11T10:15:00", "2024-03-11T10:30:00", "2024-03-11T10:45:00",
      "2024-03-11T11:00:00"}},
    {"half hours",
     {{"2024-03-11T09:50:00", 3600}},
     true,
     30,
     {"2024-03-11T10:00:00", "2024-03-11T10:30:00"}},
    {"hours",
     {{"2024-03-11T09:30:00", 7200}},
     true,
     60,
     {"2024-03-11T10:00:00", "2024-03-11T11:00:00"}},
    // Steps count from midnight, not from when the program started.
    {"odd step counts from midnight",
     {{"2024-03-11T10:00:00", 1200}},
     true,
     7,
     {"2024-03-11T10:02:00", "2024-03-11T10:09:00", "2024-03-11T10:16:00"}},
    {"first check at midnight waits for the next step",
     {{"2024-03-11T00:00:00", 1200}},
     true,
     15,
     {"2024-03-11T00:15:00"}},
    {"over midnight",
     {{"2024-03-11T23:44:30", 1920}},
     true,
     15,
     {"2024-03-11T23:45:00", "2024-03-12T00:00:00", "2024-03-12T00:15:00"}},
    {"switched off", {{"2024-03-11T09:59:30", 3660}}, false, 15, {}},
    {"range 0 never speaks", {{"2024-03-11T09:59:30", 3660}}, true, 0, {}},
    {"negative range never speaks", {{"2024-03-11T09:59:30", 3660}}, true, -15, {}},
    // The clock is set back an hour after 10:00 was said: the steps it
    // passes again are said again.
    {"clock set back an hour",
     {{"2024-03-11T09:59:50", 400}, {"2024-03-11T09:00:00", 1860}},
     true,
     15,
     {"2024-03-11T10:00:00", "2024-03-11T09:00:00", "2024-03-11T09:15:00", "2024-03-11T09:30:00"}},
    // The end of summer time: after 02:59:59 the clock reads 02:00:00 again,
    // and the quarters of the repeated hour are said as the clock shows them.
    {"end of summer time",
     {{"2024-10-27T02:44:50", 910}, {"2024-10-27T02:00:00", 3601}},
     true,
     15,
     {"2024-10-27T02:45:00", "2024-10-27T02:00:00", "2024-10-27T02:15:00", "2024-10-27T02:30:00",
      "2024-10-27T02:45:00", "2024-10-27T03:00:00"}},
    // Set back less than a step, across the minute already said: not repeated.
    {"clock set back within the step",
     {{"2024-03-11T09:59:50", 40}, {"2024-03-11T09:59:00", 180}},
     true,
     15,
     {"2024-03-11T10:00:00"}},
    {"clock set back a day",
     {{"2024-03-12T09:59:50", 20}, {"2024-03-11T09:59:50", 20}},
     true,
     60,
     {"2024-03-12T10:00:00", "2024-03-11T10:00:00"}},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SpokenTimeTable : public ::testing::TestWithParam<Case> {};

TEST_P(SpokenTimeTable, SpeaksAtTheSteps) {
    const Case& c = GetParam();
    SpokenTime spoken;
    CountingSpeech speech;
    EXPECT_EQ(RunTicks(spoken, speech, c.segments, c.isSayTime, c.range), c.expected);
    EXPECT_EQ(speech.calls, static_cast<int>(c.expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpokenTimeTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(SpokenTimeTest, LastSpokenTimeStartsAtMidnightOfTheFirstCheck) {
    SpokenTime spoken;
    CountingSpeech speech;
    EXPECT_FALSE(spoken.LastSpokenTime().has_value());

    // Switched off: not even the first check happens.
    spoken.SayTime(DateTime(2024, 3, 11, 10, 0, 0), false, 15, speech);
    EXPECT_FALSE(spoken.LastSpokenTime().has_value());

    spoken.SayTime(DateTime(2024, 3, 11, 10, 7, 0), true, 15, speech);
    ASSERT_TRUE(spoken.LastSpokenTime().has_value());
    EXPECT_EQ(spoken.LastSpokenTime()->ToIso(), "2024-03-11T00:00:00");
    EXPECT_EQ(speech.calls, 0);

    spoken.SayTime(DateTime(2024, 3, 11, 10, 15, 0), true, 15, speech);
    EXPECT_EQ(spoken.LastSpokenTime()->ToIso(), "2024-03-11T10:15:00");
    EXPECT_EQ(speech.calls, 1);
}

// Without the speech library nothing is said, but the step still counts as
// done: the library is not looked for again on every tick of the minute.
TEST(SpokenTimeTest, MissingLibraryIsTriedOncePerStep) {
    SpokenTime spoken;
    CountingSpeech speech(false);
    const auto said = RunTicks(spoken, speech, {{"2024-03-11T09:59:30", 1800}}, true, 15);
    EXPECT_EQ(said, (std::vector<std::string>{"2024-03-11T10:00:00", "2024-03-11T10:15:00"}));
}

TEST(SpokenTimeTest, InvalidTimeIsIgnored) {
    SpokenTime spoken;
    CountingSpeech speech;
    spoken.SayTime(DateTime::MakeInvalid(), true, 15, speech);
    spoken.SayTime(DateTime::MakeNull(), true, 15, speech);
    EXPECT_EQ(speech.calls, 0);
    EXPECT_FALSE(spoken.LastSpokenTime().has_value());
}

}  // namespace
