// The engine when local time jumps while real time goes on: the clock tells
// its offset from UTC, as the system's does, and the tick runs a second of
// real time at a time through the night daylight saving time ends (local
// time goes back an hour) or begins (it skips one). A window rings once for
// each time it comes in real time; a window being shown keeps its real length.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "alarm/alarmengine.h"
#include "alarm/recordinghost.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

// A zone that moves its offset once, at `switchUtc`: 3 hours before, 2 after
// (Kyiv's autumn), or the reverse (its spring).
struct Zone {
    DateTime switchUtc;
    int32_t before;
    int32_t after;

    ManualClock::Reading At(const DateTime& utc) const {
        const int32_t offset = utc < switchUtc ? before : after;
        return {utc + DateTimeSpan::FromSeconds(offset), offset};
    }
};

const Zone kAutumn{DateTime(2024, 10, 27, 1, 0, 0), 3 * 3600, 2 * 3600};
const Zone kSpring{DateTime(2024, 3, 31, 1, 0, 0), 2 * 3600, 3 * 3600};

struct Program {
    explicit Program(bool walk) { engine.SetWalkEveryReminder(walk); }
    ManualClock clock;
    CAlarmDoc doc{clock};
    RecordingHost host{
        [this](const std::string& line) { lines.push_back(clock.Now().ToIso() + " " + line); }};
    AlarmEngine engine{doc, clock, host};
    std::vector<std::string> lines;

    CAlarmLine& Add(const char* text, const DateTime& time, int showSeconds, bool daily = false) {
        CAlarmLine a(time, showSeconds);
        a.m_strText = text;
        a.m_bDaily = daily ? 1 : 0;
        doc.AddAlarm(a);
        return *doc.AlarmAt(doc.GetAlarmCount() - 1);
    }
    // Ticks every real second from `fromUtc` for `seconds` seconds.
    void Run(const Zone& zone, const DateTime& fromUtc, int seconds) {
        for (int i = 0; i <= seconds; ++i) {
            clock.Set(zone.At(fromUtc + DateTimeSpan::FromSeconds(i)));
            engine.OnTimer();
        }
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            if (line.find(" ShowAlarmText ") != std::string::npos ||
                line.find(" HideAlarmText") != std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }
};

TEST(LocalTimeJumpTest, EachWindowRingsOnceThroughTheNightTheClocksGoBack) {
    // The night runs from 02:00 summer time (23:00 UTC) to 05:00 winter time
    // (03:00 UTC); local 03:00:00 to 03:59:59 comes twice.
    struct Case {
        const char* what;
        std::function<void(Program&)> fill;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a one-time reminder in the repeated hour",
         [](Program& p) { p.Add("once", DateTime(2024, 10, 27, 3, 0, 20), 60); },
         {"2024-10-27T03:00:20 ShowAlarmText \"once\" true", "2024-10-27T03:01:19 HideAlarmText"}},
        {"a daily reminder in the repeated hour, and the next day",
         [](Program& p) { p.Add("daily", DateTime(2020, 1, 1, 3, 30, 0), 60, true); },
         {"2024-10-27T03:30:00 ShowAlarmText \"daily\" true", "2024-10-27T03:30:59 HideAlarmText",
          "2024-10-28T03:30:00 ShowAlarmText \"daily\" true", "2024-10-28T03:30:59 HideAlarmText"}},
        {"a window open when the clock goes back shows its real length, once",
         [](Program& p) { p.Add("straddle", DateTime(2024, 10, 27, 3, 59, 30), 60); },
         {"2024-10-27T03:59:30 ShowAlarmText \"straddle\" true",
          "2024-10-27T03:00:29 HideAlarmText"}},
        {"a long window turned off before the jump stays off when it opens again",
         [](Program& p) { p.Add("long", DateTime(2024, 10, 27, 2, 59, 50), 600); },
         {"2024-10-27T02:59:50 ShowAlarmText \"long\" true", "2024-10-27T03:00:49 HideAlarmText"}},
        {"windows after the repeated hour ring as usual",
         [](Program& p) { p.Add("after", DateTime(2024, 10, 27, 4, 10, 0), 60); },
         {"2024-10-27T04:10:00 ShowAlarmText \"after\" true", "2024-10-27T04:10:59 HideAlarmText"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool walk : {false, true}) {
            Program p(walk);
            c.fill(p);
            p.Run(kAutumn, DateTime(2024, 10, 26, 23, 0, 0), 4 * 3600);
            p.Run(kAutumn, DateTime(2024, 10, 28, 1, 0, 0), 3600);  // 03:00 to 04:00 the next day
            EXPECT_EQ(p.Shown(), c.expected) << (walk ? "walk" : "schedule");
        }
    }
}

TEST(LocalTimeJumpTest, AReminderSetDuringTheRepeatedHourForALaterMinuteOfItRings) {
    // Set at 03:10 winter time for 03:20: that window never came before.
    Program p(false);
    p.Run(kAutumn, DateTime(2024, 10, 27, 0, 50, 0), 1200);  // to 03:10 winter time
    p.Add("timer", DateTime(2024, 10, 27, 3, 20, 0), 60);
    p.doc.UpdateAllViews();
    p.Run(kAutumn, DateTime(2024, 10, 27, 1, 10, 1), 900);
    EXPECT_EQ(p.Shown(),
              std::vector<std::string>({"2024-10-27T03:20:00 ShowAlarmText \"timer\" true",
                                        "2024-10-27T03:20:59 HideAlarmText"}));
}

TEST(LocalTimeJumpTest, AClockSetBackByHandBringsItsWindowsBack) {
    // The offset stays: the user asked for that time again, and gets it.
    Program p(false);
    p.Add("once", DateTime(2024, 5, 15, 10, 0, 0), 60);
    const Zone summer{DateTime(2030, 1, 1), 7200, 7200};
    p.Run(summer, DateTime(2024, 5, 15, 7, 59, 0), 180);
    p.Run(summer, DateTime(2024, 5, 15, 7, 59, 30), 60);
    EXPECT_EQ(p.Shown(),
              std::vector<std::string>({"2024-05-15T10:00:00 ShowAlarmText \"once\" true",
                                        "2024-05-15T10:00:59 HideAlarmText",
                                        "2024-05-15T10:00:00 ShowAlarmText \"once\" true"}));
}

TEST(LocalTimeJumpTest, AWindowOpenWhenTheClocksSkipAnHourShowsItsRealLength) {
    // 02:59:30 winter time with 60 seconds: it ends at 04:00:29 summer time,
    // and the reminder inside the hour that does not exist never rings.
    for (const bool walk : {false, true}) {
        Program p(walk);
        p.Add("across", DateTime(2024, 3, 31, 2, 59, 30), 60);
        p.Add("in the gap", DateTime(2024, 3, 31, 3, 30, 0), 60);
        p.Run(kSpring, DateTime(2024, 3, 31, 0, 0, 0), 3 * 3600);
        EXPECT_EQ(p.Shown(),
                  std::vector<std::string>({"2024-03-31T02:59:30 ShowAlarmText \"across\" true",
                                            "2024-03-31T04:00:29 HideAlarmText"}))
            << (walk ? "walk" : "schedule");
    }
}

}  // namespace
