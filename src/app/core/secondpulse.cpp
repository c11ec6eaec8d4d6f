#include "app/core/secondpulse.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

namespace {

constexpr std::int64_t kSecondMs = 1000;
constexpr std::int64_t kHalfSecondMs = 500;

// The remainder that is never negative, also for moments before the epoch.
std::int64_t FloorMod(std::int64_t value, std::int64_t period) {
    const std::int64_t r = value % period;
    return r < 0 ? r + period : r;
}

}  // namespace

int SecondPulse::DelayToNextMs(std::int64_t nowMs, bool halfSeconds) {
    const std::int64_t period = halfSeconds ? kHalfSecondMs : kSecondMs;
    // The wake-up moments are kAfterMs past each period's start; at one of
    // them exactly, the next is a whole period away.
    return int(period - FloorMod(nowMs - SecondPulse::kAfterMs, period));
}

bool SecondPulse::IsWholeSecond(std::int64_t nowMs) {
    // The whole second's wake-up, and anything up to the half second after
    // it (a timer that came late still belongs to its second).
    return FloorMod(nowMs - SecondPulse::kAfterMs, kSecondMs) < kHalfSecondMs - kAfterMs;
}

SecondPulse::SecondPulse(MsClock msClock, QObject* parent)
    : QObject(parent), m_msClock(std::move(msClock)) {
    if (!m_msClock) {
        m_msClock = [] { return std::int64_t(QDateTime::currentMSecsSinceEpoch()); };
    }
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to 5% early, which would wake before the
    // second it waits for.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SecondPulse::Step);
    m_wallTimer.SetHandler([this] { Step(); });
}

void SecondPulse::Start() {
    Arm();
}

void SecondPulse::Stop() {
    m_timer.stop();
    m_wallTimer.Stop();
}

void SecondPulse::SetHalfSeconds(bool on) {
    if (on == m_halfSeconds) {
        return;
    }
    m_halfSeconds = on;
    if (IsActive()) {
        Arm();
    }
}

void SecondPulse::Arm() {
    m_wallTimer.Stop();
    m_timer.start(DelayToNextMs(m_msClock(), m_halfSeconds));
}

std::int64_t SecondPulse::RestEndMs(std::int64_t nowMs, std::int64_t seconds) {
    // The start of the current second on the pulse's grid.
    const std::int64_t second = nowMs - kAfterMs - FloorMod(nowMs - kAfterMs, kSecondMs);
    return second + std::max<std::int64_t>(seconds, 1) * kSecondMs + kAfterMs;
}

std::int64_t SecondPulse::Rest(std::int64_t seconds) {
    if (seconds <= 1 || m_halfSeconds || !IsActive()) {
        return 1;
    }
    const std::int64_t now = m_msClock();
    const std::int64_t end = RestEndMs(now, seconds);
    if (end - now <= kSecondMs) {
        return 1;  // the next whole second's wake-up, as armed
    }
    if (!m_wallTimer.StartAt(end)) {
        return 1;
    }
    m_timer.stop();
    m_restEndMs = end;
    // From the current second's start to the one the rest ends in.
    return (end - kAfterMs - (now - kAfterMs - FloorMod(now - kAfterMs, kSecondMs))) / kSecondMs;
}

void SecondPulse::Wake() {
    if (IsResting()) {
        Arm();
    }
}

void SecondPulse::Step() {
    m_wallTimer.Stop();
    const std::int64_t now = m_msClock();
    // Armed again before the work, so a slow tick does not push the next
    // wake-up later; a timer that fell behind skips to the next second.
    m_timer.start(DelayToNextMs(now, m_halfSeconds));
    emit pulse(!m_halfSeconds || IsWholeSecond(now));
}
