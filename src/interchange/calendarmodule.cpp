/*
 * Publishes one constant table of entry points: kEntries carries the version and layout numbers
 * the loader checks, then pointers to the import, export and event functions, and
 * ZrvCalendarModule hands out its address.
 */
#include "interchange/calendarmodule.h"

#include "interchange/calendarexport.h"

namespace {

using WriteReminder = std::string (*)(const CAlarmLine&, const std::string&, const DateTime&,
                                      const std::string&, bool, const DateTime&, bool);
using WriteNote = std::string (*)(const CDayInfo&, const std::string&, const DateTime&,
                                  const std::string&, bool);

// The casts through WriteReminder and WriteNote pick which overload of CalendarEvent::Write fills
// each slot. The order of entries must follow the fields of CalendarModuleEntries.
constexpr CalendarModuleEntries kEntries{
    kCalendarModuleVersion,
    CalendarModuleLayout(),
    &CalendarImport::FromText,
    &CalendarImport::FromFile,
    &CalendarExport::ToText,
    &CalendarExport::WriteFile,
    &CalendarEvent::Read,
    static_cast<WriteReminder>(&CalendarEvent::Write),
    static_cast<WriteNote>(&CalendarEvent::Write),
    &CalendarEvent::Title,
    &SharedString::UseTable,
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const CalendarModuleEntries* ZrvCalendarModule() {
    return &kEntries;
}
}
