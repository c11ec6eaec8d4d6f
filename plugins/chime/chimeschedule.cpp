#include "chimeschedule.h"

namespace {

// The local time of a whole second.
std::tm Local(std::time_t second) {
    std::tm local{};
    localtime_r(&second, &local);
    return local;
}

std::time_t WholeSecond(ChimeSchedule::TimePoint at) {
    return std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(at));
}

}  // namespace

bool ChimeSchedule::Due(TimePoint now) {
    const std::time_t second = WholeSecond(now);
    const std::tm local = Local(second);
    // Counted back in minutes and seconds of local time, so zones whose
    // offset is not whole hours chime at their own full hours too.
    const long intoHour = local.tm_min * 60L + local.tm_sec;
    const std::time_t hourStart = second - intoHour;
    if (!m_hours.test(local.tm_hour) || intoHour > kLateness.count() || m_lastChimed == hourStart) {
        return false;
    }
    m_lastChimed = hourStart;
    return true;
}

std::chrono::nanoseconds ChimeSchedule::UntilNextFullHour(TimePoint now) {
    const auto second = std::chrono::floor<std::chrono::seconds>(now);
    const std::tm local = Local(std::chrono::system_clock::to_time_t(second));
    const std::chrono::seconds left(3600L - (local.tm_min * 60L + local.tm_sec));
    return left - (now - second);
}
