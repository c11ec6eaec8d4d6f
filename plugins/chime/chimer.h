#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "chimeschedule.h"
#include "chimesettings.h"

class ChimeOutput;

// The chime's own thread: it waits for the chosen full hours and sounds them
// through `output`, so the program's interface never waits for it. Start and
// Stop come from the program's thread; Stop wakes the thread at once and
// returns when it has ended.
class Chimer {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Told "thread started <id>" and "thread ended <id>" from the thread.
    using Trace = std::function<void(const std::string& line)>;

    // While a sound plays, how often the thread looks whether it ended.
    static constexpr std::chrono::milliseconds kPlayingWait{500};

    explicit Chimer(ChimeOutput& output, Clock clock = &std::chrono::system_clock::now);
    ~Chimer();
    Chimer(const Chimer&) = delete;
    Chimer& operator=(const Chimer&) = delete;

    void SetTrace(Trace trace) { m_trace = std::move(trace); }

    // Starts the thread with `settings`; a running chimer only takes them.
    void Start(const ChimeSettings& settings);
    // New settings, taken at once.
    void Apply(const ChimeSettings& settings);
    // Sounds `file` now, from the thread (the dialog's try button).
    void PlayNow(const std::string& file);
    // Ends a sound still playing and the thread, and waits for it.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

private:
    void Run();
    void Wake();

    ChimeOutput& m_output;
    Clock m_clock;
    Trace m_trace;
    std::thread m_thread;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Guarded by m_mutex:
    ChimeSettings m_settings;
    ChimeSchedule m_schedule;
    std::optional<std::string> m_playNow;
    bool m_woken = false;
    bool m_stopping = false;
};
