#include "platform/wallclocktimer.h"

#include <QSocketNotifier>

#include <cerrno>
#include <ctime>

#include <sys/timerfd.h>
#include <unistd.h>

WallClockTimer::WallClockTimer() {
    m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0) {
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { OnReadable(); });
}

WallClockTimer::~WallClockTimer() {
    m_notifier.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool WallClockTimer::StartAt(int64_t epochMs) {
    if (m_fd < 0) {
        return false;
    }
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(epochMs / 1000);
    when.it_value.tv_nsec = static_cast<long>(epochMs % 1000) * 1000000L;
    // Zero would mean "disarm": a moment at or before the epoch goes off at once instead.
    if (epochMs <= 0) {
        when.it_value.tv_sec = 0;
        when.it_value.tv_nsec = 1;
    }
    m_active =
        ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0;
    return m_active;
}

void WallClockTimer::Stop() {
    if (m_fd >= 0 && m_active) {
        const itimerspec off{};
        ::timerfd_settime(m_fd, 0, &off, nullptr);
    }
    m_active = false;
}

void WallClockTimer::OnReadable() {
    uint64_t expirations = 0;
    // Either the moment came, or the clock was set (ECANCELED): both end
    // the wait. A read that found nothing (EAGAIN) was a stale wake-up.
    const ssize_t got = ::read(m_fd, &expirations, sizeof expirations);
    if (got < 0 && errno != ECANCELED) {
        return;
    }
    if (!m_active) {
        return;
    }
    m_active = false;
    if (m_fired) {
        m_fired();
    }
}
