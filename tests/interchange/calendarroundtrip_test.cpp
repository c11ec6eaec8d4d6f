// Export then import gives back an equal document: every stored field of
// every record, and the document's own values.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

#include "documentjson.h"
#include "interchange/calendarexport.h"
#include "interchange/calendarimport.h"
#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"

namespace {

// Fixed instant used three ways: it starts each test's ManualClock, it is the stamp time given to
// export, and it is options.now for import, so no output depends on the real clock.
const DateTime kNow(2024, 5, 15, 10, 0, 0);

// Serialises the whole document through documentjson, so comparing two of these strings compares
// every field of every record plus the document-wide values.
std::string Json(CAlarmDoc& doc) {
    return QJsonDocument(documentjson::ToJson(doc)).toJson().toStdString();
}

class CalendarRoundTripTest : public ::testing::Test {
protected:
    // Exports `doc`, imports the text into a new document and expects the
    // same JSON and the same file bytes.
    void ExpectRoundTrip() {
        const std::string ics = CalendarExport::ToText(doc, kNow);
        CAlarmDoc back(clock);
        back.SetDefaultShowSeconds(7);  // never seen: every field is in the file
        CalendarImport::Options options;
        options.now = kNow;
        options.takeDocumentValues = true;
        // takeDocumentValues is set because the JSON comparison below also covers the document's
        // own values: date format, quick strings and countdown.
        const CalendarImport::Result r = CalendarImport::FromText(ics, back, options);
        ASSERT_TRUE(r.ok) << r.error;
        // Each exported reminder and day note must come back as exactly one record.
        EXPECT_EQ(r.reminders, doc.GetAlarmCount());
        EXPECT_EQ(r.dayNotes, doc.GetDayCount());
        EXPECT_EQ(Json(back), Json(doc));
        // The stored file form of both documents is written through the same code page, 1251, and
        // compared byte for byte.
        const CodePage& page = *CodePage::Get(1251);
        EXPECT_EQ(DocumentFile::ToBytes(back, page), DocumentFile::ToBytes(doc, page));
        // Nothing was lost that the summary should name, other than the
        // notices about programs and after-actions.
        for (const auto& e : r.summary.Entries()) {
            // Only these two issues may appear; any other entry fails and prints its key and
            // subject.
            EXPECT_TRUE(e.issue == ImportSummary::Issue::OpensProgram ||
                        e.issue == ImportSummary::Issue::AfterAction)
                << ImportSummary::Key(e.issue) << " " << e.subject;
        }
    }

