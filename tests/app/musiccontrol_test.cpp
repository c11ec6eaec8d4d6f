/*
 * Tests MusicControl against a fake playlist player that records every call, a fake sound of the
 * program's own, and a step queue that stands in for the event loop's timers. PlayAlarmMusic and
 * the waits that follow only schedule steps through the Scheduler. The test runs those steps with
 * RunOne or RunAll, and the queue's clock decides when the fake player appears, settles or
 * vanishes. The recorded call lists fix the order of calls: look for the player, save its track,
 * state and position, append the alarm file, wait until it settles, select the file, then stop and
 * play. On dismissal the control removes the entry, restores what it saved, and closes a player it
 * launched itself; files nobody could play go to the failure sink.
 */
#include "app/musiccontrol.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/appsettings.h"
#include "platform/alarmsound.h"
#include "platform/musicplayer.h"

namespace {

using Calls = std::vector<std::string>;

// Steps the control schedules, run when the test says, on a clock of their
// own: each step moves the clock to the moment it was due.
class StepQueue {
public:
    // The lambda keeps a pointer to this queue, so the queue must outlive every control given the
    // scheduler. Each request records its delay and becomes due at nowMs plus that delay. A step
    // scheduled while another runs is therefore timed from that step's due moment.
    MusicControl::Scheduler Scheduler() {
        return [this](int ms, std::function<void()> step) {
            delays.push_back(ms);
            m_steps.push_back({nowMs + ms, std::move(step)});
        };
    }

    bool Pending() const { return !m_steps.empty(); }

    // Runs the step due first; false when none is left.
    bool RunOne() {
        if (m_steps.empty()) {
            return false;
        }
        // A linear scan for the smallest due time. The strict comparison keeps the earlier-queued
        // step among equal times, so two 0 ms steps run in the order they were scheduled.
        auto first = m_steps.begin();
        for (auto it = m_steps.begin(); it != m_steps.end(); ++it) {
            if (it->due < first->due) {
                first = it;
            }
        }
        // The step is moved out and erased before it runs, because running it may schedule more
        // steps, and a push_back on a deque invalidates its iterators.
        Step step = std::move(*first);
        m_steps.erase(first);
        nowMs = step.due;
        step.run();
        return true;
    }

    // Runs steps until none is left (a bounded number, so a control that
    // never settles fails the test instead of hanging it).
    void RunAll() {
        // The bound of 10000 steps turns a control that keeps rescheduling itself into a failed
        // expectation instead of an endless test.
        for (int i = 0; i < 10000 && RunOne(); ++i) {
        }
        EXPECT_FALSE(Pending()) << "the control keeps scheduling";
    }

    // Read by RecordingPlayer through its reference, so the fake player's timing moves whenever a
    // step runs.
    int nowMs = 0;
    std::vector<int> delays;

private:
    struct Step {
        int due;
        std::function<void()> run;
    };
    std::deque<Step> m_steps;
};

// A playlist player that keeps its state and writes down every call made to
// it. Its running, and how long it takes in a file, follow the queue's clock.
class RecordingPlayer final : public MusicPlayer {
public:
    // Holds only a reference to the queue's clock; the queue must outlive the player.
    explicit RecordingPlayer(const StepQueue& clock) : m_clock(clock) {}

