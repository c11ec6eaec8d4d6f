// Calendars written by other programs, in their own styles: alarms become
// reminders at the alarm's moment, events without alarms day notes, and the
// summary names what could not be taken. Local time is Europe/Berlin.
#include "interchange/calendarimport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

using Issue = ImportSummary::Issue;

// A Wednesday; the fixtures' repeating items are placed around it.
const DateTime kNow(2024, 5, 15, 10, 0, 0);

// Reads the fixture in binary so its CRLF line ends reach the importer as written; a file that
// cannot be opened gives empty text, because the stream's iterators then read nothing.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(ZRV_TEST_DATA) / "interchange" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One row per expected reminder, in the order doc.AlarmAt returns them, since the test compares by
// index. weekDays is the same bit mask as m_nWeekDays: for example, Monday, Wednesday and Friday
// are 0x02 | 0x08 | 0x20 = 0x2A.
struct ExpectedReminder {
    const char* text;
    const char* time;  // local, ISO
    bool daily;
    int32_t weekDays;  // bit 0 Sunday
    int32_t state;
    const char* sound;
};

// One row per expected day note, compared field by field with CDayInfo. repeat holds a CDayInfo
// repeat kind such as CDayInfo::Annual, interval its step, and type a CDayInfo kind such as Note
// or Holiday.
struct ExpectedNote {
    const char* text;
    const char* date;
    int32_t repeat;
    int32_t interval;
    int32_t weekDay;  // 0 Monday
    int32_t type;
};

// issues is a set, so only which kinds of issue the summary holds is checked, not how often each
// occurs or in what order.
struct CalendarCase {
    const char* file;
    std::vector<ExpectedReminder> reminders;
    std::vector<ExpectedNote> notes;
    std::set<Issue> issues;
};

// All seven day bits, Sunday through Saturday, as a one-time reminder carries them.
constexpr int32_t kAll = 0x7F;
constexpr int32_t kSun = 0x01, kMon = 0x02, kTue = 0x04, kWed = 0x08, kThu = 0x10, kFri = 0x20;
constexpr int32_t kArmed = CAlarmLine::Armed, kOff = CAlarmLine::Inactive;

// Each fixture is imported with kNow as the present. Reminders and notes are listed in the order
// the document holds them after the import.
const CalendarCase kCalendars[] = {
    {"google.ics",
     {
         // 09:00 in New York (EDT) is 15:00 here; the alarm is 30 minutes before.
         {"Dentist in New York", "2024-05-17T14:30:00", false, kAll, kArmed, ""},
         // Weekly on three days: a daily reminder on those days.
         {"\u0421\u0442\u0435\u043d\u0434\u0430\u043f", "2024-01-01T09:20:00", true,
          kMon | kWed | kFri, kArmed, ""},
         // Sunday 23:30 UTC, alarm 23:15 UTC: Monday 00:15 here.
         {"Late call with Sydney", "2024-01-08T00:15:00", true, kMon, kArmed, ""},
         // One day before in UTC, which has no summer time: 09:00 here (CET).
         {"Flight to Lisbon", "2024-03-30T09:00:00", false, kAll, kArmed, ""},
         // The series ended in 2023.
         {"Spanish course", "2023-01-05T17:00:00", true, kThu, kOff, ""},
         {"Team lunch", "2024-05-07T11:55:00", true, kTue, kArmed, ""},
     },
     {{"Mum's birthday", "1960-03-12T00:00:00", CDayInfo::Annual, 1, 0, CDayInfo::Note}},
     {Issue::Cancelled, Issue::SeriesEnded, Issue::Exceptions, Issue::Details}},
    {"thunderbird.ics",
     {
         {"Tax return", "2024-05-31T17:00:00", false, kAll, kArmed, ""},
         {"Buy milk", "2024-05-20T00:00:00", false, kAll, kArmed, ""},
         // Monthly on the second Tuesday: the next one still to come.
         {"Book club", "2024-06-11T18:30:00", false, kAll, kArmed, ""},
         {"Concert", "2024-06-01T18:00:00", false, kAll, kArmed, ""},
         {"Concert", "2024-06-01T19:45:00", false, kAll, kArmed, ""},
     },
     {},
     {Issue::Completed, Issue::NoDate, Issue::UnsupportedRepeat}},
    {"evolution.ics",
     {{"Morning pills", "2024-01-02T06:55:00", true, kAll, kArmed,
       "/usr/share/sounds/alarm clock.oga"}},
     {
         {"\u0412\u0456\u0434\u043f\u0443\u0441\u0442\u043a\u0430", "2024-07-22T00:00:00",
          CDayInfo::Once, 1, 0, CDayInfo::Holiday},
         {"\u0412\u0456\u0434\u043f\u0443\u0441\u0442\u043a\u0430", "2024-07-23T00:00:00",
          CDayInfo::Once, 1, 0, CDayInfo::Holiday},
         {"\u0412\u0456\u0434\u043f\u0443\u0441\u0442\u043a\u0430", "2024-07-24T00:00:00",
          CDayInfo::Once, 1, 0, CDayInfo::Holiday},
         {"\u0412\u0456\u0434\u043f\u0443\u0441\u0442\u043a\u0430", "2024-07-25T00:00:00",
          CDayInfo::Once, 1, 0, CDayInfo::Holiday},
         {"\u0412\u0456\u0434\u043f\u0443\u0441\u0442\u043a\u0430", "2024-07-26T00:00:00",
          CDayInfo::Once, 1, 0, CDayInfo::Holiday},
         {"Water the plants", "2024-05-01T00:00:00", CDayInfo::Interval, 2, 0, CDayInfo::Note},
         // Every other week on Monday and Wednesday, from a Wednesday: the
         // first Monday is two weeks on.
         {"Fortnightly review", "2024-05-08T00:00:00", CDayInfo::Interval, 14, 0, CDayInfo::Note},
         {"Fortnightly review", "2024-05-20T00:00:00", CDayInfo::Interval, 14, 0, CDayInfo::Note},
     },
     {Issue::SkippedComponent}},
    {"outlook.ics",
     {
         {"Project sync", "2024-06-04T09:45:00", true, kTue, kArmed, ""},
         // An unknown zone: the time read as local time.
         {"Call the Osaka office", "2024-05-20T08:45:00", false, kAll, kArmed, ""},
         {"One-on-one", "2024-05-20T13:45:00", false, kAll, kArmed, ""},
     },
     {{"Tag der Deutschen Einheit", "2024-10-03T00:00:00", CDayInfo::Once, 1, 0,
       CDayInfo::Holiday}},
     {Issue::RepeatEnd, Issue::UnknownTimeZone, Issue::UnsupportedRepeat}},
};

