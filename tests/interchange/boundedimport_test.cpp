// Whatever a calendar holds, its import ends in bounded time and memory:
// deep nesting is refused with a reason before libical reads it, long lines
// are read (folded or not) and their texts cut to what a reminder holds, calendars beyond the
// limits are refused, a zone whose rules would take hours to work out is not used, and many
// repeating items cannot keep the reader walking their occurrences for hours. An import tells how
// far it has come, stops when asked, and runs on any thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "interchange/calendarimport.h"
#include "interchange/calendarlines.h"
#include "interchange/foreigncomponentreader.h"
#include "interchange/importprogress.h"
#include "interchange/timezonecost.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

using Issue = ImportSummary::Issue;

const DateTime kNow(2024, 5, 15, 10, 0, 0);

std::string Fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(ZRV_TEST_DATA) / "interchange" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

std::string Event(const std::string& summary) {
    return "BEGIN:VEVENT\r\nUID:e\r\nSUMMARY:" + summary +
           "\r\nDTSTART;VALUE=DATE:20240601\r\nEND:VEVENT\r\n";
}

// `line` folded as RFC 5545 asks: at most 75 octets a line, the rest after a
// line break and a blank.
std::string Folded(const std::string& line) {
    std::string out;
    out.reserve(line.size() + line.size() / 37 + 2);
    for (size_t i = 0; i < line.size(); i += 74) {
        if (i > 0) {
            out += "\r\n ";
        }
        out.append(line, i, 74);
    }
    return out;
}

class BoundedImportTest : public ::testing::Test {
protected:
    BoundedImportTest() {
        CAlarmLine a = doc.MakeAlarm();
        a.m_strText = "already there";
        doc.AddAlarm(a);
        doc.SetModifiedFlag(false);
        options.now = kNow;
    }
    CalendarImport::Result Import(const std::string& text) {
        return CalendarImport::FromText(text, doc, options);
    }
    void ExpectUntouched() {
        EXPECT_EQ(doc.GetAlarmCount(), 1u);
        EXPECT_EQ(doc.GetDayCount(), 0u);
        EXPECT_FALSE(doc.IsModified());
    }

    ManualClock clock{kNow};
    CAlarmDoc doc{clock};
    CalendarImport::Options options;
};

TEST_F(BoundedImportTest, NestingBeyondTheLimitIsRefusedBeforeAnythingIsRead) {
    const auto nested = [](int depth, bool closed) {
        std::string body;
        for (int i = 0; i < depth; ++i) {
            body += "BEGIN:VEVENT\r\n";
        }
        for (int i = 0; closed && i < depth; ++i) {
            body += "END:VEVENT\r\n";
        }
        return Calendar(body);
    };
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // empty: not refused for its nesting
    };
    const Case cases[] = {
        {"40,000 nested events", nested(40000, true),
         "nested more than 16 deep (the BEGIN on line 19)"},
        {"40,000 never closed", nested(40000, false), "nested more than 16 deep"},
        {"one level too deep", nested(CalendarLines::kMaxNesting, true),
         "nested more than 16 deep"},
        // A folded BEGIN is a BEGIN, whatever its case and parameters.
        {"folded and in lower case", Calendar([] {
             std::string s;
             for (int i = 0; i < 20; ++i) {
                 s += "beg\r\n in;X-A=1:vevent\r\n";
             }
             return s;
         }()),
         "nested more than 16 deep"},
        {"deep but not too deep", nested(CalendarLines::kMaxNesting - 1, true), ""},
        // Siblings are no nesting.
        {"40,000 events side by side", Calendar([] {
             std::string s;
             for (int i = 0; i < 40000; ++i) {
                 s += "BEGIN:VEVENT\r\nEND:VEVENT\r\n";
             }
             return s;
         }()),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarImport::Result r = Import(c.text);
        if (*c.reason != '\0') {
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
            ExpectUntouched();
        } else {
            EXPECT_EQ(r.error.find("nested"), std::string::npos) << r.error;
        }
    }
}

