// Input that is not iCalendar, or is damaged, is refused with a reason and
// leaves the document as it was; no prefix of a good file crashes the reader.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "documentjson.h"
#include "interchange/calendarexport.h"
#include "interchange/calendarimport.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

// Fixed instant for the clock and for options.now.
const DateTime kNow(2024, 5, 15, 10, 0, 0);

// Reads a stored calendar in binary mode so CRLF stays intact; the prefix test asserts that each
// text is non-empty.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(ZRV_TEST_DATA) / "interchange" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Wraps body in a calendar header and an END line; body must end with its own CRLF.
std::string Calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

class DamagedCalendarTest : public ::testing::Test {
protected:
    // Seeds one reminder, one day note and a quick string, then clears the modified flag, so a
    // refused import can be shown to change neither the content nor the flag.
    DamagedCalendarTest() {
        CAlarmLine a = doc.MakeAlarm();
        a.m_strText = "already there";
        doc.AddAlarm(a);
        doc.AddDay(doc.MakeDay());
        doc.m_QuickStrings = {"q"};
        doc.SetModifiedFlag(false);
    }
    CalendarImport::Result Import(const std::string& text) {
        CalendarImport::Options options;
        options.now = kNow;
        // Document-wide values are taken too, so they are also open to damage from a refused file.
        options.takeDocumentValues = true;
        return CalendarImport::FromText(text, doc, options);
    }
    std::string Json() { return QJsonDocument(documentjson::ToJson(doc)).toJson().toStdString(); }

    ManualClock clock{kNow};
    CAlarmDoc doc{clock};
};

TEST_F(DamagedCalendarTest, RefusedWithAReasonAndTheDocumentUnchanged) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // part of the message
    };
    // The binary case passes its length, 16, because the embedded NUL bytes would end a plain C
    // string early.
    const Case cases[] = {
        {"empty", "", "no BEGIN:VCALENDAR"},
        {"plain text", "Dentist tomorrow at nine\n", "no BEGIN:VCALENDAR"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "NUL byte"},
        {"a bare event", "BEGIN:VEVENT\r\nSUMMARY:x\r\nDTSTART:20240601T100000\r\nEND:VEVENT\r\n",
         "VEVENT, not a VCALENDAR"},
        {"cut off", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:x\r\n",
         "no complete VCALENDAR"},
        {"bad date",
         Calendar("BEGIN:VEVENT\r\nSUMMARY:Dentist\r\nDTSTART:2024foo\r\nEND:VEVENT\r\n"),
         "Can't parse as DATE-TIME value in DTSTART property"},
        {"bad rule",
         Calendar("BEGIN:VEVENT\r\nSUMMARY:x\r\nDTSTART:20240601T100000\r\n"
                  "RRULE:FREQ=WEEKLY;BYDAY=XX\r\nEND:VEVENT\r\n"),
         "RRULE"},
        {"bad trigger",
         Calendar("BEGIN:VEVENT\r\nSUMMARY:x\r\nDTSTART:20240601T100000\r\nBEGIN:VALARM\r\n"
                  "ACTION:DISPLAY\r\nTRIGGER:soon\r\nEND:VALARM\r\nEND:VEVENT\r\n"),
         "TRIGGER"},
        {"stray end",
         "BEGIN:VCALENDAR\r\nEND:VTODO\r\nBEGIN:VEVENT\r\nSUMMARY:x\r\n"
         "DTSTART;VALUE=DATE:20240601\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         "VEVENT stands outside any VCALENDAR"},
        {"garbled line", Calendar("BEGIN:VEVENT\r\nSUMM@RY x\r\nEND:VEVENT\r\n"), "(in VEVENT"},
    };
    // One snapshot for all cases, so a partial change left by any earlier case also fails the
    // later ones.
    const std::string before = Json();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Import(c.text);
        EXPECT_FALSE(r.ok);
        // The reason need only appear somewhere in the message.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_EQ(Json(), before);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(DamagedCalendarTest, EmptyValuesAreNoDamage) {
    const auto r = Import(Calendar(
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Kept\r\nDESCRIPTION:\r\nDTSTART;VALUE=DATE:20240601\r\n"
        "END:VEVENT\r\n"));
    ASSERT_TRUE(r.ok) << r.error;
    // The day note from the constructor plus the imported event; the empty DESCRIPTION raises no
    // Details issue.
    EXPECT_EQ(doc.GetDayCount(), 2u);
    EXPECT_FALSE(r.summary.Has(ImportSummary::Issue::Details));
}

