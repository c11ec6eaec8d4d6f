#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interchange/calendarimport.h"
#include "model/datetime.h"
#include "platform/ownmodule.h"

class CAlarmDoc;
struct CalendarModuleEntries;

// iCalendar import and export through the module that holds them (see
// calendarmodule.h): libical is loaded with the first import or export, not
// with the program, which idles for hours without it. The module is looked
// for by its bare name, then in `folder`, and stays loaded once found. Each
// call answers as CalendarImport or CalendarExport would; when the module
// cannot be loaded, it fails with a reason that begins with kLoadFailed and
// leaves the document and the files as they were.
class LoadedCalendarInterchange {
public:
    explicit LoadedCalendarInterchange(std::string folder = {},
                                       std::string fileName = kDefaultFile);

    CalendarImport::Result FromText(std::string_view text, CAlarmDoc& doc,
                                    const CalendarImport::Options& options);
    CalendarImport::Result FromFile(const std::string& path, CAlarmDoc& doc,
                                    const CalendarImport::Options& options);
    // The calendar text; nothing, and why in `error`, without the module.
    std::optional<std::string> ToText(const CAlarmDoc& doc, const DateTime& stamp,
                                      std::string* error);
    bool WriteFile(const std::string& path, const CAlarmDoc& doc, const DateTime& stamp,
                   std::string* error, const ItemUids* uids = nullptr);

    // Whether the module has been loaded (by an import or export).
    bool IsLoaded() const { return m_module.IsOpen(); }

    // The module's entries, loading it when needed; null, with the reason
    // (beginning with kLoadFailed) in `error`, without it.
    const CalendarModuleEntries* Entries(std::string& error);

    static const char* const kDefaultFile;
    static constexpr const char* kLoadFailed = "iCalendar support could not be loaded: ";

private:
    OwnModule m_module;
};