TEST_F(BoundedImportTest, LongLinesAreReadFoldedOrNotAndTheirTextsCut) {
    struct Case {
        size_t length;
        bool folded;
    };
    const Case cases[] = {
        {size_t{1} << 20, false},  {size_t{1} << 20, true},  {size_t{4} << 20, false},
        {size_t{16} << 20, false}, {size_t{16} << 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.folded ? " folded" : ""));
        CAlarmDoc target(clock);
        std::string title(c.length, 'x');
        title.replace(0, 5, "Start");
        title.replace(title.size() - 3, 3, "End");
        const std::string line = "SUMMARY:" + title;
        const std::string text = Calendar(
            "BEGIN:VEVENT\r\nUID:long\r\nDESCRIPTION:More\r\n" + (c.folded ? Folded(line) : line) +
            "\r\nDTSTART;VALUE=DATE:20240601\r\nEND:VEVENT\r\n" + Event("After"));
        const CalendarImport::Result r = CalendarImport::FromText(text, target, options);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(target.GetDayCount(), 2u);
        // Taken as far as a reminder's text holds.
        EXPECT_EQ(target.DayAt(0)->m_strText, title.substr(0, CAlarmLine::kMaxTextLength));
        EXPECT_EQ(target.DayAt(1)->m_strText, "After");
        // The summary names the item by the start of its title.
        ASSERT_TRUE(r.summary.Has(Issue::Details));
        EXPECT_EQ(
            r.summary.Entries()[0].subject,
            "\"" + title.substr(0, ForeignComponentReader::kMaxSubjectLength - 1) + "\u2026\"");
    }
}

// A line longer than CalendarLines::kMaxLineLength is cut before libical
// reads it: at a whole character, never after a lone backslash (which would
// escape the line's end), its folded rest skipped, the lines after it whole.
TEST(CalendarLinesTest, ALongLineIsCutAtAWholeCharacterAndTheRestStays) {
    const size_t most = CalendarLines::kMaxLineLength;
    const std::string name = "DESCRIPTION:";
    const auto filler = [&](size_t bytes) { return std::string(bytes - name.size(), 'a'); };
    struct Case {
        const char* name;
        std::string line;  // as written, folded or not
        std::string kept;  // what is left of it
    };
    const std::string snowman = "\u2603";  // three bytes
    const Case cases[] = {
        {"twice the length", name + filler(2 * most), name + filler(most)},
        {"exactly the length", name + filler(most), name + filler(most)},
        {"a character across the cut", name + filler(most - 1) + snowman + "tail",
         name + filler(most - 1)},
        {"a lone backslash before the cut", name + filler(most - 1) + "\\,tail",
         name + filler(most - 1)},
        {"an escaped backslash before the cut", name + filler(most - 2) + "\\\\tail",
         name + filler(most - 2) + "\\\\"},
        {"folded far beyond the cut", Folded(name + filler(3 * most)), name + filler(most)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportProgress progress(nullptr, nullptr);
        std::string text =
            "BEGIN:VCALENDAR\r\n" + c.line + "\r\nSUMMARY:After\r\nEND:VCALENDAR\r\n";
        std::string error;
        ASSERT_TRUE(CalendarLines::Unfold(text, progress, error)) << error;
        EXPECT_EQ(text, "BEGIN:VCALENDAR\r\n" + c.kept + "\nSUMMARY:After\r\nEND:VCALENDAR\r\n");
    }
}

TEST_F(BoundedImportTest, CalendarsBeyondTheLimitsAreRefusedWithTheLimit) {
    std::string manyLines;
    for (size_t i = 0; i <= CalendarLines::kMaxLines; ++i) {
        manyLines += "X:1\r\n";
    }
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"over 64 MiB", Calendar(Event(std::string(CalendarLines::kMaxSize, 'x'))),
         "too large for a calendar (over 64 MiB)"},
        {"over a million lines", Calendar("BEGIN:VEVENT\r\n" + manyLines + "END:VEVENT\r\n"),
         "too large for a calendar (over 1000000 lines)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarImport::Result r = Import(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.reason);
        ExpectUntouched();
    }

    // A file beyond the size is not even read whole.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "zrv-bounded-import-large.ics";
    {
        std::ofstream out(path, std::ios::binary);
        out << Calendar(Event(std::string(CalendarLines::kMaxSize, 'x')));
    }
    const CalendarImport::Result r = CalendarImport::FromFile(path.string(), doc, options);
    std::filesystem::remove(path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, path.string() + ": too large for a calendar (over 64 MiB)");
    ExpectUntouched();
}