    // Answers from Running(), so whether the player exists depends on the queue's clock, on Launch
    // and on Close.
    bool Exists() override {
        calls.push_back("Exists");
        return Running();
    }
    bool Launch(const std::string& program) override {
        calls.push_back("Launch " + program);
        if (!canLaunch) {
            return false;
        }
        launched = true;
        closed = false;
        // Example: with appearsAfterMs 1200 and a launch at 0, Exists stays false until the clock
        // reaches 1200.
        appearsAtMs = m_clock.nowMs + appearsAfterMs;
        return true;
    }
    bool Settling() override {
        calls.push_back("Settling");
        // True until settledAtMs. AddFile and Play each push that moment settleMs past the current
        // clock. Example: settleMs 70 and AddFile at 0 give true at 0, 20, 40 and 60, and false at
        // 80.
        return m_clock.nowMs < settledAtMs;
    }
    int GetPlayState() override {
        calls.push_back("GetPlayState");
        return state;
    }
    int GetPositionMs() override {
        calls.push_back("GetPositionMs");
        return posMs;
    }
    int GetTrackLengthSeconds() override {
        calls.push_back("GetTrackLengthSeconds");
        return lengthSeconds;
    }
    std::string GetTitle() override {
        calls.push_back("GetTitle");
        return title;
    }
    void JumpToMs(int ms) override {
        calls.push_back("JumpToMs " + std::to_string(ms));
        // Like most players: a jump while stopped is lost.
        if (state != Stopped) {
            posMs = ms;
        }
    }
    int GetListLength() override {
        calls.push_back("GetListLength");
        return static_cast<int>(list.size());
    }
    int GetListPos() override {
        calls.push_back("GetListPos");
        return listPos;
    }
    void SetListPos(int index) override {
        calls.push_back("SetListPos " + std::to_string(index));
        // Out-of-range indexes are ignored. A valid one also resets the position to 0, so a
        // position must be set by a later JumpToMs.
        if (index >= 0 && index < static_cast<int>(list.size())) {
            listPos = index;
            posMs = 0;
        }
    }
    void AddFile(const std::string& path) override {
        calls.push_back("AddFile " + path);
        list.push_back(path);
        settledAtMs = m_clock.nowMs + settleMs;
    }
    void RemoveEntry(int index) override {
        calls.push_back("RemoveEntry " + std::to_string(index));
        if (index >= 0 && index < static_cast<int>(list.size())) {
            // listPos is not adjusted here, so removing an entry before the current one shifts
            // which track Current() names.
            list.erase(list.begin() + index);
        }
    }
    void Stop() override {
        calls.push_back("Stop");
        // Resetting the position means a JumpToMs that comes before the next Play is lost, which
        // is why restoring a paused or stopped player ends at position 0.
        state = Stopped;
        posMs = 0;
    }
    void Play() override {
        calls.push_back("Play");
        state = Playing;
        // Each Play starts a new settle period, which the control must wait out before its jump
        // can land.
        settledAtMs = m_clock.nowMs + settleMs;
    }
    void Close() override {
        calls.push_back("Close");
        // Only flags the player; from now on Running() and Exists are false, even for a player
        // that was running from the start.
        closed = true;
    }

    bool Running() const {
        if (closed) {
            return false;
        }
        // Running means not closed, and either present from the start or launched and past its
        // appearance time, and still before vanishesAtMs, whose default of 1 << 30 ms is never
        // reached in these tests.
        return (runningFromStart || (launched && m_clock.nowMs >= appearsAtMs)) &&
               m_clock.nowMs < vanishesAtMs;
    }
    // at() throws when listPos lies outside the list, which turns a bad restore into a test error.
    std::string Current() const { return list.at(listPos); }

    // Eight tracks, the seventh playing at 1:23.
    void PlayTrack7At123() {
        // The player counts as running without any Launch, so the control takes the path for an
        // already running player.
        runningFromStart = true;
        list = {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"};
        listPos = 6;
        posMs = 83000;
        state = Playing;
    }

    Calls calls;
    std::vector<std::string> list;
    int listPos = 0;
    int state = Stopped;
    int posMs = 0;
    int lengthSeconds = 0;
    std::string title;
    bool runningFromStart = false;
    bool canLaunch = true;
    bool launched = false;
    bool closed = false;
    int appearsAfterMs = 0;
    int appearsAtMs = 0;
    int vanishesAtMs = 1 << 30;
    int settleMs = 0;  // how long the player takes to take in a file or a track
    int settledAtMs = 0;

private:
    const StepQueue& m_clock;
};

// The program's own sound, answering as told.
class FakeSound final : public AlarmSound {
public:
    void Play(const std::string& file) override {
        played.push_back(file);
        // With failAtOnce the failure is reported from inside Play itself, before Play returns to
        // the control.
        playing = !failAtOnce;
        if (failAtOnce) {
            ReportFailure(file, Failure::NoOutput);
        }
    }
    void Stop() override {
        ++stops;
        playing = false;
    }
    bool IsPlaying() const override { return playing; }