    // Declared before doc so it is constructed first, since doc's initialiser is handed this
    // clock.
    ManualClock clock{kNow};
    CAlarmDoc doc{clock};
};

TEST_F(CalendarRoundTripTest, EveryFieldOfEveryKind) {
    CAlarmLine once = doc.MakeAlarm();
    once.m_dtTime = DateTime(2024, 5, 17, 9, 30, 15);
    // Cyrillic letters mixed with characters from the U+0080 to U+009F control range next to
    // U+00A9; another test expects such control characters dropped from the SUMMARY line, yet here
    // the JSON must still match exactly.
    once.m_strText =
        "\u0417\u0443\u0431\u043d\u043e\u0439 \u0432\u0440\u0430\u0447 \u0080\u00a9\u0082 "
        "\u0081x\u0082";
    once.m_strSound = "/home/u/Music/\u0440\u0456\u043d\u0433 tone.mp3";
    once.m_nShowSeconds = 123;
    once.m_bShowOSD = 0;
    once.m_strNotifier = "Blue";
    once.m_strWallpaper = "/pics/sea.jpg";
    once.m_strSticker = "Yellow note";
    once.m_nAfterAction = CAlarmLine::Restart;
    // Quotes, a semicolon and a comma all have meaning in iCalendar values, so the program path
    // exercises escaping.
    once.m_strProgram = "/usr/bin/gedit --new-window \"a;b,c\"";
    // Fired on a reminder dated two days after kNow, a state the export must carry unchanged.
    once.m_nState = CAlarmLine::Fired;
    doc.AddAlarm(once);

    CAlarmLine daily = doc.MakeAlarm();
    daily.m_dtTime = DateTime(2019, 1, 1, 7, 45, 30);
    daily.m_bDaily = 1;
    // 0x3E sets bits 1 to 5.
    daily.m_nWeekDays = 0x3E;
    // Semicolon, comma and backslash all need escaping in iCalendar text.
    daily.m_strText = "Wake up; go, now\\ok";
    doc.AddAlarm(daily);

    CAlarmLine timer = doc.MakeAlarm();
    timer.SetTimer(1, 30, DateTime(2024, 5, 15, 10, 15, 42));
    // Set again after SetTimer so the flag is 1 whatever SetTimer leaves in it.
    timer.m_bTimer = 1;
    timer.m_strText = "Tea";
    doc.AddAlarm(timer);

    CAlarmLine odd = doc.MakeAlarm();
    // A zero value with Invalid status; the status must survive as well as the number.
    odd.m_dtTime = DateTime(0.0, DateTime::Invalid);
    odd.m_nState = CAlarmLine::Inactive;
    // Newline, CRLF, percent, tab and byte 0x01 are characters that cannot stand raw in an
    // iCalendar line.
    odd.m_strText = "line1\nline2\r\n100%\ttab\x01";
    doc.AddAlarm(odd);

    // Daily and timer set together with an empty weekday mask and a Null time; the JSON match
    // shows export neither rejects nor normalises contradictory flags.
    CAlarmLine null = doc.MakeAlarm();
    null.m_dtTime = DateTime(0.0, DateTime::Null);
    null.m_strText = "";
    null.m_bDaily = 1;
    null.m_bTimer = 1;
    null.m_nWeekDays = 0;
    doc.AddAlarm(null);

    // 9 lies outside the named repeat kinds; the unknown value must come back unchanged.
    const int32_t repeats[] = {CDayInfo::Annual,   CDayInfo::Monthly, CDayInfo::Weekly,
                               CDayInfo::Interval, CDayInfo::Once,    9};
    // i runs 0 to 5 so each entry of repeats is used once; i also feeds type, weekday and interval
    // so every note differs.
    for (int i = 0; i < 6; ++i) {
        CDayInfo d = doc.MakeDay();
        d.m_strText =
            "\u0414\u0435\u043d\u044c " + std::to_string(i) + (i == 2 ? "\u0080\u00a7" : "");
        d.m_dtDate = DateTime(2000 + i, 2, 29 - i % 2);  // 29 February where it exists
        d.m_nRepeat = repeats[i];
        d.m_nType = i;
        d.m_nWeekDay = i;
        d.m_nInterval = i + 2;
        // Odd i get a wallpaper, multiples of 3 get no sticker and even i block wallpaper, so set
        // and empty values mix across the six notes.
        d.m_strWallpaper = i % 2 ? "/p/\u0444\u043e\u0442\u043e.png" : "";
        d.m_strSticker = i % 3 ? "Sticker" : "";
        d.m_bBlockWallpaper = i % 2 == 0;
        doc.AddDay(d);
    }
    CDayInfo invalidNote = doc.MakeDay();
    // Invalid status with a fractional value, a zero interval under Interval repeat and a type of
    // 17.
    invalidNote.m_dtDate = DateTime(12.5, DateTime::Invalid);
    invalidNote.m_nRepeat = CDayInfo::Interval;
    invalidNote.m_nInterval = 0;
    invalidNote.m_nType = 17;
    doc.AddDay(invalidNote);

    doc.m_strDateFormat = "%d.%m.%Y %%";
    // Empty first and last entries check that blank quick strings keep their places; the third
    // holds a newline.
    doc.m_QuickStrings = {"", "two", "\u0442\u0440\u0438\n\u0440\u044f\u0434\u043a\u0438", ""};
    doc.m_dtCountdown = DateTime(2024, 12, 31, 23, 59, 59);
    ExpectRoundTrip();
}

TEST_F(CalendarRoundTripTest, AnEmptyDocumentWithNoQuickStrings) {
    doc.m_QuickStrings.clear();
    doc.m_strDateFormat.clear();
    doc.m_dtCountdown = DateTime(0.0, DateTime::Null);
    ExpectRoundTrip();
}

TEST_F(CalendarRoundTripTest, GeneratedValuesOfEveryRange) {
    // Fixed seed so every run builds the same document and a failure can be repeated.
    std::mt19937_64 rng(20240515);
    std::uniform_real_distribution<double> ole(-700000.0, 3000000.0);
    std::uniform_int_distribution<int32_t> any(std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max());
    const std::string texts[] = {"",
                                 "plain",
                                 "\u041f\u0440\u0438\u0432\u0435\u0442, \u0441\u0432\u0456\u0442",
                                 "\u4e2d \U0001F600",
                                 "a\u0080b\u0081c\u0082",
                                 std::string(300, 'x'),
                                 "quote \" backslash \\ tab \t semicolon ; comma ,",
                                 " leading and trailing ",
                                 "%41 looks escaped"};
    // Used for the first six records only: NaN, negative zero, infinity, the smallest subnormal, a
    // near-maximum double and a large negative value.
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                          -0.0,
                          std::numeric_limits<double>::infinity(),
                          5e-324,
                          1e308,
                          -657435.0};
    // Each call draws from rng, so the order of text() calls below fixes which string each field
    // gets.
    const auto text = [&] { return texts[rng() % std::size(texts)]; };
    for (int i = 0; i < 150; ++i) {
        CAlarmLine a = doc.MakeAlarm();
        const double value = i < 6 ? odd[i] : ole(rng);
        // i % 3 cycles through the first three Status values.
        a.m_dtTime = DateTime(value, static_cast<DateTime::Status>(i % 3));
        // % keeps the sign of a negative draw, so states range from -3 to 3 (-7 % 4 is -3); the
        // day fields below get -8..8, -5..5 and -6..6 the same way.
        a.m_nState = any(rng) % 4;
        // Every fifth reminder stores a full 32-bit value in the timer flag, not just 0 or 1.
        a.m_bTimer = i % 5 == 0 ? any(rng) : i % 2;
        a.m_bDaily = i % 3 == 0;
        a.m_nTimerMinutes = any(rng);
        a.m_strText = text();
        a.m_strSound = text();
        a.m_nShowSeconds = any(rng);
        a.m_bShowOSD = any(rng) % 2;
        a.m_strNotifier = text();
        a.m_strWallpaper = text();
        a.m_strSticker = text();
        a.m_nAfterAction = any(rng) % 6;
        a.m_strProgram = text();
        a.m_nWeekDays = any(rng);
        doc.AddAlarm(a);

        CDayInfo d = doc.MakeDay();
        d.m_strText = text();
        d.m_dtDate = DateTime(i < 6 ? odd[i] : ole(rng), static_cast<DateTime::Status>(i % 3));
        d.m_nWeekDay = any(rng) % 9;
        d.m_nInterval = i % 4 == 0 ? any(rng) : i % 40;
        d.m_nRepeat = any(rng) % 6;
        d.m_nType = any(rng) % 7;
        d.m_strWallpaper = text();
        d.m_strSticker = text();
        d.m_bBlockWallpaper = i % 2 == 1;
        doc.AddDay(d);
    }
    doc.m_QuickStrings = {text(), text(), text(), text(), text()};
    doc.m_strDateFormat = text();
    doc.m_dtCountdown = DateTime(ole(rng), DateTime::Invalid);
    ExpectRoundTrip();
}