// Runs ItemsBecomeRemindersAndDayNotes once per kCalendars row.
class CalendarImportTest : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(CalendarImportTest, ItemsBecomeRemindersAndDayNotes) {
    const CalendarCase& c = GetParam();
    ManualClock clock(kNow);
    CAlarmDoc doc(clock);
    // An unusual default, so that m_nShowSeconds == 45 below proves the imported reminders took
    // the document's default rather than a value from the file.
    doc.SetDefaultShowSeconds(45);
    CalendarImport::Options options;
    options.now = kNow;
    const CalendarImport::Result r = CalendarImport::FromText(Fixture(c.file), doc, options);
    ASSERT_TRUE(r.ok) << r.error;
    // The document is new and unsaved, so this shows the import itself set the modified flag.
    EXPECT_TRUE(doc.IsModified());

    // Asserted, not merely expected, so that the loop's AlarmAt(i) stays within the document's
    // alarms.
    ASSERT_EQ(doc.GetAlarmCount(), c.reminders.size());
    EXPECT_EQ(r.reminders, c.reminders.size());
    for (size_t i = 0; i < c.reminders.size(); ++i) {
        const CAlarmLine& a = *doc.AlarmAt(i);
        const ExpectedReminder& e = c.reminders[i];
        SCOPED_TRACE(e.text);
        EXPECT_EQ(a.m_strText, e.text);
        EXPECT_EQ(a.m_dtTime.ToIso(), e.time);
        EXPECT_EQ(a.m_bDaily != 0, e.daily);
        // None of the fixtures' alarms becomes a timer reminder.
        EXPECT_EQ(a.m_bTimer, 0);
        EXPECT_EQ(a.m_nWeekDays, e.weekDays);
        EXPECT_EQ(a.m_nState, e.state);
        EXPECT_EQ(a.m_strSound, e.sound);
        // Everything else is a new reminder's.
        EXPECT_EQ(a.m_nShowSeconds, 45);
        EXPECT_EQ(a.m_bShowOSD, 1);
        EXPECT_EQ(a.m_strProgram, "");
        EXPECT_EQ(a.m_nAfterAction, CAlarmLine::DoNothing);
    }
    // Asserted for the same reason as the alarm count: DayAt(i) must stay in range.
    ASSERT_EQ(doc.GetDayCount(), c.notes.size());
    for (size_t i = 0; i < c.notes.size(); ++i) {
        const CDayInfo& d = *doc.DayAt(i);
        const ExpectedNote& e = c.notes[i];
        SCOPED_TRACE(std::string(e.text) + " " + e.date);
        EXPECT_EQ(d.m_strText, e.text);
        EXPECT_EQ(d.m_dtDate.ToIso(), e.date);
        EXPECT_EQ(d.m_nRepeat, e.repeat);
        EXPECT_EQ(d.m_nInterval, e.interval);
        EXPECT_EQ(d.m_nWeekDay, e.weekDay);
        EXPECT_EQ(d.m_nType, e.type);
    }

