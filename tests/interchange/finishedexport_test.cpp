// Reminders that are done go out without an alarm, so another calendar does
// not ring them all at once on import; they still come back to this program
// exactly as they were.
#include <gtest/gtest.h>

#include "interchange/calendarexport.h"
#include "interchange/calendarimport.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

const DateTime kNow(2024, 5, 15, 10, 0, 0);

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST(FinishedExportTest, DoneRemindersHaveNoAlarm) {
    struct Case {
        const char* name;
        DateTime time;
        bool daily, timer;
        int32_t state;
        bool alarm;
    } const cases[] = {
        {"to come", DateTime(2024, 5, 20, 9, 0, 0), false, false, CAlarmLine::Armed, true},
        {"rung and over", DateTime(2024, 5, 14, 9, 0, 0), false, false, CAlarmLine::Armed, false},
        {"turned off in its window, over", DateTime(2024, 5, 1, 9, 0, 0), false, false,
         CAlarmLine::Fired, false},
        {"a timer that ran out", DateTime(2024, 5, 15, 9, 30, 0), false, true, CAlarmLine::Armed,
         false},
        {"still in its window", DateTime(2024, 5, 15, 9, 59, 30), false, false, CAlarmLine::Armed,
         true},
        {"daily from long ago", DateTime(2001, 1, 1, 7, 30, 0), true, false, CAlarmLine::Armed,
         true},
        {"switched off", DateTime(2024, 5, 20, 9, 0, 0), false, false, CAlarmLine::Inactive, false},
    };
    ManualClock clock(kNow);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAlarmDoc doc(clock);
        CAlarmLine a(c.time, 60);
        a.m_strText = c.name;
        a.m_bDaily = c.daily;
        a.m_bTimer = c.timer;
        a.m_nState = c.state;
        doc.AddAlarm(a);
        const std::string ics = CalendarExport::ToText(doc, kNow);
        EXPECT_EQ(Count(ics, "BEGIN:VEVENT"), 1u);
        EXPECT_EQ(Count(ics, "BEGIN:VALARM"), c.alarm ? 1u : 0u);

        // Back in this program it is the reminder it was, state and all.
        CAlarmDoc back(clock);
        CalendarImport::Options options;
        options.now = kNow;
        ASSERT_TRUE(CalendarImport::FromText(ics, back, options).ok);
        ASSERT_EQ(back.GetAlarmCount(), 1u);
        EXPECT_TRUE(back.AlarmAt(0)->m_dtTime.SameAs(a.m_dtTime));
        EXPECT_EQ(back.AlarmAt(0)->m_nState, a.m_nState);
    }
}

}  // namespace
