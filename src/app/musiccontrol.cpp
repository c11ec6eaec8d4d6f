#include "app/musiccontrol.h"

#include <QObject>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/appsettings.h"
#include "platform/alarmsound.h"
#include "platform/musicplayer.h"

namespace {

// Whether `file` may be played at all: an address only a player can judge,
// a local file must be there.
bool MayExist(const std::string& file) {
    if (file.find("://") != std::string::npos) {
        return true;
    }
    std::error_code error;
    const std::filesystem::path path(file);
    return std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error);
}

}  // namespace

MusicControl::MusicControl(MusicPlayer& player, const AppSettings& settings, AlarmSound* sound,
                           Scheduler schedule)
    : m_player(player),
      m_settings(settings),
      m_sound(sound),
      m_schedule(std::move(schedule)),
      m_alive(std::make_shared<bool>(true)) {
    if (!m_schedule) {
        m_timerContext = std::make_unique<QObject>();
        QObject* context = m_timerContext.get();
        m_schedule = [context](int ms, std::function<void()> step) {
            QTimer::singleShot(ms, context, std::move(step));
        };
    }
    if (m_sound) {
        m_sound->SetFailureSink([this](const std::string& file, AlarmSound::Failure) {
            // A sound stopped meanwhile has nothing left to report.
            if (m_ownSound) {
                m_ownSound = false;
                Report(file);
            }
        });
    }
}

MusicControl::~MusicControl() {
    if (m_sound) {
        m_sound->SetFailureSink({});
    }
}

void MusicControl::Schedule(int milliseconds) {
    // Only the step scheduled last may run: one left over from a start that
    // was given up must not act on the next one.
    const int step = ++m_lastStep;
    m_pendingStep = step;
    std::weak_ptr<bool> alive = m_alive;
    m_schedule(milliseconds, [this, alive, step] {
        if (alive.lock() && step == m_pendingStep) {
            RunStep();
        }
    });
}

void MusicControl::RunStep() {
    m_pendingStep = 0;
    switch (m_phase) {
        case Phase::Idle:
            break;
        case Phase::Starting:
            Begin();
            break;
        case Phase::Launching:
            Look();
            break;
        case Phase::Adding:
            if (m_player.Settling()) {
                Schedule(kSettleIntervalMs);
            } else {
                FinishStart();
            }
            break;
        case Phase::Resuming:
            if (m_player.Settling()) {
                Schedule(kSettleIntervalMs);
            } else {
                FinishRestore();
            }
            break;
    }
}

void MusicControl::PlayAlarmMusic(const std::string& file) {
    if (!m_settings.IsMusic || file.empty()) {
        return;
    }
    if (!MayExist(file)) {
        // No player can play it; the user's player is left alone.
        Report(file);
        return;
    }
    switch (m_phase) {
        case Phase::Idle:
            m_file = file;
            m_cancelled = false;
            m_phase = Phase::Starting;
            // Not from inside the tick: the alarm's text goes up first.
            Schedule(0);
            break;
        case Phase::Starting:
        case Phase::Launching:
            // The player being looked for plays the later alarm's file.
            m_file = file;
            m_cancelled = false;
            break;
        case Phase::Adding:
        case Phase::Resuming:
            m_playAfter = true;
            m_nextFile = file;
            break;
    }
}

void MusicControl::StopAlarmMusic() {
    StopOwnSound();
    m_playAfter = false;
    switch (m_phase) {
        case Phase::Idle:
            Restore();
            break;
        case Phase::Starting:
            // Nothing was asked of the player for this start yet.
            m_phase = Phase::Idle;
            Restore();
            break;
        case Phase::Launching:
            // The started player may still appear: it is looked for to the
            // end, and closed then.
            m_cancelled = true;
            break;
        case Phase::Adding:
            m_stopAfter = true;
            break;
        case Phase::Resuming:
            break;
    }
}

void MusicControl::Begin() {
    // A later alarm's music replaces what the program played itself.
    StopOwnSound();
    if (m_player.Exists()) {
        m_bPlayerWasRunning = true;
        SaveAndAdd();
        return;
    }
    m_bPlayerWasRunning = false;
    if (!m_player.Launch(m_settings.PlayerProgram)) {
        PlayOwnSound();
        Done();
        return;
    }
    m_looks = 0;
    m_phase = Phase::Launching;
    Schedule(kLookIntervalMs);
}

void MusicControl::Look() {
    ++m_looks;
    if (m_player.Exists()) {
        if (m_cancelled) {
            // Started for an alarm that is over; nobody wants it now.
            if (m_settings.StopMusicOnCancelAlarm) {
                m_player.Close();
            }
            Done();
            return;
        }
        SaveAndAdd();
        return;
    }
    if (m_looks < kLaunchLooks) {
        Schedule(kLookIntervalMs);
        return;
    }
    if (!m_cancelled) {
        PlayOwnSound();
    }
    Done();
}

void MusicControl::SaveAndAdd() {
    m_nSavedListPos = m_player.GetListPos();
    m_nSavedPlayState = m_player.GetPlayState();
    m_nSavedPosMs = m_player.GetPositionMs();
    m_player.AddFile(m_file);
    m_phase = Phase::Adding;
    if (m_player.Settling()) {
        Schedule(kSettleIntervalMs);
    } else {
        FinishStart();
    }
}

void MusicControl::FinishStart() {
    // Positions count from 0, so the file just appended is at length - 1.
    const int length = m_player.GetListLength();
    m_nAddedEntry = length - 1;
    if (length > 0) {
        m_player.SetListPos(length - 1);
    }
    m_player.Stop();
    m_player.Play();
    m_bMusicStarted = true;
    Done();
}

void MusicControl::Restore() {
    // Runs on every idle tick: without started music it costs nothing.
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
    // The user's playlist as it was: the alarm's entry goes again.
    if (m_nAddedEntry >= 0) {
        m_player.RemoveEntry(m_nAddedEntry);
    }
    m_nAddedEntry = -1;
    m_player.SetListPos(m_nSavedListPos);
    m_player.JumpToMs(m_nSavedPosMs);
    if (!m_bPlayerWasRunning) {
        // The alarm started the player; once closed there is nothing left to
        // resume.
        m_player.Close();
        return;
    }
    if (m_nSavedPlayState == MusicPlayer::Playing) {
        // Most players ignore a jump while stopped, so jump again once
        // playing, when the player has the track loaded.
        m_player.Play();
        m_phase = Phase::Resuming;
        if (m_player.Settling()) {
            Schedule(kSettleIntervalMs);
        } else {
            FinishRestore();
        }
    }
}

void MusicControl::FinishRestore() {
    m_player.JumpToMs(m_nSavedPosMs);
    Done();
}

void MusicControl::Done() {
    m_phase = Phase::Idle;
    m_cancelled = false;
    if (m_stopAfter) {
        m_stopAfter = false;
        Restore();
        if (m_phase != Phase::Idle) {
            return;  // resuming; the rest follows when that is done
        }
    }
    if (m_playAfter) {
        m_playAfter = false;
        m_file = m_nextFile;
        m_phase = Phase::Starting;
        Begin();
    }
}

void MusicControl::PlayOwnSound() {
    if (!m_sound) {
        Report(m_file);
        return;
    }
    m_ownSound = true;
    m_sound->Play(m_file);
}

void MusicControl::StopOwnSound() {
    if (m_ownSound) {
        m_ownSound = false;
        m_sound->Stop();
    }
}

void MusicControl::Report(const std::string& file) {
    if (m_failed) {
        m_failed(file);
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