    // The sound system refuses the file later, from the event loop.
    void FailLater() {
        // Needs an earlier Play, since played.back() is undefined on an empty vector.
        playing = false;
        ReportFailure(played.back(), Failure::Playback);
    }

    std::vector<std::string> played;
    bool playing = false;
    bool failAtOnce = false;
    int stops = 0;
};

class MusicControlTest : public ::testing::Test {
protected:
    // Gives the launch a program path, which shows up in the recorded call "Launch <path>".
    MusicControlTest() { settings.PlayerProgram = "/usr/bin/audacious"; }

    std::unique_ptr<MusicControl> Make(RecordingPlayer& p, AlarmSound* own = nullptr) {
        auto control = std::make_unique<MusicControl>(p, settings, own, steps.Scheduler());
        // Captures the fixture, which outlives every control made here.
        control->SetFailureSink([this](const std::string& file) { failures.push_back(file); });
        return control;
    }

    // A second control would keep its own saved state; the tests use one.
    MusicControl& Control() {
        // Made lazily, so a test can set up the player and settings before the control first reads
        // them.
        if (!control) {
            control = Make(player, &sound);
        }
        return *control;
    }

    // Files of alarms: they exist, so the control asks the player.
    const std::string kAlarm = ZRV_TEST_DATA "/sound/alarm.wav";
    const std::string kChime = ZRV_TEST_DATA "/sound/chime.wav";

