#include "interchange/calendarmodule.h"

#include "interchange/calendarexport.h"

namespace {

constexpr CalendarModuleEntries kEntries{
    kCalendarModuleVersion,    CalendarModuleLayout(),  &CalendarImport::FromText,
    &CalendarImport::FromFile, &CalendarExport::ToText, &CalendarExport::WriteFile,
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const CalendarModuleEntries* ZrvCalendarModule() {
    return &kEntries;
}
}
