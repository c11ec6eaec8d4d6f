#include "app/service/alarmsignaltracker.h"

#include <gtest/gtest.h>

#include "model/alarmline.h"

namespace {

const DateTime kNine(2024, 5, 15, 9, 0, 0);
const DateTime kTen(2024, 5, 15, 10, 0, 0);

class AlarmSignalTrackerTest : public ::testing::Test {
protected:
    ShowingReminder Showing(const CAlarmLine& line, const DateTime& start) {
        return {&line, start, line.m_strText};
    }

    CAlarmLine m_tea{kNine, 60};
    CAlarmLine m_walk{kNine, 60};
    AlarmSignalTracker m_tracker;

    void SetUp() override {
        m_tea.m_strText = "Tea";
        m_walk.m_strText = "Walk";
    }
};

TEST_F(AlarmSignalTrackerTest, EachReminderStartsOnceAndTheAlarmEndsWhenNothingShows) {
    EXPECT_FALSE(m_tracker.Tracking());
    AlarmSignalTracker::News news = m_tracker.Update({Showing(m_tea, kNine)});
    EXPECT_EQ(news.started, std::vector<std::string>{"Tea"});
    EXPECT_FALSE(news.ended);
    EXPECT_TRUE(m_tracker.Tracking());

    // Still showing: no news. A second one joins: only it starts.
    news = m_tracker.Update({Showing(m_tea, kNine)});
    EXPECT_TRUE(news.started.empty());
    EXPECT_FALSE(news.ended);
    news = m_tracker.Update({Showing(m_tea, kNine), Showing(m_walk, kNine)});
    EXPECT_EQ(news.started, std::vector<std::string>{"Walk"});

    // One of two stops: the alarm goes on.
    news = m_tracker.Update({Showing(m_walk, kNine)});
    EXPECT_TRUE(news.started.empty());
    EXPECT_FALSE(news.ended);

    news = m_tracker.Update({});
    EXPECT_TRUE(news.ended);
    EXPECT_FALSE(m_tracker.Tracking());
    // Nothing showing and nothing known: nothing ends twice.
    EXPECT_FALSE(m_tracker.Update({}).ended);
}

TEST_F(AlarmSignalTrackerTest, AReminderShowingInANewWindowStartsAgain) {
    m_tracker.Update({Showing(m_tea, kNine)});
    // Postponed while showing, it shows from its new time without a tick
    // in between that saw nothing.
    const AlarmSignalTracker::News news = m_tracker.Update({Showing(m_tea, kTen)});
    EXPECT_EQ(news.started, std::vector<std::string>{"Tea"});
    EXPECT_FALSE(news.ended);
}

TEST_F(AlarmSignalTrackerTest, RemindersStartingTogetherComeInListOrder) {
    const AlarmSignalTracker::News news =
        m_tracker.Update({Showing(m_walk, kNine), Showing(m_tea, kNine)});
    EXPECT_EQ(news.started, (std::vector<std::string>{"Walk", "Tea"}));
}

}  // namespace
