#include "platform/timerfdwakealarm.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include <sys/timerfd.h>
#include <unistd.h>

namespace {

std::string SystemError(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

void SetText(std::string* out, const std::string& text) {
    if (out) {
        *out = text;
    }
}

}  // namespace

TimerfdWakeAlarm::TimerfdWakeAlarm(Create create) : m_create(std::move(create)) {
    if (!m_create) {
        m_create = [](int clockId, int flags) { return ::timerfd_create(clockId, flags); };
    }
}

TimerfdWakeAlarm::~TimerfdWakeAlarm() {
    Disarm();
}

bool TimerfdWakeAlarm::Arm(std::time_t at, std::string* error, bool* refused) {
    if (refused) {
        *refused = false;
    }
    if (m_fd < 0) {
        const int fd = m_create(CLOCK_REALTIME_ALARM, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0) {
            const int code = errno;
            // Not allowed (no CAP_WAKE_ALARM), or no clock that can wake the
            // machine: either way this system will not wake it for us.
            const bool never = code == EPERM || code == EINVAL || code == EOPNOTSUPP;
            if (refused) {
                *refused = never;
            }
            SetText(error, SystemError("timerfd_create(CLOCK_REALTIME_ALARM)", code));
            return false;
        }
        m_fd = fd;
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { OnReadable(); });
    }
    itimerspec when{};
    when.it_value.tv_sec = at;
    // Zero would mean "disarm": a moment at or before the epoch goes off at once instead.
    if (when.it_value.tv_sec <= 0) {
        when.it_value.tv_nsec = 1;
    }
    if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0) {
        SetText(error, SystemError("timerfd_settime", errno));
        return false;
    }
    return true;
}

void TimerfdWakeAlarm::Disarm() {
    // Closed rather than set to zero: an alarm timer set to zero still reports
    // its old moment as the time left, and closing leaves no doubt.
    m_notifier.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::time_t TimerfdWakeAlarm::ArmedAt() const {
    itimerspec left{};
    if (m_fd < 0 || ::timerfd_gettime(m_fd, &left) != 0 ||
        (left.it_value.tv_sec == 0 && left.it_value.tv_nsec == 0)) {
        return 0;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Armed for a whole second: the time left plus now lands on it, or a
    // little past it by the time between the two readings.
    return now.tv_sec + left.it_value.tv_sec + (now.tv_nsec + left.it_value.tv_nsec) / 1000000000;
}

void TimerfdWakeAlarm::OnReadable() {
    uint64_t expirations = 0;
    const ssize_t got = ::read(m_fd, &expirations, sizeof expirations);
    if (got == static_cast<ssize_t>(sizeof expirations)) {
        if (m_fired) {
            m_fired();
        }
    } else if (got < 0 && errno == ECANCELED && m_clockSet) {
        m_clockSet();
    }
}