    // Only the issue kinds are gathered, matching the set in CalendarCase; the summary text is
    // printed only when they differ.
    std::set<Issue> issues;
    for (const auto& entry : r.summary.Entries()) {
        issues.insert(entry.issue);
    }
    EXPECT_EQ(issues, c.issues) << r.summary.ToText();
}

// Test names may hold only letters, digits and underscores, so the file name is cut at its first
// dot: "google.ics" names its instance "google".
INSTANTIATE_TEST_SUITE_P(OtherPrograms, CalendarImportTest, ::testing::ValuesIn(kCalendars),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// Each test starts from an empty document whose clock stands at kNow.
class ForeignItemTest : public ::testing::Test {
protected:
    // Imports one calendar body (the lines inside VCALENDAR).
    CalendarImport::Result Import(const std::string& body) {
        // Fixing now makes choices such as "the next occurrence still to come" the same on any day
        // the test runs.
        CalendarImport::Options options;
        options.now = kNow;
        return CalendarImport::FromText(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n",
            doc, options);
    }
    // Flattens the reminders into one string, "time[ daily mask] text;". For example, a daily
    // reminder on Mondays at 09:00 reads "…T09:00:00 daily 2 text;", so one comparison checks
    // every time and its order.
    std::string Reminders() const {
        std::string out;
        for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
            const CAlarmLine& a = *doc.AlarmAt(i);
            out += a.m_dtTime.ToIso() +
                   (a.m_bDaily ? " daily " + std::to_string(a.m_nWeekDays) : std::string()) + " " +
                   a.m_strText + ";";
        }
        return out;
    }

    ManualClock clock{kNow};
    CAlarmDoc doc{clock};
};

TEST_F(ForeignItemTest, AlarmTriggersAreResolved) {
    const auto r = Import(
        // Relative to the end, and repeated twice five minutes apart.
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Ends\r\nDTSTART:20240601T100000\r\n"
        "DURATION:PT2H\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
        "TRIGGER;RELATED=END:-PT10M\r\nREPEAT:2\r\nDURATION:PT5M\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n"
        // An all-day event whose alarm is the evening before, in floating time.
        "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:All day\r\nDTSTART;VALUE=DATE:20240610\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT6H\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n"
        // A switched-off alarm (RFC 9074) and an e-mail one.
        "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:Mail\r\nDTSTART:20240611T080000Z\r\n"
        "BEGIN:VALARM\r\nACTION:NONE\r\nTRIGGER;VALUE=DATE-TIME:19760401T005545Z\r\n"
        "END:VALARM\r\nBEGIN:VALARM\r\nACTION:EMAIL\r\nSUMMARY:s\r\nDESCRIPTION:d\r\n"
        "ATTENDEE:mailto:a@example.org\r\nTRIGGER:PT0S\r\nEND:VALARM\r\nEND:VEVENT\r\n"
        // A title only in the alarm.
        "BEGIN:VTODO\r\nUID:d\r\nDUE:20240612T120000\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
        "DESCRIPTION:From the alarm\r\nTRIGGER:PT0S\r\nEND:VALARM\r\nEND:VTODO\r\n"
        // An alarm that cannot be placed: no trigger.
        "BEGIN:VEVENT\r\nUID:e\r\nSUMMARY:No trigger\r\nDTSTART;VALUE=DATE:20240613\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nEND:VALARM\r\nEND:VEVENT\r\n");
    ASSERT_TRUE(r.ok) << r.error;
    // Event a ends at 12:00, so END-10M gives 11:50, and two repeats 5 minutes apart add 11:55 and
    // 12:00. The all-day event's -PT6H gives 18:00 the evening before. The ACTION:NONE alarm
    // yields nothing, while the e-mail alarm at 08:00Z becomes 10:00 in Berlin summer time. The
    // to-do takes its text from the alarm and its time from DUE. Event e, with no trigger, gives
    // no reminder.
    EXPECT_EQ(Reminders(),
              "2024-06-01T11:50:00 Ends;2024-06-01T11:55:00 Ends;2024-06-01T12:00:00 Ends;"
              "2024-06-09T18:00:00 All day;2024-06-11T10:00:00 Mail;"
              "2024-06-12T12:00:00 From the alarm;");
    // The event whose alarm cannot be placed is still a day note.
    ASSERT_EQ(doc.GetDayCount(), 1u);
    EXPECT_EQ(doc.DayAt(0)->m_strText, "No trigger");
    // The e-mail and switched-off alarms are reported as AlarmAction, and the alarm without a
    // trigger as AlarmNotUsable.
    EXPECT_TRUE(r.summary.Has(Issue::AlarmAction));
    EXPECT_TRUE(r.summary.Has(Issue::AlarmNotUsable));
}

