#include "chimer.h"

#include <unistd.h>

#include <algorithm>

#include "chimeoutput.h"

Chimer::Chimer(ChimeOutput& output, Clock clock) : m_output(output), m_clock(std::move(clock)) {}

Chimer::~Chimer() {
    Stop();
}

void Chimer::Start(const ChimeSettings& settings) {
    Apply(settings);
    if (m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = false;
    }
    m_thread = std::thread(&Chimer::Run, this);
}

void Chimer::Apply(const ChimeSettings& settings) {
    {
        const std::lock_guard lock(m_mutex);
        m_settings = settings;
        m_schedule.SetHours(settings.hours);
    }
    Wake();
}

void Chimer::PlayNow(const std::string& file) {
    {
        const std::lock_guard lock(m_mutex);
        m_playNow = file;
    }
    Wake();
}

void Chimer::Stop() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void Chimer::Wake() {
    {
        const std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_wake.notify_all();
}

void Chimer::Run() {
    const std::string id = std::to_string(gettid());
    if (m_trace) {
        m_trace("thread started " + id);
    }
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        const auto now = m_clock();
        std::optional<std::string> sound;
        if (m_playNow) {
            sound.swap(m_playNow);
        } else if (m_schedule.Due(now)) {
            sound = m_settings.sound;
        }
        m_woken = false;

        // Sounding takes no lock: Stop and new settings are never held up.
        lock.unlock();
        if (sound) {
            m_output.Play(*sound);
        }
        const bool playing = m_output.Tidy();
        lock.lock();

        const auto woken = [this] { return m_stopping || m_woken; };
        if (m_schedule.Hours().none() && !playing) {
            m_wake.wait(lock, woken);  // no hour to wait for: only new settings wake it
            continue;
        }
        if (playing) {
            m_wake.wait_for(lock, kPlayingWait, woken);
            continue;
        }
        // Until the next full hour on the wall clock itself: a computer that
        // slept past it, or a clock set forward over it, ends the wait then;
        // nothing wakes the thread in between.
        m_wake.wait_until(
            lock, std::chrono::system_clock::now() + ChimeSchedule::UntilNextFullHour(now), woken);
    }
    lock.unlock();
    m_output.Stop();
    if (m_trace) {
        m_trace("thread ended " + id);
    }
}
