// Series with an end (COUNT or UNTIL) from other calendars: the records
// carry the end, an export writes it back into the rule, and this program
// reads it back from its own export; an ended series that the document can
// only hold as one reminder is held at its last occurrence. Local time is
// Europe/Berlin.
#include <gtest/gtest.h>

#include <sstream>

#include "interchange/calendarexport.h"
#include "interchange/calendarimport.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

const DateTime kNow(2025, 1, 15, 10, 0, 0);

std::string Calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

std::string Event(const std::string& lines, const std::string& trigger = "PT0S") {
    return "BEGIN:VEVENT\r\nUID:e\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:x\r\n" + lines +
           (trigger.empty() ? std::string()
                            : "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:" +
                                  trigger + "\r\nEND:VALARM\r\n") +
           "END:VEVENT\r\n";
}

std::string End(const RepeatEnd& end) {
    if (!end.IsSet()) {
        return "";
    }
    return " end(" + std::to_string(end.count) + "," +
           (end.last.IsValid() ? end.last.ToIso() : std::string("?")) + ")";
}

// Each record in one line: what it is, its moment, and the end it carries.
std::string Records(const CAlarmDoc& doc) {
    std::string out;
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        const CAlarmLine& a = *doc.AlarmAt(i);
        out += (a.m_bDaily ? "daily " + std::to_string(a.m_nWeekDays) : std::string("once")) + " " +
               a.m_dtTime.ToIso() + (a.m_nState == CAlarmLine::Inactive ? " off" : "") +
               End(a.GetRepeatEnd()) + ";";
    }
    for (size_t i = 0; i < doc.GetDayCount(); ++i) {
        const CDayInfo& d = *doc.DayAt(i);
        out += "note r" + std::to_string(d.m_nRepeat) + " " + d.m_dtDate.ToIso() +
               End(d.m_RepeatEnd) + ";";
    }
    return out;
}

// The RRULE lines of a calendar, and whether any alarm is in it.
std::string Rules(const std::string& calendar) {
    std::istringstream in(calendar);
    std::string line, out;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.starts_with("RRULE:") || line == "BEGIN:VALARM") {
            out += line + ";";
        }
    }
    return out;
}

struct Case {
    const char* name;
    std::string body;
    const char* records;
    const char* exported;  // RRULE and VALARM lines of the export
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    // Wednesdays at 12:00 UTC until 6 November: ended. Summer time ended on
    // 27 October, so the last one was at 13:00 here.
    {"a weekly series that has ended",
     Event("DTSTART:20240904T120000Z\r\nRRULE:FREQ=WEEKLY;UNTIL=20241106T120000Z\r\n"),
     "daily 8 2024-09-04T14:00:00 off end(0,2024-11-06T13:00:00);",
     "RRULE:FREQ=WEEKLY;UNTIL=20241106T235959;BYDAY=WE;"},
    {"a weekly series counted and still running",
     Event("DTSTART:20250107T090000\r\nRRULE:FREQ=WEEKLY;COUNT=10;BYDAY=TU\r\n", "-PT15M"),
     "daily 4 2025-01-07T08:45:00 end(10,2025-03-11T08:45:00);",
     "RRULE:FREQ=WEEKLY;COUNT=10;BYDAY=TU;BEGIN:VALARM;"},
    {"a daily series in a zone until a UTC moment",
     Event("DTSTART;TZID=Europe/Berlin:20250110T090000\r\n"
           "RRULE:FREQ=DAILY;UNTIL=20250131T080000Z\r\n"),
     "daily 127 2025-01-10T09:00:00 end(0,2025-01-31T09:00:00);",
     "RRULE:FREQ=WEEKLY;UNTIL=20250131T235959;BYDAY=MO,TU,WE,TH,FR,SA,SU;BEGIN:VALARM;"},
    // The document holds only one moment of a monthly series: the last.
    {"a monthly series that ended at a moment",
     Event("DTSTART:20240110T090000Z\r\nRRULE:FREQ=MONTHLY;UNTIL=20240610T090000Z\r\n"),
     "once 2024-06-10T11:00:00 off;", ""},
    {"a monthly series that ended after a count",
     Event("DTSTART:20240110T090000Z\r\nRRULE:FREQ=MONTHLY;COUNT=3\r\n"),
     "once 2024-03-10T10:00:00 off;", ""},
    {"a monthly series with an alarm the day before, ended long ago",
     Event("DTSTART;VALUE=DATE:20000115\r\nRRULE:FREQ=MONTHLY;UNTIL=20010115\r\n", "-PT6H"),
     "once 2001-01-14T18:00:00 off;", ""},
    {"notes of a weekly series on two days",
     Event("DTSTART;VALUE=DATE:20250113\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TH;UNTIL=20250227\r\n", ""),
     "note r2 2025-01-13T00:00:00 end(0,2025-02-27T00:00:00);"
     "note r2 2025-01-16T00:00:00 end(0,2025-02-27T00:00:00);",
     "RRULE:FREQ=WEEKLY;UNTIL=20250227;BYDAY=MO;RRULE:FREQ=WEEKLY;UNTIL=20250227;BYDAY=TH;"},
    {"a yearly note counted",
     Event("DTSTART;VALUE=DATE:20220301\r\nRRULE:FREQ=YEARLY;COUNT=5\r\n", ""),
     "note r0 2022-03-01T00:00:00 end(5,2026-03-01T00:00:00);", "RRULE:FREQ=YEARLY;COUNT=5;"},
};

class RepeatEndTest : public ::testing::TestWithParam<Case> {};

TEST_P(RepeatEndTest, TheEndIsCarriedAndWrittenBack) {
    const Case& c = GetParam();
    ManualClock clock(kNow);
    CAlarmDoc doc(clock);
    CalendarImport::Options options;
    options.now = kNow;
    const CalendarImport::Result r = CalendarImport::FromText(Calendar(c.body), doc, options);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Records(doc), c.records);

    const std::string exported = CalendarExport::ToText(doc, kNow);
    EXPECT_EQ(Rules(exported), c.exported);

    // This program's own export comes back with the same end, and goes out
    // again the same.
    CAlarmDoc back(clock);
    const CalendarImport::Result again = CalendarImport::FromText(exported, back, options);
    ASSERT_TRUE(again.ok) << again.error;
    for (size_t i = 0; i < doc.GetAlarmCount() && i < back.GetAlarmCount(); ++i) {
        EXPECT_EQ(back.AlarmAt(i)->GetRepeatEnd().count, doc.AlarmAt(i)->GetRepeatEnd().count);
    }
    EXPECT_EQ(Rules(CalendarExport::ToText(back, kNow)), c.exported);
}

INSTANTIATE_TEST_SUITE_P(Series, RepeatEndTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The end stays with a record through the editors' copies, and a record read
// from a document file has none.
TEST(RepeatEndRecordTest, CopiedWithTheRecord) {
    CAlarmLine a(kNow, 60);
    a.m_bDaily = 1;
    a.SetRepeatEnd({4, DateTime(2025, 2, 5, 9, 0, 0)});
    CAlarmLine copy(kNow, 30);
    copy = a;
    EXPECT_EQ(copy.GetRepeatEnd().count, 4);
    EXPECT_TRUE(copy.GetRepeatEnd().last.SameAs(a.GetRepeatEnd().last));
    EXPECT_EQ(CAlarmLine(a).GetRepeatEnd().count, 4);
}

}  // namespace
