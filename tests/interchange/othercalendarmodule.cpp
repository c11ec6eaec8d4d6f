// The calendar module's export as a module built from other headers would
// give it: the loader must refuse these entries, never call them.
#include "interchange/calendarmodule.h"

namespace {

constexpr CalendarModuleEntries kEntries{kCalendarModuleVersion,
                                         CalendarModuleLayout() + 1,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const CalendarModuleEntries* ZrvCalendarModule() {
    return &kEntries;
}
}
