#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "interchange/calendarevent.h"
#include "interchange/calendarimport.h"
#include "model/alarmdoc.h"
#include "model/datetime.h"
#include "model/sharedstring.h"

// The loadable module that holds the iCalendar import and export and libical
// under them. The program loads it when the user first imports or exports
// (see LoadedCalendarInterchange), so an idle program carries no libical.
// Both sides are this program, built by the same compiler with the same
// flags: the entries take its own types by reference. The module keeps no
// state of its own; what the program's document and clock hold is reached
// through the document passed in, and the records' shared texts through the
// program's table (useStrings).

// The module's file name.
inline constexpr const char* kCalendarModuleFile = "libzrvcalendar.so";
// Its one export, found by name.
inline constexpr const char* kCalendarModuleEntry = "ZrvCalendarModule";
// Raised whenever the entries or what they mean change.
inline constexpr uint32_t kCalendarModuleVersion = 5;

// The sizes of the types that cross, so that a module built from other
// headers (an older installation found first) is refused, not called.
constexpr uint32_t CalendarModuleLayout() {
    return static_cast<uint32_t>(sizeof(CAlarmDoc) * 1000003u + sizeof(CAlarmLine) * 10007u +
                                 sizeof(CDayInfo) * 101u + sizeof(CalendarImport::Result) * 7u +
                                 sizeof(CalendarImport::Options) + sizeof(DateTime) * 3u +
                                 sizeof(CalendarEvent::Item) * 13u);
}

// The same as CalendarImport::FromText and FromFile, CalendarExport::ToText
// and WriteFile, and CalendarEvent's Read, two Writes and Title.
struct CalendarModuleEntries {
    uint32_t version;
    uint32_t layout;
    CalendarImport::Result (*fromText)(std::string_view text, CAlarmDoc& doc,
                                       const CalendarImport::Options& options);
    CalendarImport::Result (*fromFile)(const std::string& path, CAlarmDoc& doc,
                                       const CalendarImport::Options& options);
    std::string (*toText)(const CAlarmDoc& doc, const DateTime& stamp);
    bool (*writeFile)(const std::string& path, const CAlarmDoc& doc, const DateTime& stamp,
                      std::string* error, const ItemUids* uids);
    CalendarEvent::Item (*readEvent)(std::string_view resource, const DateTime& now);
    std::string (*writeReminderEvent)(const CAlarmLine& a, const std::string& uid,
                                      const DateTime& now, const std::string& base, bool foreign,
                                      const DateTime& snoozedUntil, bool otherTurnedOff);
    std::string (*writeNoteEvent)(const CDayInfo& d, const std::string& uid, const DateTime& now,
                                  const std::string& base, bool foreign);
    std::string (*eventTitle)(const CalendarEvent::Item& item);
    // Called before any other entry, with the program's table of the records'
    // shared texts (SharedString), so that texts cross as the same numbers.
    void (*useStrings)(SharedString::Table* table);
};

extern "C" {
// The module's entries; they stay valid while the module is loaded.
const CalendarModuleEntries* ZrvCalendarModule();
}
