#include "chimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "chimeoutput.h"

namespace {

using namespace std::chrono_literals;

// What the chime's thread sounded, for the test's thread to wait on.
class RecordingOutput final : public ChimeOutput {
public:
    void Play(const std::string& file) override {
        const std::lock_guard lock(m_mutex);
        m_played.push_back(file);
        m_changed.notify_all();
    }
    bool Tidy() override { return false; }
    void Stop() override {
        const std::lock_guard lock(m_mutex);
        ++m_stops;
    }

    // Waits (at most ten seconds) until `count` sounds were played.
    std::vector<std::string> WaitForPlayed(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 10s, [&] { return m_played.size() >= count; });
        return m_played;
    }
    int Stops() {
        const std::lock_guard lock(m_mutex);
        return m_stops;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_played;
    int m_stops = 0;
};

// Local (Berlin) 2024-06-03 at h:m:s.
std::chrono::system_clock::time_point At(int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = 2024 - 1900;
    fields.tm_mon = 5;
    fields.tm_mday = 3;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

ChimeSettings Settings(const char* sound, std::initializer_list<int> hours) {
    ChimeSettings settings;
    settings.sound = sound;
    for (int hour : hours) {
        settings.hours.set(hour);
    }
    return settings;
}

// Stop must come back at once even while the thread sleeps for long; a
// stop that hangs fails the test instead of holding it.
void ExpectStopsAtOnce(Chimer& chimer) {
    auto stopped = std::async(std::launch::async, [&] { chimer.Stop(); });
    ASSERT_EQ(stopped.wait_for(10s), std::future_status::ready) << "Stop did not return";
    EXPECT_FALSE(chimer.IsRunning());
}

class ChimerTest : public ::testing::Test {
protected:
    void SetNow(std::chrono::system_clock::time_point now) { m_now = now.time_since_epoch(); }

    std::atomic<std::chrono::system_clock::duration> m_now{};
    RecordingOutput m_output;
    Chimer m_chimer{m_output, [this] { return std::chrono::system_clock::time_point(m_now); }};
};

TEST_F(ChimerTest, SoundsAChosenHourFromItsOwnThreadAndStopsAtOnce) {
    std::vector<std::string> trace;
    std::mutex traceMutex;
    m_chimer.SetTrace([&](const std::string& line) {
        const std::lock_guard lock(traceMutex);
        trace.push_back(line);
    });
    SetNow(At(10, 0, 0));
    m_chimer.Start(Settings("/s/ding.oga", {9, 10}));
    EXPECT_TRUE(m_chimer.IsRunning());
    EXPECT_EQ(m_output.WaitForPlayed(1), std::vector<std::string>{"/s/ding.oga"});

    // Now asleep until the next check; stopping wakes it.
    ExpectStopsAtOnce(m_chimer);
    EXPECT_EQ(m_output.Stops(), 1);  // a sound still playing is ended with it
    const std::lock_guard lock(traceMutex);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].rfind("thread started ", 0), 0u) << trace[0];
    EXPECT_EQ(trace[1], "thread ended " + trace[0].substr(15));
}

TEST_F(ChimerTest, TheTryButtonAndNewSettingsWakeTheThread) {
    SetNow(At(11, 0, 10));
    // No hour chosen: the thread sleeps until something wakes it.
    m_chimer.Start(Settings("/s/old.oga", {}));
    m_chimer.PlayNow("/s/try.wav");
    EXPECT_EQ(m_output.WaitForPlayed(1), std::vector<std::string>{"/s/try.wav"});

    // 11:00 chosen at 11:00:10: still within its minute, with the new sound.
    m_chimer.Apply(Settings("/s/new.oga", {11}));
    EXPECT_EQ(m_output.WaitForPlayed(2), (std::vector<std::string>{"/s/try.wav", "/s/new.oga"}));
    ExpectStopsAtOnce(m_chimer);

    // Started again, it runs again; the hour already sounded is not repeated.
    m_chimer.Start(Settings("/s/new.oga", {11}));
    m_chimer.PlayNow("/s/again.wav");
    EXPECT_EQ(m_output.WaitForPlayed(3).back(), "/s/again.wav");
    ExpectStopsAtOnce(m_chimer);
    EXPECT_EQ(m_output.WaitForPlayed(3).size(), 3u);
}

}  // namespace
