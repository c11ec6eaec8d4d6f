#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/nowplaying.h"

class AlarmSound;
class AppSettings;
class MusicPlayer;
class QObject;

// Starts an alarm's music in the outside player and puts the player back as
// it was when the alarm is over; also reads what the player is playing for
// the now-playing placeholders.
//
// Nothing here blocks the caller while the player starts or takes in the
// file: each wait is a step run later from the event loop, so the tick, the
// alarm's windows and the dialogs go on meanwhile. The player calls keep
// their order. When no player can be found or started, the alarm sound
// plays the file itself; when that cannot play it either (or the file does
// not exist), the failure sink is told, so the alarm can say so.
class MusicControl final : public NowPlayingSource {
public:
    // Runs `step` once, `milliseconds` from now, from the event loop (never
    // from inside the call). Steps still pending when the control is
    // destroyed never run.
    using Scheduler = std::function<void(int milliseconds, std::function<void()> step)>;
    // The alarm's music `file` could not be played at all.
    using FailureSink = std::function<void(const std::string& file)>;

    // The player is given this many looks, one every kLookIntervalMs, to
    // appear after being started.
    static constexpr int kLaunchLooks = 50;
    static constexpr int kLookIntervalMs = 100;
    // How often a player that is taking in a file is looked at again.
    static constexpr int kSettleIntervalMs = 20;

    // settings is read on every call, so changes made while running apply.
    // sound may be null: nothing plays when no player answers. schedule
    // defaults to Qt timers of the calling thread.
    MusicControl(MusicPlayer& player, const AppSettings& settings, AlarmSound* sound = nullptr,
                 Scheduler schedule = {});
    ~MusicControl() override;
    MusicControl(const MusicControl&) = delete;
    MusicControl& operator=(const MusicControl&) = delete;

    void SetFailureSink(FailureSink sink) { m_failed = std::move(sink); }

    // Makes the player play file, saving its playlist place, play state and
    // position first; starts the player when it is not running and looks for
    // it for 5 seconds. Returns at once: the work follows from the event loop.
    void PlayAlarmMusic(const std::string& file);
    // Puts the player back where PlayAlarmMusic found it, unless the settings
    // say the music plays on, and closes the player when the alarm started
    // it; ends the alarm sound. A start still under way is given up (a player
    // it started is closed when it appears).
    void StopAlarmMusic();

    NowPlaying QueryNowPlaying() override;

    // A start or a stop is still waiting for the player.
    bool IsBusy() const { return m_phase != Phase::Idle; }
    bool MusicStarted() const { return m_bMusicStarted; }
    // The alarm sound plays the file because no player could.
    bool PlayingOwnSound() const { return m_ownSound; }
    bool PlayerWasRunning() const { return m_bPlayerWasRunning; }
    int SavedListPos() const { return m_nSavedListPos; }
    int SavedPlayState() const { return m_nSavedPlayState; }
    int SavedPosMs() const { return m_nSavedPosMs; }

    // "%02i:%02i" of seconds / 60 and seconds % 60.
    static std::string FormatMinutesSeconds(int seconds);
    // Drops a leading playlist number ("12. Artist - Title" gives
    // "Artist - Title").
    static std::string StripListNumber(const std::string& title);

private:
    enum class Phase {
        Idle,
        Starting,   // about to look for the player
        Launching,  // the player was started; looking for it
        Adding,     // the file was given; waiting until the player has it
        Resuming,   // put back and playing again; waiting before the jump
    };

    void Schedule(int milliseconds);
    void RunStep();
    void Begin();
    void Look();
    void SaveAndAdd();
    void FinishStart();
    void Restore();
    void FinishRestore();
    // Back to idle, then whatever was asked for meanwhile.
    void Done();
    void PlayOwnSound();
    void StopOwnSound();
    void Report(const std::string& file);

    MusicPlayer& m_player;
    const AppSettings& m_settings;
    AlarmSound* m_sound;
    Scheduler m_schedule;
    FailureSink m_failed;
    std::unique_ptr<QObject> m_timerContext;  // owns the default scheduler's timers
    std::shared_ptr<bool> m_alive;            // pending steps run only while this lives

    Phase m_phase = Phase::Idle;
    int m_lastStep = 0;        // the number of the step scheduled last
    int m_pendingStep = 0;     // the one that may run; 0 when none waits
    std::string m_file;        // the file the start under way plays
    int m_looks = 0;           // looks taken for a started player
    bool m_cancelled = false;  // the start under way is no longer wanted
    bool m_stopAfter = false;  // a stop asked for while a start was finishing
    bool m_playAfter = false;  // a start asked for while busy
    std::string m_nextFile;    // its file
    bool m_ownSound = false;

    bool m_bMusicStarted = false;
    bool m_bPlayerWasRunning = false;
    int m_nSavedListPos = 0;
    // Where the alarm's file went in the player's list; -1 when none did.
    int m_nAddedEntry = -1;
    int m_nSavedPlayState = 0;
    int m_nSavedPosMs = 0;
};
