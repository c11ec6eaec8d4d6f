#pragma once

#include <QObject>
#include <QtGlobal>

#include <string>

#include "platform/alarmsound.h"

class QAudioOutput;
class QMediaPlayer;

// The alarm sound through Qt Multimedia: the file plays once on the default
// sound output. Before the sound system is asked, the file must be there, the
// system must be able to decode sound files at all and must have an output
// device; anything it refuses afterwards (a format it cannot read, broken
// data) is reported as it comes.
//
// Nothing of the sound system is touched before the first Play(), so a
// program that never needs the sound never connects to it.
class MediaAlarmSound final : public QObject, public AlarmSound {
    Q_OBJECT

public:
    explicit MediaAlarmSound(QObject* parent = nullptr);
    ~MediaAlarmSound() override;

    void Play(const std::string& file) override;
    void Stop() override;
    bool IsPlaying() const override { return m_playing; }

    // How far the file has played, in milliseconds; 0 when nothing plays.
    qint64 PositionMs() const;

    // Whether anything on this system decodes sound files. Without, the
    // sound system must not be asked to play (one of its backends crashes
    // when its own parts are missing).
    static bool HasDecoders();
    // Whether the sound system knows an output device.
    static bool HasOutput();

private:
    void Fail(Failure why);
    void Release();

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    std::string m_file;
    bool m_playing = false;
};
