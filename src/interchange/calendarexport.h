#pragma once

#include <string>

#include "interchange/itemuids.h"
#include "model/datetime.h"

class CAlarmDoc;

// The document as an iCalendar stream that other calendars understand and
// this program reads back to an equal document:
// - a one-time or timer reminder is a VEVENT at its moment with a display
//   alarm; a daily one repeats weekly on its weekdays, until the end of the
//   calendar series it came from, where it carries one (RepeatEnd); a
//   reminder switched off, or done at the moment of the export (rung, its
//   window over), has no alarm;
// - a day note is an all-day VEVENT repeating as the note does, its type
//   as CATEGORIES;
// - every field, and the document's date format, quick-paste strings and
//   countdown, also as X-ZORVANE-* properties in an exact form.
// Times are floating: the document's times are the local wall clock's.
class CalendarExport {
public:
    // `stamp` (local time) becomes each item's DTSTAMP, and is the moment
    // that tells which reminders are done.
    static std::string ToText(const CAlarmDoc& doc, const DateTime& stamp);
    // The same with the records' own UIDs where `uids` has them, so that a
    // calendar that read an earlier export updates its items rather than
    // adding them again; records without one get a UID from their content.
    static std::string ToText(const CAlarmDoc& doc, const DateTime& stamp, const ItemUids* uids);
    // Replaces the file at `path` whole; on failure `error` names the file
    // and says why, and nothing is left behind. `uids` as for ToText.
    static bool WriteFile(const std::string& path, const CAlarmDoc& doc, const DateTime& stamp,
                          std::string* error, const ItemUids* uids = nullptr);
};
