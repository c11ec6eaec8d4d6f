// The speech library "Russi". The program loads it, calls Speak() with no
// arguments and unloads it, so everything it needs comes from the
// environment:
//   ZORVANE_LANGUAGE    interface language, 0 Russian, 1 English, 2 Ukrainian
//                       (English when unset or anything else)
//   ZORVANE_SPEECH_WAV  when set, the speech goes into this WAV file instead
//                       of the sound device
//
// espeak-ng runs in a child process for each call. It cannot be started a
// second time in one process (its second shutdown waits forever on its own
// queue thread), its threads must not outlive a library that is unloaded
// right after the call, and a sound system that blocks must not hold the
// program: the child ends itself after a time limit. Played speech comes from
// a detached grandchild, so the caller does not wait while it speaks; speech
// into a WAV file is waited for.

#include <espeak-ng/espeak_ng.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/speech/timephrase.h"
#include "platform/speech/wavfile.h"

extern "C" __attribute__((visibility("default"))) int Speak(void);

namespace {

// What Speak() returns; the program ignores it, tests and users of the
// library may look.
enum SpeakResult : int {
    kSpoken = 0,
    kNoSpeechData = 1,     // espeak-ng data missing or unreadable
    kNoOutput = 2,         // output could not be set up
    kNoVoice = 3,          // the language's voice is not installed
    kSynthesisFailed = 4,  // includes "no sound device"
    kFileNotWritten = 5,
    kNoProcess = 6,      // the speaking process could not be started
    kProcessFailed = 7,  // it crashed or ran past the time limit
};

// A sentence takes a few seconds; this is the most the caller ever waits.
constexpr unsigned kTimeLimitSeconds = 20;

int LanguageFromEnvironment() {
    const char* value = std::getenv("ZORVANE_LANGUAGE");
    if (value == nullptr || value[0] == '\0' || value[1] != '\0') {
        return 1;
    }
    switch (value[0]) {
        case '0':
            return 0;
        case '2':
            return 2;
        default:
            return 1;
    }
}

struct Capture {
    std::vector<int16_t> samples;
    int sampleRate = 0;
};

// Synchronous synthesis hands every buffer to this callback before
// espeak_ng_Synthesize returns; the user data of the call rides on the events.
int CollectSamples(short* wav, int count, espeak_EVENT* events) {
    if (events == nullptr || events->user_data == nullptr) {
        return 0;
    }
    auto* capture = static_cast<Capture*>(events->user_data);
    for (const espeak_EVENT* event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type == espeakEVENT_SAMPLERATE) {
            capture->sampleRate = event->id.number;
        }
    }
    if (wav != nullptr && count > 0) {
        capture->samples.insert(capture->samples.end(), wav, wav + count);
    }
    return 0;  // go on
}

// Says text with espeak-ng, into wavPath or (when null) to the sound device.
int SayWithEspeak(int language, const std::string& text, const char* wavPath) {
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    if (espeak_ng_Initialize(&context) != ENS_OK) {
        espeak_ng_ClearErrorContext(&context);
        return kNoSpeechData;
    }
    // Playing synchronously reports a missing sound device as an error at
    // once instead of queueing the speech and calling it a success.
    const auto mode = wavPath != nullptr
                          ? ENOUTPUT_MODE_SYNCHRONOUS
                          : static_cast<espeak_ng_OUTPUT_MODE>(ENOUTPUT_MODE_SYNCHRONOUS |
                                                               ENOUTPUT_MODE_SPEAK_AUDIO);
    Capture capture;
    int result = kSpoken;
    if (espeak_ng_InitializeOutput(mode, 0, nullptr) != ENS_OK) {
        result = kNoOutput;
    } else {
        capture.sampleRate = espeak_ng_GetSampleRate();
        espeak_SetSynthCallback(wavPath != nullptr ? CollectSamples : nullptr);
        if (espeak_ng_SetVoiceByName(VoiceName(language)) != ENS_OK) {
            result = kNoVoice;
        } else if (espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                        espeakCHARS_UTF8, nullptr, &capture) != ENS_OK) {
            result = kSynthesisFailed;
        }
    }
    espeak_ng_Terminate();

    if (result == kSpoken && wavPath != nullptr &&
        !WriteWavFile(wavPath, capture.samples, capture.sampleRate)) {
        result = kFileNotWritten;
    }
    return result;
}

// The child's side: bounded in time, and quiet, because the sound libraries
// report a missing device on stderr and the program's failures of outside
// components are silent.
[[noreturn]] void RunChild(int language, const std::string& text, const char* wavPath) {
    std::signal(SIGALRM, SIG_DFL);
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    alarm(kTimeLimitSeconds);

    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0) {
        dup2(devNull, STDERR_FILENO);
        close(devNull);
    }
    // _exit: the program's exit handlers and buffers belong to the parent.
    _exit(SayWithEspeak(language, text, wavPath));
}

}  // namespace

int Speak(void) {
    const int language = LanguageFromEnvironment();
    const char* wavVariable = std::getenv("ZORVANE_SPEECH_WAV");
    const char* wavPath = wavVariable != nullptr && wavVariable[0] != '\0' ? wavVariable : nullptr;

    std::tm local{};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &local);
    const std::string text = TimePhrase(language, local.tm_hour, local.tm_min);

    const pid_t child = fork();
    if (child < 0) {
        return kNoProcess;
    }
    if (child == 0) {
        if (wavPath == nullptr) {
            // Playing takes seconds and the caller is the program's interface
            // thread: speak from a grandchild that init adopts, so the caller
            // only waits for this child's immediate exit.
            const pid_t speaker = fork();
            if (speaker == 0) {
                RunChild(language, text, wavPath);
            }
            _exit(speaker < 0 ? kNoProcess : 0);
        }
        RunChild(language, text, wavPath);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return kProcessFailed;  // reaped by someone else; the outcome is unknown
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kProcessFailed;
}
