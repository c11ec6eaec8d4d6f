/*
 * Plays one file at a time through a new QMediaPlayer. Play checks the file, the decoders and the
 * output before creating the player, and the player's signals route errors to Fail. Stop and the
 * destructor hand the player to Release. m_playing is the state they all share, and Fail uses it
 * to report a file only once.
 */
#include "platform/sound/mediaalarmsound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QString>
#include <QUrl>

MediaAlarmSound::MediaAlarmSound(QObject* parent) : QObject(parent) {}

MediaAlarmSound::~MediaAlarmSound() {
    Release();
}

bool MediaAlarmSound::HasDecoders() {
    return !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
}

bool MediaAlarmSound::HasOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

void MediaAlarmSound::Play(const std::string& file) {
    // Stopping first drops any previous player and its connections, so only the new file's signals
    // arrive.
    Stop();
    m_file = file;
    const QFileInfo info(QString::fromStdString(file));
    if (!info.isFile() || !info.isReadable()) {
        ReportFailure(file, Failure::NoFile);
        return;
    }
    if (!HasDecoders()) {
        ReportFailure(file, Failure::NoDecoder);
        return;
    }
    if (!HasOutput()) {
        ReportFailure(file, Failure::NoOutput);
        return;
    }

    // A player of its own for each file: an error still queued for the last
    // one cannot be taken for this one's.
    m_player = new QMediaPlayer(this);
    // The output is parented to the player, so the player's later deletion takes it along; Release
    // clears both pointers together.
    m_output = new QAudioOutput(QMediaDevices::defaultAudioOutput(), m_player);
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString&) {
                if (error != QMediaPlayer::NoError) {
                    Fail(Failure::Playback);
                }
            });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::InvalidMedia) {
                    Fail(Failure::Playback);
                } else if (status == QMediaPlayer::EndOfMedia) {
                    m_playing = false;
                }
            });
    // Set before setSource: if the player reports InvalidMedia or an error while setSource runs,
    // Fail clears it and play() is skipped.
    m_playing = true;
    m_player->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    if (m_playing) {
        m_player->play();
    }
}

void MediaAlarmSound::Fail(Failure why) {
    // Reported once: the sound system often sends an error and a status.
    if (!m_playing) {
        return;
    }
    m_playing = false;
    if (m_player) {
        m_player->stop();
    }
    ReportFailure(m_file, why);
}

void MediaAlarmSound::Stop() {
    m_playing = false;
    Release();
}

void MediaAlarmSound::Release() {
    if (m_player) {
        // Disconnecting first keeps stop() from sending a status or error into Fail for a file
        // already released.
        m_player->disconnect(this);
        m_player->stop();
        // Not deleted from inside one of its own signals.
        m_player->deleteLater();
        m_player = nullptr;
        m_output = nullptr;
    }
}

qint64 MediaAlarmSound::PositionMs() const {
    return m_playing && m_player ? m_player->position() : 0;
}