TEST_F(DamagedCalendarTest, CalendarsOneAfterAnotherAreAllRead) {
    const std::string one = Calendar(
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:First\r\nDTSTART;VALUE=DATE:20240601\r\nEND:VEVENT\r\n");
    const std::string two = Calendar(
        "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Second\r\nDTSTART;VALUE=DATE:20240602\r\nEND:VEVENT\r\n");
    const auto r = Import(one + two);
    ASSERT_TRUE(r.ok) << r.error;
    // One existing note plus one from each calendar, appended in file order after index 0.
    ASSERT_EQ(doc.GetDayCount(), 3u);
    EXPECT_EQ(doc.DayAt(1)->m_strText, "First");
    EXPECT_EQ(doc.DayAt(2)->m_strText, "Second");
}

TEST_F(DamagedCalendarTest, EveryPrefixFailsCleanlyOrReadsWhatItHolds) {
    // An exported document beside the other programs' calendars.
    CAlarmDoc rich(clock);
    for (int i = 0; i < 3; ++i) {
        CAlarmLine a = rich.MakeAlarm();
        a.m_strText = "\u041d\u0430\u043f\u043e\u043c\u0438\u043d\u0430\u043d\u0438\u0435 " +
                      std::to_string(i);
        a.m_bDaily = i == 1;
        rich.AddAlarm(a);
        CDayInfo d = rich.MakeDay();
        d.m_nRepeat = i;
        rich.AddDay(d);
    }
    const std::pair<const char*, std::string> files[] = {
        {"exported", CalendarExport::ToText(rich, kNow)},
        {"google", Fixture("google.ics")},
        {"thunderbird", Fixture("thunderbird.ics")},
        {"evolution", Fixture("evolution.ics")},
        {"outlook", Fixture("outlook.ics")},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(text.empty());
        CAlarmDoc full(clock);
        CalendarImport::Options options;
        options.now = kNow;
        // The full text must import, and its counts are what an accepted prefix has to match;
        // takeDocumentValues stays off here.
        ASSERT_TRUE(CalendarImport::FromText(text, full, options).ok);
        size_t accepted = 0;
        // length stops one short of the size, so every proper prefix, the empty one included, is
        // tried on a fresh document.
        for (size_t length = 0; length < text.size(); ++length) {
            CAlarmDoc target(clock);
            const auto r = CalendarImport::FromText(text.substr(0, length), target, options);
            if (!r.ok) {
                EXPECT_FALSE(r.error.empty());
                // A refused prefix must add nothing to its fresh target.
                EXPECT_EQ(target.GetAlarmCount() + target.GetDayCount(), 0u) << length;
                continue;
            }
            // Only the end of the last line may be missing.
            ++accepted;
            // An accepted prefix must reach at least the start of the last END:VCALENDAR.
            EXPECT_GE(length, text.rfind("END:VCALENDAR")) << length;
            EXPECT_EQ(target.GetAlarmCount(), full.GetAlarmCount()) << length;
            EXPECT_EQ(target.GetDayCount(), full.GetDayCount()) << length;
        }
        // A file ending in END:VCALENDAR and CRLF has 15 prefix lengths from the start of that
        // line to one short of the end, so at most 16 keeps acceptance to about that last line.
        EXPECT_LE(accepted, 16u);
    }
}

}  // namespace