TEST_F(BoundedImportTest, ZonesWhoseRulesWouldTakeHoursAreNotUsed) {
    const auto zone = [](const std::string& tzid, const std::string& rule) {
        return "BEGIN:VTIMEZONE\r\nTZID:" + tzid +
               "\r\nBEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\n"
               "TZOFFSETTO:+0100\r\n" +
               rule +
               "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\n"
               "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
               "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    };
    const auto reminderIn = [](const std::string& tzid) {
        return "BEGIN:VEVENT\r\nUID:z\r\nSUMMARY:Meeting\r\nDTSTART;TZID=" + tzid +
               ":20240601T100000\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:PT0S\r\n"
               "END:VALARM\r\nEND:VEVENT\r\n";
    };
    struct Case {
        const char* name;
        std::string tzid;
        std::string rule;
        bool used;
        const char* time;  // the reminder's local time
    };
    const Case cases[] = {
        {"today's European rules", "Custom", "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n", true,
         "2024-06-01T10:00:00"},
        {"the old style of naming the week", "Custom",
         "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=SU;BYMONTHDAY=25,26,27,28,29,30,31\r\n", true,
         "2024-06-01T10:00:00"},
        // Unknown to libical by name: the time is read as local time.
        {"every second", "Custom", "RRULE:FREQ=SECONDLY\r\n", false, "2024-06-01T10:00:00"},
        {"every hour of every day", "Custom",
         "RRULE:FREQ=YEARLY;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12\r\n", false, "2024-06-01T10:00:00"},
        // A name libical knows is read by that name: 10:00 in New York.
        {"every minute, named", "America/New_York", "RRULE:FREQ=MINUTELY\r\n", false,
         "2024-06-01T16:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAlarmDoc target(clock);
        const CalendarImport::Result r = CalendarImport::FromText(
            Calendar(zone(c.tzid, c.rule) + reminderIn(c.tzid)), target, options);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.summary.Has(Issue::CostlyTimeZone), !c.used) << r.summary.ToText();
        ASSERT_EQ(target.GetAlarmCount(), 1u);
        EXPECT_EQ(target.AlarmAt(0)->m_dtTime.ToIso(), c.time);
    }

    // The zones other programs write cost a small part of the limit.
    for (const char* file : {"google.ics", "outlook.ics", "evolution.ics", "thunderbird.ics"}) {
        SCOPED_TRACE(file);
        const CalendarImport::Result r = Import(Fixture(file));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_FALSE(r.summary.Has(Issue::CostlyTimeZone)) << r.summary.ToText();
    }
}

TEST_F(BoundedImportTest, ManyItemsRepeatingEverySecondAreReadInBoundedWork) {
    // Each item's series has ended long ago, so its next moment is looked for
    // through all of its occurrences, eleven times (one per alarm repeat).
    std::string body;
    constexpr int kItems = 30;
    for (int i = 0; i < kItems; ++i) {
        body += "BEGIN:VEVENT\r\nUID:" + std::to_string(i) +
                "\r\nSUMMARY:Tick\r\nDTSTART:20000101T000000Z\r\n"
                "RRULE:FREQ=SECONDLY;COUNT=100000\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                "TRIGGER:-PT1M\r\nREPEAT:10\r\nDURATION:PT1M\r\nEND:VALARM\r\nEND:VEVENT\r\n";
    }
    static_assert(int64_t{kItems} * 11 * ForeignComponentReader::kMaxOccurrences >
                  ForeignComponentReader::kMaxOccurrencesInAll * 30);
    const CalendarImport::Result r = Import(Calendar(body));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.reminders, size_t{kItems} * 11);
    for (size_t i = 1; i < doc.GetAlarmCount(); ++i) {
        EXPECT_EQ(doc.AlarmAt(i)->m_strText, "Tick");
        EXPECT_TRUE(doc.AlarmAt(i)->m_dtTime.IsValid());
    }
}

// Every line of an item may be one libical cannot read: the summary names a
// few of them, once each, not all.
TEST_F(BoundedImportTest, AnItemOfUnreadableLinesGivesAShortSummary) {
    std::string lines;
    for (int i = 0; i < 200000; ++i) {
        lines += i % 2 ? "LINK:https://example.com/\r\n" : "SUMM@RY " + std::to_string(i) + "\r\n";
    }
    const CalendarImport::Result r =
        Import(Calendar("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Kept\r\nDTSTART;VALUE=DATE:20240601\r\n" +
                        lines + "DTEND:then\r\nEND:VEVENT\r\n" + Event("Also kept")));
    ASSERT_TRUE(r.ok) << r.error;
    // The unreadable end among them still leaves the first item out.
    EXPECT_EQ(doc.GetDayCount(), 1u);
    EXPECT_EQ(r.summary.Entries().size(), 1u);
    EXPECT_EQ(r.summary.ToText(),
              "Items whose time or alarm could not be read were left out: \"Kept\" (DTEND:then)");
}

