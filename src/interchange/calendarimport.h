#pragma once

#include <string>
#include <string_view>

#include "interchange/importsummary.h"
#include "model/datetime.h"

class CAlarmDoc;

// Reads an iCalendar stream (through libical) into the document: what this
// program exported comes back as it was, items of other calendars as
// reminders and day notes (see ForeignComponentReader). The records are
// added after the document's own; a stream libical cannot read, or reads
// with errors, is refused and the document is left as it was.
class CalendarImport {
public:
    struct Options {
        // Which occurrences of repeating items are still to come.
        DateTime now;
        // Whether the file's date format, quick-paste strings and countdown
        // replace the document's (a new document), or are only reported
        // when they differ (adding to one the user already has).
        bool takeDocumentValues = false;
    };

    struct Result {
        bool ok = false;
        // Why the stream was refused: libical's reason where it gives one.
        std::string error;
        size_t reminders = 0;  // added to the document
        size_t dayNotes = 0;
        ImportSummary summary;  // what could not be taken as it stood
    };

    static Result FromText(std::string_view text, CAlarmDoc& doc, const Options& options);
    // As FromText; the error names the file.
    static Result FromFile(const std::string& path, CAlarmDoc& doc, const Options& options);

    // Larger files are refused rather than read.
    static constexpr size_t kMaxFileSize = size_t{64} << 20;
};