TEST_F(ForeignItemTest, DaylightSavingDaysAndZones) {
    const auto r = Import(
        // 01:30 in New York on the day its clocks go forward (EST, UTC-5).
        "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\n"
        "TZOFFSETTO:-0400\r\nDTSTART:19700308T020000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\n"
        "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nDTSTART:19701101T020000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:NY\r\nDTSTART;TZID=America/New_York:20240310T013000\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:PT0S\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n"
        // A zone the file does not define but libical knows by name.
        "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Tokyo\r\nDTSTART;TZID=Asia/Tokyo:20240701T090000\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:PT0S\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n"
        // Two hours before a UTC moment just after Berlin's clocks went back.
        "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:Autumn\r\nDTSTART:20241027T013000Z\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT2H\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n");
    ASSERT_TRUE(r.ok) << r.error;
    // 01:30 in New York comes before its 02:00 change, so it is still UTC-5: 06:30Z, which is
    // 07:30 in Berlin, still on CET until late March. 09:00 in Tokyo (UTC+9) is 00:00Z, which is
    // 02:00 in Berlin summer time. 01:30Z minus two hours is 23:30Z on the 26th, when Berlin is
    // still UTC+2, so the reminder is 01:30 local on the 27th.
    EXPECT_EQ(Reminders(),
              "2024-03-10T07:30:00 NY;2024-07-01T02:00:00 Tokyo;2024-10-27T01:30:00 Autumn;");
    EXPECT_FALSE(r.summary.Has(Issue::UnknownTimeZone)) << r.summary.ToText();
}

TEST_F(ForeignItemTest, DayNotesTakeTheirRulesAndKinds) {
    const auto r = Import(
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Rent\r\nDTSTART;VALUE=DATE:20240131\r\n"
        "RRULE:FREQ=MONTHLY;BYMONTHDAY=31\r\nCATEGORIES:Work,Day Off\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Gym\r\nDTSTART;VALUE=DATE:20240513\r\n"
        "RRULE:FREQ=WEEKLY;BYDAY=MO,TH;COUNT=20\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:Every day\r\nDTSTART;VALUE=DATE:20240513\r\n"
        "RRULE:FREQ=DAILY\r\nCATEGORIES:birthday\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:d\r\nSUMMARY:Timed\r\nDTSTART:20240520T093000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:e\r\nSUMMARY:Last Friday\r\nDTSTART;VALUE=DATE:20240531\r\n"
        "RRULE:FREQ=MONTHLY;BYDAY=-1FR\r\nEND:VEVENT\r\n"
        "BEGIN:VTODO\r\nUID:f\r\nSUMMARY:Start only\r\nDTSTART;VALUE=DATE:20240601\r\n"
        "END:VTODO\r\n"
        "BEGIN:VEVENT\r\nUID:g\r\nSUMMARY:Moved\r\nRECURRENCE-ID:20240520T093000\r\n"
        "DTSTART:20240521T093000\r\nEND:VEVENT\r\n"
        "BEGIN:VFREEBUSY\r\nUID:h\r\nDTSTART:20240520T000000Z\r\nEND:VFREEBUSY\r\n");
    ASSERT_TRUE(r.ok) << r.error;
    // Each note is written as "text date rRepeat wWeekDay iInterval tType;" so that one string
    // compares every field of every note in order.
    std::string notes;
    for (size_t i = 0; i < doc.GetDayCount(); ++i) {
        const CDayInfo& d = *doc.DayAt(i);
        notes += d.m_strText + " " + d.m_dtDate.ToIso() + " r" + std::to_string(d.m_nRepeat) +
                 " w" + std::to_string(d.m_nWeekDay) + " i" + std::to_string(d.m_nInterval) + " t" +
                 std::to_string(d.m_nType) + ";";
    }
    // Weekly on MO,TH gives one note per weekday: w0 for Monday and w3 for Thursday. The timed
    // event, the last-Friday rule and the to-do with only a start date become notes with r4. The
    // moved occurrence and the VFREEBUSY add no note.
    EXPECT_EQ(notes,
              "Rent 2024-01-31T00:00:00 r1 w0 i1 t4;"
              "Gym 2024-05-13T00:00:00 r2 w0 i1 t0;Gym 2024-05-16T00:00:00 r2 w3 i1 t0;"
              "Every day 2024-05-13T00:00:00 r3 w0 i1 t1;"
              "Timed 2024-05-20T00:00:00 r4 w0 i1 t0;"
              "Last Friday 2024-05-31T00:00:00 r4 w0 i1 t0;"
              "Start only 2024-06-01T00:00:00 r4 w0 i1 t5;");
    // None of these items has an alarm, so none becomes a reminder.
    EXPECT_EQ(doc.GetAlarmCount(), 0u);
    for (Issue issue : {Issue::RepeatEnd, Issue::TimeOfDay, Issue::UnsupportedRepeat,
                        Issue::ChangedOccurrence, Issue::SkippedComponent}) {
        EXPECT_TRUE(r.summary.Has(issue)) << ImportSummary::Key(issue);
    }
}