TEST_F(BoundedImportTest, ProgressRisesToTheEndAndACancelLeavesTheDocumentAsItWas) {
    std::string body;
    for (int i = 0; i < 3000; ++i) {
        body += Event("Note " + std::to_string(i));
    }
    const std::string text = Calendar(body + Event(std::string(size_t{3} << 20, 'y')));

    std::vector<double> told;
    options.progress = [&told](double done) { told.push_back(done); };
    CAlarmDoc whole(clock);
    ASSERT_TRUE(CalendarImport::FromText(text, whole, options).ok);
    ASSERT_GE(told.size(), 10u);
    EXPECT_LE(told.size(), 102u);
    EXPECT_LE(told.front(), 0.1);
    EXPECT_EQ(told.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));

    // Stopped in each phase: joining the lines, parsing, reading the items.
    for (const double at : {0.0, 0.05, 0.3, 0.8, 0.99}) {
        SCOPED_TRACE(at);
        std::atomic<bool> cancel{false};
        options.cancel = &cancel;
        told.clear();
        options.progress = [&](double done) {
            told.push_back(done);
            if (done >= at) {
                cancel = true;
            }
        };
        const CalendarImport::Result r = Import(text);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(r.error, CalendarImport::kCancelled);
        EXPECT_EQ(r.reminders + r.dayNotes, 0u);
        ExpectUntouched();
        // Nothing more was told after the cancel was seen.
        EXPECT_LT(told.back(), 1.0);
    }
}

TEST_F(BoundedImportTest, ImportsRunOnOtherThreadsAtOnceAndACancelFromAnotherThreadIsSeen) {
    std::vector<std::string> texts = {Fixture("google.ics"), Fixture("outlook.ics"),
                                      Fixture("evolution.ics"), Fixture("thunderbird.ics")};
    std::vector<CalendarImport::Result> alone;
    std::vector<std::unique_ptr<CAlarmDoc>> aloneDocs;
    for (const std::string& text : texts) {
        aloneDocs.push_back(std::make_unique<CAlarmDoc>(clock));
        alone.push_back(CalendarImport::FromText(text, *aloneDocs.back(), options));
        ASSERT_TRUE(alone.back().ok) << alone.back().error;
    }
    // Each on its own thread, all at once, many times over.
    std::vector<std::unique_ptr<CAlarmDoc>> docs;
    std::vector<CalendarImport::Result> results(texts.size() * 10);
    for (size_t i = 0; i < results.size(); ++i) {
        docs.push_back(std::make_unique<CAlarmDoc>(clock));
    }
    {
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < results.size(); ++i) {
            threads.emplace_back([&, i] {
                results[i] = CalendarImport::FromText(texts[i % texts.size()], *docs[i], options);
            });
        }
    }
    for (size_t i = 0; i < results.size(); ++i) {
        const CalendarImport::Result& expected = alone[i % texts.size()];
        EXPECT_TRUE(results[i].ok) << results[i].error;
        EXPECT_EQ(results[i].reminders, expected.reminders);
        EXPECT_EQ(results[i].dayNotes, expected.dayNotes);
        EXPECT_EQ(results[i].summary.ToText(), expected.summary.ToText());
    }

    // A long import on a worker, cancelled from here once it has begun: the
    // worker waits, in its first report, until the cancel is set.
    std::string body;
    for (int i = 0; i < 20000; ++i) {
        body += Event("Note " + std::to_string(i));
    }
    const std::string text = Calendar(body);
    std::atomic<bool> cancel{false};
    std::atomic<bool> begun{false};
    options.cancel = &cancel;
    options.progress = [&](double done) {
        if (done > 0.0 && !begun.exchange(true)) {
            while (!cancel) {
                std::this_thread::yield();
            }
        }
    };
    CalendarImport::Result r;
    std::jthread worker([&] { r = Import(text); });
    while (!begun) {
        std::this_thread::yield();
    }
    cancel = true;
    worker.join();
    EXPECT_TRUE(r.cancelled) << r.error;
    ExpectUntouched();
}

}  // namespace
