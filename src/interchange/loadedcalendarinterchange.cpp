#include "interchange/loadedcalendarinterchange.h"

#include <utility>

#include "interchange/calendarmodule.h"

const char* const LoadedCalendarInterchange::kDefaultFile = kCalendarModuleFile;

LoadedCalendarInterchange::LoadedCalendarInterchange(std::string folder, std::string fileName)
    : m_module(std::move(folder), std::move(fileName)) {}

const CalendarModuleEntries* LoadedCalendarInterchange::Entries(std::string& error) {
    const CalendarModuleEntries* entries = m_module.FindEntries<CalendarModuleEntries>(
        kCalendarModuleEntry, kCalendarModuleVersion, CalendarModuleLayout(), kLoadFailed, error);
    if (entries != nullptr) {
        entries->useStrings(SharedString::CurrentTable());
    }
    return entries;
}

CalendarImport::Result LoadedCalendarInterchange::FromText(std::string_view text, CAlarmDoc& doc,
                                                           const CalendarImport::Options& options) {
    CalendarImport::Result result;
    if (const CalendarModuleEntries* entries = Entries(result.error)) {
        result = entries->fromText(text, doc, options);
    }
    return result;
}

CalendarImport::Result LoadedCalendarInterchange::FromFile(const std::string& path, CAlarmDoc& doc,
                                                           const CalendarImport::Options& options) {
    CalendarImport::Result result;
    if (const CalendarModuleEntries* entries = Entries(result.error)) {
        result = entries->fromFile(path, doc, options);
    }
    return result;
}

std::optional<std::string> LoadedCalendarInterchange::ToText(const CAlarmDoc& doc,
                                                             const DateTime& stamp,
                                                             std::string* error) {
    std::string why;
    const CalendarModuleEntries* entries = Entries(why);
    if (entries == nullptr) {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    }
    return entries->toText(doc, stamp);
}

bool LoadedCalendarInterchange::WriteFile(const std::string& path, const CAlarmDoc& doc,
                                          const DateTime& stamp, std::string* error,
                                          const ItemUids* uids) {
    std::string why;
    const CalendarModuleEntries* entries = Entries(why);
    if (entries == nullptr) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    }
    return entries->writeFile(path, doc, stamp, error, uids);
}
