/*
 * Routes each EventMapping call to the iCalendar module, which is loaded on the first call and
 * then kept. A mutex serializes access to that loader. When the module cannot be loaded, reads
 * carry the reason in the item's error, and writes and titles come back empty.
 */
#include "sync/eventmapping.h"

#include <mutex>

#include "interchange/calendarmodule.h"
#include "interchange/loadedcalendarinterchange.h"

namespace {

// The module's entries, loaded at the first call and kept; null, and why,
// when it cannot be loaded.
const CalendarModuleEntries* Module(std::string* error) {
    static std::mutex guard;
    static LoadedCalendarInterchange module;
    const std::lock_guard<std::mutex> lock(guard);
    std::string why;
    // Asked on every call, so a failed load reports its reason each time instead of only once.
    const CalendarModuleEntries* entries = module.Entries(why);
    if (entries == nullptr && error != nullptr) {
        *error = why;
    }
    return entries;
}

}  // namespace

bool EventMapping::Available(std::string* error) {
    return Module(error) != nullptr;
}

EventMapping::Item EventMapping::Read(std::string_view resource, const DateTime& now) {
    Item item;
    // The loader's reason goes straight into the returned item's error, which is how a caller
    // tells a failed read.
    if (const CalendarModuleEntries* entries = Module(&item.error)) {
        return entries->readEvent(resource, now);
    }
    return item;
}

std::string EventMapping::Write(const CAlarmLine& a, const std::string& uid, const DateTime& now,
                                const std::string& base, bool foreign, const DateTime& snoozedUntil,
                                bool otherTurnedOff) {
    const CalendarModuleEntries* entries = Module(nullptr);
    // An empty resource tells the caller the module was not available.
    return entries != nullptr ? entries->writeReminderEvent(a, uid, now, base, foreign,
                                                            snoozedUntil, otherTurnedOff)
                              : std::string();
}

std::string EventMapping::Write(const CDayInfo& d, const std::string& uid, const DateTime& now,
                                const std::string& base, bool foreign) {
    const CalendarModuleEntries* entries = Module(nullptr);
    return entries != nullptr ? entries->writeNoteEvent(d, uid, now, base, foreign) : std::string();
}

std::string EventMapping::Title(const Item& item) {
    const CalendarModuleEntries* entries = Module(nullptr);
    return entries != nullptr ? entries->eventTitle(item) : std::string();
}
