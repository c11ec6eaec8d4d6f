#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "interchange/calendarlines.h"
#include "interchange/importsummary.h"
#include "interchange/itemuids.h"
#include "model/datetime.h"

class CAlarmDoc;

// Reads an iCalendar stream (through libical) into the document: what this
// program exported comes back as it was, items of other calendars as
// reminders and day notes (see ForeignComponentReader). The records are
// added after the document's own. A stream that is not iCalendar data is
// refused and the document is left as it was. Of one that is, a line libical
// cannot read is left out and named in the summary (UnreadableLines); an item
// whose start, end, repeat rule or alarm moment was such a line is left out
// whole and named. Only when that leaves nothing at all to take is the
// calendar refused, with libical's reason.
//
// Time and memory stay bounded whatever the stream holds: streams over
// CalendarLines' limits (size, lines, nesting) are refused before libical
// reads them, a calendar's costly time zones are not used (TimeZoneCost),
// and the occurrences walked to find a repeating item's next one are
// limited per item and per import. An import may run on any thread (one
// import per document at a time), tells how far it has come, and stops soon
// after it is asked to.
class CalendarImport {
public:
    struct Options {
        // Which occurrences of repeating items are still to come.
        DateTime now;
        // Whether the file's date format, quick-paste strings and countdown
        // replace the document's (a new document), or are only reported
        // when they differ (adding to one the user already has).
        bool takeDocumentValues = false;
        // Told on the importing thread how much of the import is done, from
        // 0 to 1, rising by a hundredth or more at a time; may be empty.
        std::function<void(double done)> progress;
        // When set, from any thread, the import stops within a small part of
        // a second and fails with kCancelled, the document as it was.
        const std::atomic<bool>* cancel = nullptr;
        // The UIDs of the document's records (see ItemUids): an item with
        // one of them replaces that record instead of being added, so the
        // same calendar read twice gives no duplicates. May be null.
        const ItemUids* uids = nullptr;
    };

    struct Result {
        bool ok = false;
        // Why the stream was refused: libical's reason where it gives one.
        std::string error;
        // The import was asked to stop (the error is then kCancelled).
        bool cancelled = false;
        size_t reminders = 0;  // added to the document
        size_t dayNotes = 0;
        // Records replaced by an item of the same UID (not counted above).
        size_t updated = 0;
        // The UID of each record added, in the order added (reminders,
        // then day notes).
        ItemUids addedUids;
        ImportSummary summary;  // what could not be taken as it stood
    };

    static Result FromText(std::string_view text, CAlarmDoc& doc, const Options& options);
    // As FromText; the error names the file.
    static Result FromFile(const std::string& path, CAlarmDoc& doc, const Options& options);

    // Larger files are refused rather than read.
    static constexpr size_t kMaxFileSize = CalendarLines::kMaxSize;
    static constexpr const char* kCancelled = "the import was cancelled";

private:
    static Result Import(std::string text, CAlarmDoc& doc, const Options& options);
};