    // Order matters: the player refers to steps and is declared after it. control is declared
    // last, so it is destroyed first, before the player, sound and queue it uses.
    StepQueue steps;
    RecordingPlayer player{steps};
    FakeSound sound;
    AppSettings settings;
    std::vector<std::string> failures;
    std::unique_ptr<MusicControl> control;
};

TEST_F(MusicControlTest, TheAlarmReturnsAtOnceAndTheRunningPlayerPlaysTheAppendedFileAfter) {
    player.PlayTrack7At123();
    // Returns at once; all player calls happen in scheduled steps.
    Control().PlayAlarmMusic(kAlarm);
    // Nothing inside the tick: the alarm's text goes up first.
    EXPECT_TRUE(player.calls.empty());
    EXPECT_TRUE(Control().IsBusy());
    EXPECT_FALSE(Control().MusicStarted());

    steps.RunAll();
    EXPECT_EQ(player.calls,
              (Calls{"Exists", "GetListPos", "GetPlayState", "GetPositionMs", "AddFile " + kAlarm,
                     "Settling", "GetListLength", "SetListPos 8", "Stop", "Play"}));
    // One step at 0 ms: the player runs and settles at once, so nothing needs a later look.
    EXPECT_EQ(steps.delays, std::vector<int>{0});
    EXPECT_FALSE(Control().IsBusy());
    EXPECT_TRUE(Control().MusicStarted());
    EXPECT_TRUE(Control().PlayerWasRunning());
    EXPECT_EQ(Control().SavedListPos(), 6);
    EXPECT_EQ(Control().SavedPlayState(), MusicPlayer::Playing);
    EXPECT_EQ(Control().SavedPosMs(), 83000);
    EXPECT_EQ(player.Current(), kAlarm);
    EXPECT_EQ(player.state, MusicPlayer::Playing);
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(MusicControlTest, APlayerTakingTimeOverTheFileIsWaitedForFromTheLoop) {
    player.PlayTrack7At123();
    player.settleMs = 70;
    Control().PlayAlarmMusic(kAlarm);
    steps.RunOne();
    // Given the file; its place is chosen only once the player has it.
    EXPECT_EQ(player.calls.back(), "Settling");
    EXPECT_TRUE(Control().IsBusy());
    steps.RunAll();
    // Settling stays true at 0, 20, 40 and 60 because AddFile at 0 with settleMs 70 settles at 70;
    // at 80 it is false.
    EXPECT_EQ(steps.nowMs, 80);  // four looks 20 ms apart
    EXPECT_EQ(player.calls.back(), "Play");
    EXPECT_EQ(player.Current(), kAlarm);

    // Putting it back: the jump waits until the player plays the old track.
    player.posMs = 4000;
    player.calls.clear();
    Control().StopAlarmMusic();
    // The first JumpToMs comes while the player is stopped after Stop, so it is lost. The control
    // plays, sees Settling, and stays busy until it can jump again.
    EXPECT_EQ(player.calls, (Calls{"Exists", "Stop", "RemoveEntry 8", "SetListPos 6",
                                   "JumpToMs 83000", "Play", "Settling"}));
    EXPECT_TRUE(Control().IsBusy());
    steps.RunAll();
    // This repeated jump lands once the player has settled into track seven, giving back 83000.
    EXPECT_EQ(player.calls.back(), "JumpToMs 83000");
    EXPECT_EQ(player.posMs, 83000);
    EXPECT_FALSE(Control().IsBusy());
}

TEST_F(MusicControlTest, DismissalPutsARunningPlayerBackByItsEarlierState) {
    struct Case {
        int stateBefore;
        Calls stopCalls;
        int stateAfter;
        int posAfter;
    } cases[] = {
        {MusicPlayer::Playing,
         {"Exists", "Stop", "RemoveEntry 8", "SetListPos 6", "JumpToMs 83000", "Play", "Settling",
          "JumpToMs 83000"},
         MusicPlayer::Playing,
         83000},
        // Paused or stopped before: left stopped on the same track.
        {MusicPlayer::Paused,
         {"Exists", "Stop", "RemoveEntry 8", "SetListPos 6", "JumpToMs 83000"},
         MusicPlayer::Stopped,
         0},
        {MusicPlayer::Stopped,
         {"Exists", "Stop", "RemoveEntry 8", "SetListPos 6", "JumpToMs 83000"},
         MusicPlayer::Stopped,
         0},
    };
    for (const auto& c : cases) {
        RecordingPlayer p(steps);
        p.PlayTrack7At123();
        p.state = c.stateBefore;
        auto mc = Make(p);
        mc->PlayAlarmMusic(kAlarm);
        steps.RunAll();
        // Moving the position shows that the restore sets 83000 from the saved state rather than
        // keeping the alarm's position.
        p.posMs = 4000;  // the alarm has played a while
        p.calls.clear();

        mc->StopAlarmMusic();
        steps.RunAll();
        EXPECT_EQ(p.calls, c.stopCalls) << c.stateBefore;
        // The user's playlist as it was before the alarm.
        EXPECT_EQ(p.list.size(), 8u) << c.stateBefore;
        EXPECT_FALSE(mc->MusicStarted());
        EXPECT_EQ(p.listPos, 6) << c.stateBefore;
        EXPECT_EQ(p.state, c.stateAfter) << c.stateBefore;
        EXPECT_EQ(p.posMs, c.posAfter) << c.stateBefore;
        EXPECT_FALSE(p.closed);

        // A second dismissal has nothing left to undo.
        p.calls.clear();
        // With no alarm music started, a dismissal asks the player nothing and schedules nothing.
        mc->StopAlarmMusic();
        EXPECT_TRUE(p.calls.empty());
        EXPECT_FALSE(steps.Pending());
    }
}

TEST_F(MusicControlTest, APlayerTheAlarmStartedIsLookedForFromTheLoopAndClosedAfterwards) {
    // Started players may resume their own playback; it is closed all the same.
    for (int stateOnStart : {MusicPlayer::Stopped, MusicPlayer::Playing}) {
        // A queue per round keeps each round's clock and delays starting from zero.
        StepQueue queue;
        RecordingPlayer p(queue);
        p.appearsAfterMs = 1200;
        p.state = stateOnStart;
        // No sound of its own, so nothing can take over while the launched player is awaited.
        MusicControl mc(p, settings, nullptr, queue.Scheduler());
        mc.PlayAlarmMusic(kAlarm);
        EXPECT_TRUE(p.calls.empty());
        queue.RunAll();

        // One look every 100 ms until it is there: 1.2 s, not the whole 5.
        std::vector<int> expectedDelays{0};
        // Twelve looks at 100 ms each reach 1200 ms, when the player appears; the 5 s wait is not
        // used up.
        expectedDelays.insert(expectedDelays.end(), 12, 100);
        EXPECT_EQ(queue.delays, expectedDelays);
        Calls expected{"Exists", "Launch /usr/bin/audacious"};
        expected.insert(expected.end(), 12, "Exists");
        expected.insert(expected.end(),
                        {"GetListPos", "GetPlayState", "GetPositionMs", "AddFile " + kAlarm,
                         "Settling", "GetListLength", "SetListPos 0", "Stop", "Play"});
        EXPECT_EQ(p.calls, expected);
        EXPECT_FALSE(mc.PlayerWasRunning());
        EXPECT_TRUE(mc.MusicStarted());
        EXPECT_EQ(mc.SavedPlayState(), stateOnStart);

        p.calls.clear();
        mc.StopAlarmMusic();
        // On the emptied list SetListPos 0 is ignored and JumpToMs 0 meets a stopped player. Close
        // follows because the control launched this player.
        EXPECT_EQ(p.calls, (Calls{"Exists", "Stop", "RemoveEntry 0", "SetListPos 0", "JumpToMs 0",
                                  "Close"}));
        EXPECT_TRUE(p.closed);
    }
}

TEST_F(MusicControlTest, WithoutAPlayerTheProgramPlaysTheFileItselfAndStopsItWithTheAlarm) {
    struct Case {
        const char* what;
        bool canLaunch;
        int appearsAfterMs;
        int waitedMs;  // until the own sound started
    } cases[] = {
        {"the player cannot be started", false, 0, 0},
        {"the started player never appears", true, 1 << 30, 5000},
    };
    for (const auto& c : cases) {
        StepQueue queue;
        RecordingPlayer p(queue);
        p.canLaunch = c.canLaunch;
        p.appearsAfterMs = c.appearsAfterMs;
        FakeSound own;
        MusicControl mc(p, settings, &own, queue.Scheduler());
        std::vector<std::string> failed;
        mc.SetFailureSink([&](const std::string& file) { failed.push_back(file); });

        mc.PlayAlarmMusic(kAlarm);
        queue.RunAll();
        EXPECT_EQ(queue.nowMs, c.waitedMs) << c.what;
        EXPECT_EQ(own.played, std::vector<std::string>{kAlarm}) << c.what;
        EXPECT_TRUE(mc.PlayingOwnSound()) << c.what;
        EXPECT_FALSE(mc.MusicStarted()) << c.what;
        // The player's list is never touched when the program plays the file itself.
        EXPECT_TRUE(p.list.empty()) << c.what;
        EXPECT_TRUE(failed.empty()) << c.what;

        p.calls.clear();
        mc.StopAlarmMusic();
        EXPECT_EQ(own.stops, 1) << c.what;
        EXPECT_FALSE(own.playing) << c.what;
        EXPECT_FALSE(mc.PlayingOwnSound()) << c.what;
        // Dismissal stops only the own sound; the player is asked nothing.
        EXPECT_TRUE(p.calls.empty()) << c.what;
    }
}

TEST_F(MusicControlTest, MusicNobodyCanPlayIsReportedOnce) {
    struct Case {
        const char* what;
        std::string file;
        bool ownSound;
        bool ownSoundFailsAtOnce;
        bool ownSoundFailsLater;
        bool playerAsked;
    } cases[] = {
        {"no such file", ZRV_TEST_DATA "/sound/missing.wav", true, false, false, false},
        {"a folder", ZRV_TEST_DATA "/sound", true, false, false, false},
        {"no sound of our own", kAlarm, false, false, false, true},
        {"the own sound refuses at once", kAlarm, true, true, false, true},
        {"the own sound refuses later", kAlarm, true, false, true, true},
    };
    for (const auto& c : cases) {
        StepQueue queue;
        RecordingPlayer p(queue);
        // No player can start, so every case with a real file falls through to the own sound or to
        // failure.
        p.canLaunch = false;
        FakeSound own;
        own.failAtOnce = c.ownSoundFailsAtOnce;
        MusicControl mc(p, settings, c.ownSound ? &own : nullptr, queue.Scheduler());
        std::vector<std::string> failed;
        mc.SetFailureSink([&](const std::string& file) { failed.push_back(file); });

        mc.PlayAlarmMusic(c.file);
        queue.RunAll();
        if (c.ownSoundFailsLater) {
            // A failure reported later, from the sound system, must reach the sink only once it
            // happens, not as soon as the play begins.
            EXPECT_TRUE(failed.empty()) << c.what;
            own.FailLater();
        }
        EXPECT_EQ(failed, std::vector<std::string>{c.file}) << c.what;
        EXPECT_EQ(!p.calls.empty(), c.playerAsked) << c.what;
        EXPECT_FALSE(mc.PlayingOwnSound()) << c.what;
        mc.StopAlarmMusic();
        // The dismissal must not report the same file a second time.
        EXPECT_EQ(failed.size(), 1u) << c.what;
    }
}

TEST_F(MusicControlTest, AnAddressIsLeftToThePlayer) {
    player.PlayTrack7At123();
    // A string that is no local file is not checked against the file system; the player is given
    // it as is.
    Control().PlayAlarmMusic("https://radio.example/stream.mp3");
    steps.RunAll();
    EXPECT_EQ(player.Current(), "https://radio.example/stream.mp3");
    EXPECT_TRUE(failures.empty());
}

TEST_F(MusicControlTest, AStopWhileThePlayerIsStartingGivesTheStartUp) {
    struct Case {
        bool restore;
        bool closed;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        // With restoring on, a player launched only for the alarm is closed; with it off, the
        // player is left open.
        settings.StopMusicOnCancelAlarm = c.restore;
        StepQueue queue;
        RecordingPlayer p(queue);
        p.appearsAfterMs = 2000;
        FakeSound own;
        MusicControl mc(p, settings, &own, queue.Scheduler());
        mc.PlayAlarmMusic(kAlarm);
        for (int i = 0; i < 6; ++i) {
            queue.RunOne();  // the start and five looks
        }
        // At 500 ms the player is still 1500 ms from appearing, so the control is still looking
        // for it.
        ASSERT_TRUE(mc.IsBusy());
        mc.StopAlarmMusic();
        queue.RunAll();

        // It is looked for to the end, closed when it came for nothing, and
        // given no file; nothing of our own plays either.
        EXPECT_EQ(p.closed, c.closed) << c.restore;
        EXPECT_TRUE(p.list.empty()) << c.restore;
        EXPECT_FALSE(mc.MusicStarted()) << c.restore;
        EXPECT_TRUE(own.played.empty()) << c.restore;
        EXPECT_FALSE(mc.IsBusy()) << c.restore;
    }
}

TEST_F(MusicControlTest, AStopBeforeTheStartTouchesNoPlayer) {
    player.PlayTrack7At123();
    Control().PlayAlarmMusic(kAlarm);
    // The stop comes before the first step has run, so that step must find nothing left to do.
    Control().StopAlarmMusic();
    steps.RunAll();
    EXPECT_TRUE(player.calls.empty());
    EXPECT_FALSE(Control().IsBusy());
}

TEST_F(MusicControlTest, AStopWhileThePlayerTakesTheFileFollowsTheStart) {
    player.PlayTrack7At123();
    // With settleMs 50, the first step ends waiting on Settling, so the stop arrives while the
    // control is busy.
    player.settleMs = 50;
    Control().PlayAlarmMusic(kAlarm);
    steps.RunOne();
    ASSERT_TRUE(Control().IsBusy());
    Control().StopAlarmMusic();
    steps.RunAll();
    // Started, then put back, in that order.
    EXPECT_EQ(player.Current(), "t7");
    EXPECT_EQ(player.posMs, 83000);
    EXPECT_EQ(player.state, MusicPlayer::Playing);
    EXPECT_FALSE(Control().MusicStarted());
}

TEST_F(MusicControlTest, AFailedStartKeepsTheMusicOfAnEarlierAlarmStarted) {
    player.PlayTrack7At123();
    Control().PlayAlarmMusic(kAlarm);
    steps.RunAll();
    // Closing the player and forbidding a launch makes the second alarm fail to reach any player.
    player.closed = true;  // the user quit the player meanwhile
    player.canLaunch = false;
    Control().PlayAlarmMusic(kChime);
    steps.RunAll();
    EXPECT_TRUE(Control().MusicStarted());
    // The state saved by the first alarm is kept, so a later dismissal still restores track seven
    // at 83000.
    EXPECT_EQ(Control().SavedListPos(), 6);
    EXPECT_EQ(Control().SavedPosMs(), 83000);
}

TEST_F(MusicControlTest, ASecondAlarmsSaveWins) {
    player.PlayTrack7At123();
    Control().PlayAlarmMusic(kAlarm);
    steps.RunAll();
    player.posMs = 5000;
    Control().PlayAlarmMusic(kChime);
    steps.RunAll();

    // The second save sees the first alarm file at index 8 at 5000 ms, so dismissal returns there
    // and not to track seven.
    EXPECT_EQ(Control().SavedListPos(), 8);
    EXPECT_EQ(Control().SavedPlayState(), MusicPlayer::Playing);
    EXPECT_EQ(Control().SavedPosMs(), 5000);
    EXPECT_EQ(player.Current(), kChime);

    Control().StopAlarmMusic();
    steps.RunAll();
    EXPECT_EQ(player.Current(), kAlarm);
    EXPECT_EQ(player.posMs, 5000);
    EXPECT_EQ(player.state, MusicPlayer::Playing);
}

TEST_F(MusicControlTest, WithoutRestoringTheAlarmMusicPlaysOn) {
    // With restoring off, dismissal clears the started flag and asks the player nothing.
    settings.StopMusicOnCancelAlarm = false;
    player.PlayTrack7At123();
    Control().PlayAlarmMusic(kAlarm);
    steps.RunAll();
    player.calls.clear();

    Control().StopAlarmMusic();
    EXPECT_TRUE(player.calls.empty());
    EXPECT_FALSE(Control().MusicStarted());
    EXPECT_EQ(player.Current(), kAlarm);
    EXPECT_EQ(player.state, MusicPlayer::Playing);
}

TEST_F(MusicControlTest, APlayerGoneAtDismissalOnlyClearsTheFlag) {
    player.PlayTrack7At123();
    Control().PlayAlarmMusic(kAlarm);
    steps.RunAll();
    player.closed = true;
    player.calls.clear();

    Control().StopAlarmMusic();
    // Only the existence check is made; a vanished player gets no restore calls.
    EXPECT_EQ(player.calls, (Calls{"Exists"}));
    EXPECT_FALSE(Control().MusicStarted());
}

TEST_F(MusicControlTest, MusicOffOrNoFileTouchesNoPlayer) {
    player.PlayTrack7At123();
    // Music off, then an empty file name: neither reaches the player nor the own sound.
    settings.IsMusic = false;
    Control().PlayAlarmMusic(kAlarm);
    settings.IsMusic = true;
    Control().PlayAlarmMusic("");
    steps.RunAll();
    EXPECT_TRUE(player.calls.empty());
    EXPECT_FALSE(Control().MusicStarted());
    EXPECT_FALSE(player.launched);
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(failures.empty());

    // Music switched off while an alarm plays: the player is left alone.
    Control().PlayAlarmMusic(kAlarm);
    steps.RunAll();
    player.calls.clear();
    // Turning music off after the start means dismissal leaves the player alone.
    settings.IsMusic = false;
    Control().StopAlarmMusic();
    EXPECT_TRUE(player.calls.empty());
}

TEST_F(MusicControlTest, StepsLeftWhenTheControlIsGoneDoNothing) {
    player.PlayTrack7At123();
    Control().PlayAlarmMusic(kAlarm);
    // Steps already queued outlive the control, and running them must not touch the player.
    control.reset();
    steps.RunAll();
    EXPECT_TRUE(player.calls.empty());
}

TEST_F(MusicControlTest, NowPlayingTextsWhilePlayingOrPaused) {
    struct Case {
        bool running;
        int state;
        bool shown;
    } cases[] = {
        {true, MusicPlayer::Playing, true},   {true, MusicPlayer::Paused, true},
        {true, MusicPlayer::Stopped, false},  {true, 2, false},
        {false, MusicPlayer::Playing, false},
    };
    for (const auto& c : cases) {
        RecordingPlayer p(steps);
        p.runningFromStart = c.running;
        p.state = c.state;
        // 245 s gives 04:05; 61500 ms gives 61 s, 01:01; the 184 s left give 03:04.
        p.lengthSeconds = 245;
        p.posMs = 61500;
        p.title = "12. Artist - Title";
        auto mc = Make(p);
        const NowPlaying now = mc->QueryNowPlaying();
        if (c.shown) {
            EXPECT_EQ(now.title, "Artist - Title");
            EXPECT_EQ(now.length, "04:05");
            EXPECT_EQ(now.elapsed, "01:01");
            EXPECT_EQ(now.remaining, "03:04");
        } else {
            EXPECT_EQ(now.title + now.length + now.elapsed + now.remaining, "")
                << c.running << " " << c.state;
        }
    }
}

TEST(MusicControlText, MinutesAndSeconds) {
    EXPECT_EQ(MusicControl::FormatMinutesSeconds(0), "00:00");
    EXPECT_EQ(MusicControl::FormatMinutesSeconds(59), "00:59");
    // Minutes are not carried into hours: 3600 s gives 60:00, and 6000 s gives three minute
    // digits.
    EXPECT_EQ(MusicControl::FormatMinutesSeconds(3600), "60:00");
    EXPECT_EQ(MusicControl::FormatMinutesSeconds(6000), "100:00");
}

TEST(MusicControlText, OnlyALeadingListNumberIsDropped) {
    struct Case {
        const char* title;
        const char* shown;
    } cases[] = {
        {"12. Artist - Title", "Artist - Title"},
        {"1. 2. Title", "2. Title"},
        {"1234. Artist - Title", "Artist - Title"},
        {"12345. Artist - Title", "12345. Artist - Title"},  // too far in
        {"Artist - Title", "Artist - Title"},
        {"Dr. Dre - Still", "Dr. Dre - Still"},
        {"St. Vincent - Los Ageless", "St. Vincent - Los Ageless"},
        {". Title", ". Title"},
        {"7.Title", "7.Title"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MusicControl::StripListNumber(c.title), c.shown) << c.title;
    }
}

}  // namespace