TEST_F(CalendarRoundTripTest, ExportIsTheSameForTheSameDocument) {
    CAlarmLine a = doc.MakeAlarm();
    a.m_strText = "same";
    doc.AddAlarm(a);
    // The same line added twice gives two records with equal fields.
    doc.AddAlarm(a);
    const std::string first = CalendarExport::ToText(doc, kNow);
    // Two exports at the same kNow must give identical text, UIDs and DTSTAMP included.
    EXPECT_EQ(CalendarExport::ToText(doc, kNow), first);
    // Two equal reminders still get UIDs of their own.
    const size_t uid1 = first.find("UID:");
    // Searching from just past the first match finds the second UID.
    const size_t uid2 = first.find("UID:", uid1 + 1);
    ASSERT_NE(uid2, std::string::npos);
    // Each UID runs from "UID:" up to the CR that ends its line.
    EXPECT_NE(first.substr(uid1, first.find('\r', uid1) - uid1),
              first.substr(uid2, first.find('\r', uid2) - uid2));
}

// A file exported earlier (tests/data/interchange/exported.ics, written by
// zorvane-tool ics export) reads back to the dump of the document it came from.
TEST_F(CalendarRoundTripTest, AStoredExportReadsBackToItsDump) {
    const auto read = [](const char* name) {
        // Binary mode keeps the stored CRLF line ends.
        std::ifstream in(std::filesystem::path(ZRV_TEST_DATA) / "interchange" / name,
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    CalendarImport::Options options;
    options.now = kNow;
    options.takeDocumentValues = true;
    // Imported into the empty fixture doc, so the result must equal the dump with nothing else in
    // it.
    const auto r = CalendarImport::FromText(read("exported.ics"), doc, options);
    ASSERT_TRUE(r.ok) << r.error;
    const QJsonObject dump =
        QJsonDocument::fromJson(QByteArray::fromStdString(read("exported.json"))).object();
    // A missing or unparsable JSON file gives an empty object; stop rather than compare against
    // it.
    ASSERT_FALSE(dump.isEmpty());
    // The dump is re-serialised through QJsonDocument::toJson the same way Json() is, so layout in
    // the stored file does not matter.
    EXPECT_EQ(Json(doc), QJsonDocument(dump).toJson().toStdString());
}

// What other calendars see of an exported document.
TEST_F(CalendarRoundTripTest, OtherCalendarsSeeEventsAlarmsAndRules) {
    CAlarmLine once = doc.MakeAlarm();
    once.m_dtTime = DateTime(2024, 5, 17, 9, 30, 0);
    once.m_strText = "Dentist \u0080\u00a9\u0082";
    doc.AddAlarm(once);
    CAlarmLine daily = doc.MakeAlarm();
    daily.m_bDaily = 1;
    // May 15 is not in the mask, so the series is expected to start on Friday May 17, with the 10
    // seconds dropped: DTSTART 20240517T074500.
    daily.m_dtTime = DateTime(2024, 5, 15, 7, 45, 10);  // a Wednesday
    daily.m_nWeekDays = 0x22;                           // Monday and Friday
    doc.AddAlarm(daily);
    CAlarmLine off = doc.MakeAlarm();
    off.m_nState = CAlarmLine::Inactive;
    doc.AddAlarm(off);
    CDayInfo weekly = doc.MakeDay();
    // Tuesday May 14 with weekday Friday: the expected all-day event starts Friday May 17 and ends
    // May 18, repeating weekly on FR.
    weekly.m_dtDate = DateTime(2024, 5, 14);  // a Tuesday
    weekly.m_nRepeat = CDayInfo::Weekly;
    weekly.m_nWeekDay = 4;  // Friday
    weekly.m_nType = CDayInfo::Holiday;
    doc.AddDay(weekly);
    CDayInfo every = doc.MakeDay();
    every.m_dtDate = DateTime(2024, 5, 1);
    every.m_nRepeat = CDayInfo::Interval;
    every.m_nInterval = 3;
    doc.AddDay(every);

    const std::string ics = CalendarExport::ToText(doc, kNow);
    // U+0080 and U+0082 are expected gone from SUMMARY while U+00A9 stays; DTSTAMP expects kNow at
    // 10:00 written as 08:00 UTC, a two-hour offset from local time.
    for (const char* line :
         {"BEGIN:VCALENDAR\r\n", "VERSION:2.0\r\n", "SUMMARY:Dentist \u00a9\r\n",
          "DTSTART:20240517T093000\r\n", "ACTION:DISPLAY\r\n", "TRIGGER:PT0S\r\n",
          // The series starts on the first day it fires, at the minute.
          "DTSTART:20240517T074500\r\n", "RRULE:FREQ=WEEKLY;BYDAY=MO,FR\r\n",
          "DTSTART;VALUE=DATE:20240517\r\n", "DTEND;VALUE=DATE:20240518\r\n",
          "RRULE:FREQ=WEEKLY;BYDAY=FR\r\n", "CATEGORIES:Holiday\r\n",
          "RRULE:FREQ=DAILY;INTERVAL=3\r\n", "DTSTAMP:20240515T080000Z\r\n"}) {
        EXPECT_NE(ics.find(line), std::string::npos) << line;
    }
    // Three reminders, two of them with alarms: the inactive one has none.
    size_t alarms = 0;
    // Advancing from at + 1 moves past each match, so every VALARM is counted once.
    for (size_t at = ics.find("BEGIN:VALARM"); at != std::string::npos;
         at = ics.find("BEGIN:VALARM", at + 1)) {
        ++alarms;
    }
    EXPECT_EQ(alarms, 2u);
}

}  // namespace
