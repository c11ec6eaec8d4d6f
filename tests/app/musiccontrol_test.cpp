#include "app/musiccontrol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/appsettings.h"
#include "platform/musicplayer.h"

namespace {

using Calls = std::vector<std::string>;

// A playlist player that keeps its state and writes down every call made to
// it. It can be made to run only from a given number of waits on.
class RecordingPlayer final : public MusicPlayer {
public:
    bool Exists() override {
        calls.push_back("Exists");
        return Running();
    }
    void Launch(const std::string& program) override {
        calls.push_back("Launch " + program);
        launched = true;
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
        if (index >= 0 && index < static_cast<int>(list.size())) {
            listPos = index;
            posMs = 0;
        }
    }
    void AddFile(const std::string& path) override {
        calls.push_back("AddFile " + path);
        list.push_back(path);
    }
    void Stop() override {
        calls.push_back("Stop");
        state = Stopped;
        posMs = 0;
    }
    void Play() override {
        calls.push_back("Play");
        state = Playing;
    }
    void Close() override {
        calls.push_back("Close");
        closed = true;
    }

    bool Running() const {
        return !closed && waits >= appearsAfterWaits && waits < vanishesAfterWaits;
    }
    std::string Current() const { return list.at(listPos); }

    // Eight tracks, the seventh playing at 1:23.
    void PlayTrack7At123() {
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
    bool launched = false;
    bool closed = false;

    int waits = 0;
    int appearsAfterWaits = 0;
    int vanishesAfterWaits = 1 << 30;
};

class MusicControlTest : public ::testing::Test {
protected:
    MusicControlTest() { settings.WinampPath = "/usr/bin/audacious"; }

    MusicControl::WaitFunction CountingWait() {
        return [this](int ms) {
            waitedMs.push_back(ms);
            ++player.waits;
        };
    }

    // A second control would keep its own saved state; the tests use one.
    MusicControl& Control() {
        if (!control) {
            control = std::make_unique<MusicControl>(player, settings, CountingWait());
        }
        return *control;
    }

