// The local time zone both ways, in zones whose offsets move: an instant
// reads as its local time and offset, and a local time has no instant in the
// hour the clocks skip, two in the hour they repeat, one otherwise.
#include "model/localzone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Runs the test in `zone`, and puts the test program's zone back after it.
class InZone {
public:
    explicit InZone(const char* zone) {
        const char* before = std::getenv("TZ");
        m_before = before ? before : "";
        setenv("TZ", zone, 1);
        tzset();
    }
    ~InZone() {
        setenv("TZ", m_before.c_str(), 1);
        tzset();
    }

private:
    std::string m_before;
};

TEST(LocalZoneTest, ALocalTimeHasTheInstantsTheZoneGivesIt) {
    struct Case {
        const char* zone;
        DateTime local;
        std::vector<std::time_t> instants;
    } const cases[] = {
        {"Europe/Kyiv", DateTime(2024, 7, 1, 12, 0, 0), {1719824400}},
        // skipped: 03:00 winter time became 04:00 summer time
        {"Europe/Kyiv", DateTime(2024, 3, 31, 3, 30, 0), {}},
        // repeated: first in summer time, then an hour later in winter time
        {"Europe/Kyiv", DateTime(2024, 10, 27, 3, 30, 0), {1729989000, 1729992600}},
        {"America/New_York", DateTime(2024, 11, 3, 1, 0, 20), {1730610020, 1730613620}},
        {"America/New_York", DateTime(2024, 3, 10, 2, 15, 0), {}},
        {"Asia/Kolkata", DateTime(2024, 10, 27, 3, 30, 0), {1729980000}},
        {"UTC", DateTime::MakeInvalid(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.local.ToIso());
        InZone zone(c.zone);
        EXPECT_EQ(LocalZone::InstantsOf(c.local), c.instants);
        for (const std::time_t t : c.instants) {
            EXPECT_TRUE(LocalZone::At(t).local == c.local);
        }
    }
}

TEST(LocalZoneTest, AnInstantReadsWithItsOffset) {
    InZone zone("Europe/Kyiv");
    // The last second of summer time and the first of winter time.
    const Clock::Reading summer = LocalZone::At(1729990799);
    EXPECT_EQ(summer.local.ToIso(), "2024-10-27T03:59:59");
    EXPECT_EQ(summer.utcOffset, 3 * 3600);
    const Clock::Reading winter = LocalZone::At(1729990800);
    EXPECT_EQ(winter.local.ToIso(), "2024-10-27T03:00:00");
    EXPECT_EQ(winter.utcOffset, 2 * 3600);

    std::time_t utc = 0;
    ASSERT_TRUE(LocalZone::FromUtc(DateTime(2024, 10, 27, 1, 0, 0), utc));
    EXPECT_EQ(utc, 1729990800);
    EXPECT_FALSE(LocalZone::FromUtc(DateTime::MakeInvalid(), utc));
}

}  // namespace
