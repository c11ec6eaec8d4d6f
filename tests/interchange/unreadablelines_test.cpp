// Calendars with lines libical cannot read, as other programs and the RFCs'
// own examples write them: the rest is taken, what was left out is named in
// the summary, and only a calendar of which nothing could be taken is
// refused. Local time is Europe/Berlin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "interchange/calendarimport.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

const DateTime kNow(2024, 5, 15, 10, 0, 0);

std::string Fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(ZRV_TEST_DATA) / "interchange" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

struct Case {
    const char* name;
    std::string text;
    // "time text;" for each reminder, "date text;" for each day note.
    const char* reminders;
    const char* notes;
    const char* summary;  // the whole message; empty when none
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"a birthday calendar's date written as UTC", Fixture("unreadable-birthdays.ics"), "",
     "2013-12-10 Olena's birthday;2014-03-01 Petro's birthday;",
     "Lines that could not be read were left out: \"Olena's birthday\" (RDATE:20131210Z)"},
    {"links and relations of RFC 9253", Fixture("unreadable-links.ics"),
     "2024-06-03T19:30:00 Choir rehearsal;", "",
     "Lines that could not be read were left out: \"Choir rehearsal\" "
     "(LINK, RELATED-TO;VALUE=UID)"},
    {"properties of sub-calendars", Fixture("unreadable-subcalendars.ics"), "",
     "2024-06-10 Maria away;2024-06-11 Maria away;",
     "Lines that could not be read were left out: VCALENDAR (SUBCALENDAR-ID, SUBCALENDAR-NAME), "
     "\"Maria away\" (SUBCALENDAR-ID)"},
    // RFC 5545's task with an audio alarm at 12:00 UTC repeated four times
    // an hour apart; RFC 2445 wrote the same moment in floating time.
    {"alarm moments without VALUE=DATE-TIME", Fixture("absolute-trigger.ics"),
     "1998-04-03T14:00:00 Submit Income Taxes;1998-04-03T15:00:00 Submit Income Taxes;"
     "1998-04-03T16:00:00 Submit Income Taxes;1998-04-03T17:00:00 Submit Income Taxes;"
     "1998-04-03T18:00:00 Submit Income Taxes;1998-04-10T09:00:00 Floating alarm moment;",
     "", ""},
    {"items without a start, rule or alarm moment that can be read",
     Fixture("unreadable-start.ics"), "2024-06-01T08:50:00 Good start;", "",
     "Items whose time or alarm could not be read were left out: "
     "\"Broken start\" (DTSTART:2024-06-01 09:00), \"Broken rule\" (RRULE:FREQ=FORTNIGHTLY), "
     "\"Broken alarm\" (TRIGGER:soon)"},
    // Its own rules are not used; the zone is known by its name.
    {"a time zone with a rule that cannot be read", Fixture("unreadable-zone.ics"),
     "2024-12-03T09:00:00 Call Kyiv;", "",
     "Lines that could not be read were left out: VTIMEZONE Europe/Kyiv "
     "(DTSTART:1970-10-25 04:00)"},
    {"a line that is no property, and a parameter without a value",
     Calendar("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY;LANGUAGE:Picnic\r\nDTSTART;VALUE=DATE:20240601\r\n"
              "this line was folded without a blank\r\nEND:VEVENT\r\n"),
     "", "2024-06-01 Picnic;",
     "Lines that could not be read were left out: \"Picnic\" "
     "(SUMMARY;LANGUAGE, this line was folded without a blank)"},
    {"a calendar of nothing but lines that cannot be read", Calendar("SUBCALENDAR-ID:1\r\n"), "",
     "", "Lines that could not be read were left out: VCALENDAR (SUBCALENDAR-ID)"},
};

class UnreadableLinesTest : public ::testing::TestWithParam<Case> {};

TEST_P(UnreadableLinesTest, TheRestIsTakenAndWhatWasLeftOutNamed) {
    const Case& c = GetParam();
    ASSERT_FALSE(c.text.empty());
    ManualClock clock(kNow);
    CAlarmDoc doc(clock);
    CalendarImport::Options options;
    options.now = kNow;
    const CalendarImport::Result r = CalendarImport::FromText(c.text, doc, options);
    ASSERT_TRUE(r.ok) << r.error;
    std::string reminders, notes;
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        reminders += doc.AlarmAt(i)->m_dtTime.ToIso() + " " + doc.AlarmAt(i)->m_strText + ";";
    }
    for (size_t i = 0; i < doc.GetDayCount(); ++i) {
        notes += doc.DayAt(i)->m_dtDate.ToIso().substr(0, 10) + " " + doc.DayAt(i)->m_strText + ";";
    }
    EXPECT_EQ(reminders, c.reminders);
    EXPECT_EQ(notes, c.notes);
    EXPECT_EQ(r.summary.ToText(), c.summary);
}

INSTANTIATE_TEST_SUITE_P(Calendars, UnreadableLinesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// When what could not be read leaves nothing at all, the calendar is
// refused with the first reason, and the document stays as it was.
TEST(UnreadableLinesRefusalTest, NothingLeftIsRefusedWithTheFirstReason) {
    ManualClock clock(kNow);
    CAlarmDoc doc(clock);
    CalendarImport::Options options;
    options.now = kNow;
    const CalendarImport::Result r = CalendarImport::FromText(
        Calendar("LINK:https://example.com/\r\n"
                 "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:First\r\nDTSTART:tomorrow\r\nEND:VEVENT\r\n"
                 "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Second\r\nDTSTART:20240601T100000\r\n"
                 "RRULE:FREQ=SOMETIMES\r\nEND:VEVENT\r\n"),
        doc, options);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error,
              "damaged iCalendar data: Can't parse as DATE-TIME value in DTSTART property. "
              "Removing entire property: tomorrow (in VEVENT \"First\")");
    EXPECT_TRUE(r.summary.IsEmpty());
    EXPECT_EQ(doc.GetAlarmCount() + doc.GetDayCount(), 0u);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
