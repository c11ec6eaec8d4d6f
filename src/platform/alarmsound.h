#pragma once

#include <functional>
#include <string>
#include <utility>

// A sound file the program plays itself, for an alarm whose music no outside
// player could take: an alarm must never stay silent without a word.
class AlarmSound {
public:
    // Why a file could not be played.
    enum class Failure {
        NoFile,     // there is no such file, or it cannot be read
        NoDecoder,  // nothing on this system decodes sound files
        NoOutput,   // there is no sound output device
        Playback,   // the sound system refused the file (its format, its data)
    };
    using FailureSink = std::function<void(const std::string& file, Failure why)>;

    virtual ~AlarmSound() = default;

    // Starts playing `file` once, from its start, ending what played before.
    // A file that cannot be played goes to the failure sink instead, either
    // from inside this call or later from the event loop, and at most once.
    virtual void Play(const std::string& file) = 0;
    // Ends the sound; nothing is reported for it afterwards.
    virtual void Stop() = 0;
    // From Play until the file ends, fails or is stopped.
    virtual bool IsPlaying() const = 0;

    void SetFailureSink(FailureSink sink) { m_failed = std::move(sink); }

protected:
    void ReportFailure(const std::string& file, Failure why) {
        if (m_failed) {
            m_failed(file, why);
        }
    }

private:
    FailureSink m_failed;
};
