#include "app/musiccontrol.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "app/appsettings.h"
#include "platform/musicplayer.h"

namespace {
// The player gets this many looks, one after each wait, to appear after
// being started; the last look decides.
constexpr int kLaunchLooks = 50;
constexpr int kLaunchWaitMs = 100;
}  // namespace

MusicControl::MusicControl(MusicPlayer& player, const AppSettings& settings, WaitFunction wait)
    : m_player(player), m_settings(settings), m_wait(std::move(wait)) {
    if (!m_wait) {
        m_wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    }
}

void MusicControl::PlayAlarmMusic(const std::string& file) {
    if (!m_settings.IsMusic || file.empty()) {
        return;
    }

    bool found = m_player.Exists();
    if (found) {
        m_bPlayerWasRunning = true;
    } else {
        m_bPlayerWasRunning = false;
        m_player.Launch(m_settings.WinampPath);
        for (int look = 0; look < kLaunchLooks; ++look) {
            m_wait(kLaunchWaitMs);
            found = m_player.Exists();
        }
    }
    if (!found) {
        return;
    }

    m_nSavedListPos = m_player.GetListPos();
    m_nSavedPlayState = m_player.GetPlayState();
    m_nSavedPosMs = m_player.GetPositionMs();

    m_player.AddFile(file);
    // Positions count from 0, so the file just appended is at length - 1.
    const int length = m_player.GetListLength();
    if (length > 0) {
        m_player.SetListPos(length - 1);
    }
    m_player.Stop();
    m_player.Play();
    m_bMusicStarted = true;
}

void MusicControl::StopAlarmMusic() {
    if (!m_settings.IsMusic || !m_bMusicStarted) {
        return;
    }
    m_bMusicStarted = false;
    if (!m_settings.StopMusicOnCancelAlarm) {
        return;
    }
    if (!m_player.Exists()) {
        return;
    }

    m_player.Stop();
    m_player.SetListPos(m_nSavedListPos);
    m_player.JumpToMs(m_nSavedPosMs);
    if (!m_bPlayerWasRunning) {
        // The alarm started the player; once closed there is nothing left to
        // resume.
        m_player.Close();
        return;
    }
    if (m_nSavedPlayState == MusicPlayer::Playing) {
        // Most players ignore a jump while stopped, so jump again once playing.
        m_player.Play();
        m_player.JumpToMs(m_nSavedPosMs);
    }
}

NowPlaying MusicControl::QueryNowPlaying() {
    NowPlaying now;
    if (!m_player.Exists()) {
        return now;
    }
    const int state = m_player.GetPlayState();
    if (state != MusicPlayer::Playing && state != MusicPlayer::Paused) {
        return now;
    }
    const int length = m_player.GetTrackLengthSeconds();
    const int elapsed = m_player.GetPositionMs() / 1000;
    now.length = FormatMinutesSeconds(length);
    now.elapsed = FormatMinutesSeconds(elapsed);
    now.remaining = FormatMinutesSeconds(length - elapsed);
    now.title = StripListNumber(m_player.GetTitle());
    return now;
}

std::string MusicControl::FormatMinutesSeconds(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02i:%02i", seconds / 60, seconds % 60);
    return text;
}

std::string MusicControl::StripListNumber(const std::string& title) {
    const size_t dot = title.find(". ");
    if (dot == std::string::npos || dot == 0 || dot > 4) {
        return title;
    }
    // Only a number is a playlist number: "Dr. Dre" or "St. Vincent" stay whole.
    for (size_t i = 0; i < dot; ++i) {
        if (title[i] < '0' || title[i] > '9') {
            return title;
        }
    }
    return title.substr(dot + 2);
}