TEST_F(ForeignItemTest, ImportAddsAfterTheDocumentsOwnRecordsAndKeepsItsValues) {
    CAlarmLine mine = doc.MakeAlarm();
    mine.m_strText = "mine";
    doc.AddAlarm(mine);
    doc.m_QuickStrings = {"my string"};
    // Clearing the flag lets the IsModified check after the import show that the import set it.
    doc.SetModifiedFlag(false);
    // A file of this program's with other quick-paste strings.
    const auto r = Import(
        "X-ZORVANE-QUICK-STRINGS:1\r\nX-ZORVANE-QUICK-STRING-1:theirs\r\n"
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:added\r\nX-ZORVANE-KIND:REMINDER\r\n"
        "X-ZORVANE-TIME:0 2024-05-20T08:00:00\r\nX-ZORVANE-STATE:oops\r\n"
        "X-ZORVANE-PROGRAM:/usr/bin/xterm\r\nX-ZORVANE-AFTER-ACTION:1\r\nEND:VEVENT\r\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.GetAlarmCount(), 2u);
    EXPECT_EQ(doc.AlarmAt(0)->m_strText, "mine");
    // Imported records are appended after the document's own, so its record stays at index 0.
    const CAlarmLine& added = *doc.AlarmAt(1);
    EXPECT_EQ(added.m_strText, "added");
    EXPECT_EQ(added.m_dtTime.ToIso(), "2024-05-20T08:00:00");
    EXPECT_EQ(added.m_nState, CAlarmLine::Armed);  // the unreadable value kept the default
    // The document keeps its own quick strings; the file's are not taken, and the summary reports
    // this as DocumentValues.
    EXPECT_EQ(doc.m_QuickStrings, std::vector<std::string>{"my string"});
    // The unreadable state, the program to open and the after-action are each reported by kind;
    // only their presence in the summary is checked.
    for (Issue issue :
         {Issue::DocumentValues, Issue::BadValue, Issue::OpensProgram, Issue::AfterAction}) {
        EXPECT_TRUE(r.summary.Has(issue)) << ImportSummary::Key(issue);
    }
}

TEST_F(ForeignItemTest, TextFromOtherProgramsIsOneCleanLine) {
    const auto r = Import(
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:  Two\\nlines\\, \u0080marks\u0082\tand tab \r\n"
        "DTSTART:20240601T100000\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
        "TRIGGER:PT0S\r\nEND:VALARM\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nDESCRIPTION:First line\\nSecond line\r\n"
        "DTSTART;VALUE=DATE:20240601\r\nEND:VEVENT\r\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(doc.GetAlarmCount(), 1u);
    // Leading and trailing blanks are trimmed, the escaped line break becomes a space and the
    // escaped comma a comma. U+0080 and U+0082 are dropped and the tab reads as a space, so the
    // title becomes one line.
    EXPECT_EQ(doc.AlarmAt(0)->m_strText, "Two lines, marks and tab");
    ASSERT_EQ(doc.GetDayCount(), 1u);
    // The item has no SUMMARY, so its text comes from DESCRIPTION, and only the first line of it
    // is kept.
    EXPECT_EQ(doc.DayAt(0)->m_strText, "First line");
}

}  // namespace
