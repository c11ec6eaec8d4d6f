#pragma once

#include <functional>
#include <string>

#include "app/nowplaying.h"

class AppSettings;
class MusicPlayer;

// Starts an alarm's music in the outside player and puts the player back as
// it was when the alarm is over; also reads what the player is playing for
// the now-playing placeholders.
class MusicControl final : public NowPlayingSource {
public:
    // Blocks the calling thread for the given milliseconds.
    using WaitFunction = std::function<void(int milliseconds)>;

    // settings is read on every call, so changes made while running apply.
    // wait defaults to really sleeping.
    MusicControl(MusicPlayer& player, const AppSettings& settings, WaitFunction wait = {});

    // Makes the player play file, saving its playlist place, play state and
    // position first. Starts the player when it is not running and gives it
    // 5 seconds to appear.
    void PlayAlarmMusic(const std::string& file);
    // Puts the player back where PlayAlarmMusic found it, unless the settings
    // say the music plays on. Closes the player when the alarm started it.
    void StopAlarmMusic();

    NowPlaying QueryNowPlaying() override;

    bool MusicStarted() const { return m_bMusicStarted; }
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
    MusicPlayer& m_player;
    const AppSettings& m_settings;
    WaitFunction m_wait;

    bool m_bMusicStarted = false;
    bool m_bPlayerWasRunning = false;
    int m_nSavedListPos = 0;
    int m_nSavedPlayState = 0;
    int m_nSavedPosMs = 0;
};
