/*
 * Converts between instants and local times with the C library's zone. At reads one instant.
 * InstantsOf reads the local time as if it were UTC, collects every UTC offset the zone uses
 * within thirty hours either side, and keeps each candidate instant whose own reading gives back
 * both that offset and that local time.
 */
#include "model/localzone.h"

#include <algorithm>

namespace {

constexpr int64_t kDay = 86400;

// Seconds from 1899-12-30 to 1970-01-01.
constexpr int64_t kUnixEpochSecond = int64_t{25569} * kDay;

bool LinearSecond(const DateTime& moment, int64_t& out) {
    int64_t day = 0;
    int second = 0;
    if (!moment.GetDayAndSeconds(day, second)) {
        return false;
    }
    // Seconds since the OLE epoch, from the day and second of the day rounded by GetDayAndSeconds.
    out = day * kDay + second;
    return true;
}

}  // namespace

Clock::Reading LocalZone::At(std::time_t t) {
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        return {DateTime::MakeInvalid(), 0};
    }
    return {DateTime::FromTm(tm), static_cast<int32_t>(tm.tm_gmtoff)};
}

bool LocalZone::FromUtc(const DateTime& utc, std::time_t& out) {
    int64_t second = 0;
    if (!LinearSecond(utc, second)) {
        return false;
    }
    // 1970-01-01 00:00 is day 25569, so that moment gives 0.
    out = static_cast<std::time_t>(second - kUnixEpochSecond);
    return true;
}

std::vector<std::time_t> LocalZone::InstantsOf(const DateTime& local) {
    std::vector<std::time_t> found;
    std::time_t asUtc = 0;
    // The local time read as UTC; each instant showing it lies one of the
    // zone's offsets away. The offsets in force within a day either side are
    // all it can be.
    if (!FromUtc(local, asUtc)) {
        return found;
    }
    std::vector<long> offsets;
    // Probes every hour across ±30 hours. Each distinct offset found is a candidate, so a zone
    // change within a day either side is seen.
    for (int hours = -30; hours <= 30; ++hours) {
        std::tm tm{};
        const std::time_t probe = static_cast<std::time_t>(asUtc + hours * 3600);
        if (localtime_r(&probe, &tm) != nullptr &&
            std::find(offsets.begin(), offsets.end(), tm.tm_gmtoff) == offsets.end()) {
            offsets.push_back(tm.tm_gmtoff);
        }
    }
    for (const long offset : offsets) {
        const std::time_t t = static_cast<std::time_t>(asUtc - offset);
        const Clock::Reading reading = At(t);
        // A wrong candidate gives another offset or another local time; none survive in a skipped
        // hour, and two survive in a repeated one.
        if (reading.utcOffset == offset && reading.local == local) {
            found.push_back(t);
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