    RecordingPlayer player;
    AppSettings settings;
    std::vector<int> waitedMs;
    std::unique_ptr<MusicControl> control;
};

TEST_F(MusicControlTest, AlarmOnARunningPlayerSavesItsPlaceThenPlaysTheAppendedFile) {
    player.PlayTrack7At123();
    Control().PlayAlarmMusic("/music/alarm.mp3");

    EXPECT_EQ(player.calls,
              (Calls{"Exists", "GetListPos", "GetPlayState", "GetPositionMs",
                     "AddFile /music/alarm.mp3", "GetListLength", "SetListPos 8", "Stop", "Play"}));
    EXPECT_TRUE(waitedMs.empty());
    EXPECT_TRUE(Control().MusicStarted());
    EXPECT_TRUE(Control().PlayerWasRunning());
    EXPECT_EQ(Control().SavedListPos(), 6);
    EXPECT_EQ(Control().SavedPlayState(), MusicPlayer::Playing);
    EXPECT_EQ(Control().SavedPosMs(), 83000);
    EXPECT_EQ(player.Current(), "/music/alarm.mp3");
    EXPECT_EQ(player.state, MusicPlayer::Playing);
}

TEST_F(MusicControlTest, DismissalPutsARunningPlayerBackByItsEarlierState) {
    struct Case {
        int stateBefore;
        Calls stopCalls;
        int stateAfter;
        int posAfter;
    } cases[] = {
        {MusicPlayer::Playing,
         {"Exists", "Stop", "SetListPos 6", "JumpToMs 83000", "Play", "JumpToMs 83000"},
         MusicPlayer::Playing,
         83000},
        // Paused or stopped before: left stopped on the same track.
        {MusicPlayer::Paused,
         {"Exists", "Stop", "SetListPos 6", "JumpToMs 83000"},
         MusicPlayer::Stopped,
         0},
        {MusicPlayer::Stopped,
         {"Exists", "Stop", "SetListPos 6", "JumpToMs 83000"},
         MusicPlayer::Stopped,
         0},
    };
    for (const auto& c : cases) {
        RecordingPlayer p;
        p.PlayTrack7At123();
        p.state = c.stateBefore;
        MusicControl mc(p, settings, CountingWait());
        mc.PlayAlarmMusic("alarm.wav");
        p.posMs = 4000;  // the alarm has played a while
        p.calls.clear();

        mc.StopAlarmMusic();
        EXPECT_EQ(p.calls, c.stopCalls) << c.stateBefore;
        EXPECT_FALSE(mc.MusicStarted());
        EXPECT_EQ(p.listPos, 6) << c.stateBefore;
        EXPECT_EQ(p.state, c.stateAfter) << c.stateBefore;
        EXPECT_EQ(p.posMs, c.posAfter) << c.stateBefore;
        EXPECT_FALSE(p.closed);

        // A second dismissal has nothing left to undo.
        p.calls.clear();
        mc.StopAlarmMusic();
        EXPECT_TRUE(p.calls.empty());
    }
}

TEST_F(MusicControlTest, APlayerTheAlarmStartedIsWaitedForAndClosedAfterwards) {
    // Started players may resume their own playback; it is closed all the same.
    for (int stateOnStart : {MusicPlayer::Stopped, MusicPlayer::Playing}) {
        RecordingPlayer p;
        p.appearsAfterWaits = 12;
        p.state = stateOnStart;
        std::vector<int> waits;
        MusicControl mc(p, settings, [&](int ms) {
            waits.push_back(ms);
            ++p.waits;
        });
        mc.PlayAlarmMusic("alarm.wav");

        // The full 5 seconds are waited even though it came after 1.2.
        EXPECT_EQ(waits, std::vector<int>(50, 100));
        Calls expected{"Exists", "Launch /usr/bin/audacious"};
        expected.insert(expected.end(), 50, "Exists");
        expected.insert(expected.end(),
                        {"GetListPos", "GetPlayState", "GetPositionMs", "AddFile alarm.wav",
                         "GetListLength", "SetListPos 0", "Stop", "Play"});
        EXPECT_EQ(p.calls, expected);
        EXPECT_FALSE(mc.PlayerWasRunning());
        EXPECT_TRUE(mc.MusicStarted());
        EXPECT_EQ(mc.SavedPlayState(), stateOnStart);

        p.calls.clear();
        mc.StopAlarmMusic();
        EXPECT_EQ(p.calls, (Calls{"Exists", "Stop", "SetListPos 0", "JumpToMs 0", "Close"}));
        EXPECT_TRUE(p.closed);
    }
}

TEST_F(MusicControlTest, APlayerMissingAtTheLastLookStartsNothing) {
    struct Case {
        const char* what;
        int appears;
        int vanishes;
    } cases[] = {
        {"never appears", 1 << 30, 1 << 30},
        {"gone again before the last look", 10, 50},
    };
    for (const auto& c : cases) {
        RecordingPlayer p;
        p.appearsAfterWaits = c.appears;
        p.vanishesAfterWaits = c.vanishes;
        MusicControl mc(p, settings, [&](int) { ++p.waits; });
        mc.PlayAlarmMusic("alarm.wav");

        EXPECT_EQ(p.waits, 50) << c.what;
        EXPECT_EQ(p.calls.size(), 52u) << c.what;  // one look, the start, 50 looks
        EXPECT_EQ(p.calls[1], "Launch /usr/bin/audacious") << c.what;
        EXPECT_TRUE(p.list.empty()) << c.what;
        EXPECT_FALSE(mc.MusicStarted()) << c.what;

        p.calls.clear();
        mc.StopAlarmMusic();
        EXPECT_TRUE(p.calls.empty()) << c.what;
    }
}

TEST_F(MusicControlTest, AFailedStartKeepsTheMusicOfAnEarlierAlarmStarted) {
    player.PlayTrack7At123();
    Control().PlayAlarmMusic("first.wav");
    player.closed = true;  // the user quit the player meanwhile
    Control().PlayAlarmMusic("second.wav");
    EXPECT_TRUE(Control().MusicStarted());
    EXPECT_EQ(Control().SavedListPos(), 6);
    EXPECT_EQ(Control().SavedPosMs(), 83000);
}

TEST_F(MusicControlTest, ASecondAlarmsSaveWins) {
    player.PlayTrack7At123();
    Control().PlayAlarmMusic("first.wav");
    player.posMs = 5000;
    Control().PlayAlarmMusic("second.wav");

    EXPECT_EQ(Control().SavedListPos(), 8);
    EXPECT_EQ(Control().SavedPlayState(), MusicPlayer::Playing);
    EXPECT_EQ(Control().SavedPosMs(), 5000);
    EXPECT_EQ(player.Current(), "second.wav");

    Control().StopAlarmMusic();
    EXPECT_EQ(player.Current(), "first.wav");
    EXPECT_EQ(player.posMs, 5000);
    EXPECT_EQ(player.state, MusicPlayer::Playing);
}

TEST_F(MusicControlTest, WithoutRestoringTheAlarmMusicPlaysOn) {
    settings.StopMusicOnCancelAlarm = false;
    player.PlayTrack7At123();
    Control().PlayAlarmMusic("alarm.wav");
    player.calls.clear();

    Control().StopAlarmMusic();
    EXPECT_TRUE(player.calls.empty());
    EXPECT_FALSE(Control().MusicStarted());
    EXPECT_EQ(player.Current(), "alarm.wav");
    EXPECT_EQ(player.state, MusicPlayer::Playing);
}

TEST_F(MusicControlTest, APlayerGoneAtDismissalOnlyClearsTheFlag) {
    player.PlayTrack7At123();
    Control().PlayAlarmMusic("alarm.wav");
    player.closed = true;
    player.calls.clear();

    Control().StopAlarmMusic();
    EXPECT_EQ(player.calls, (Calls{"Exists"}));
    EXPECT_FALSE(Control().MusicStarted());
}

TEST_F(MusicControlTest, MusicOffOrNoFileTouchesNoPlayer) {
    player.PlayTrack7At123();
    settings.IsMusic = false;
    Control().PlayAlarmMusic("alarm.wav");
    settings.IsMusic = true;
    Control().PlayAlarmMusic("");
    EXPECT_TRUE(player.calls.empty());
    EXPECT_FALSE(Control().MusicStarted());
    EXPECT_FALSE(player.launched);

    // Music switched off while an alarm plays: the player is left alone.
    Control().PlayAlarmMusic("alarm.wav");
    player.calls.clear();
    settings.IsMusic = false;
    Control().StopAlarmMusic();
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
        RecordingPlayer p;
        p.closed = !c.running;
        p.state = c.state;
        p.lengthSeconds = 245;
        p.posMs = 61500;
        p.title = "12. Artist - Title";
        MusicControl mc(p, settings, CountingWait());
        const NowPlaying now = mc.QueryNowPlaying();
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
