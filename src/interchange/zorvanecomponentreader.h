#pragma once

#include <libical/ical.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "interchange/importedrecords.h"
#include "interchange/importsummary.h"
#include "model/datetime.h"

class CAlarmDoc;

// Reads back what this program wrote: a component marked X-ZORVANE-KIND
// gives exactly one record with every field as it was stored; a value that
// cannot be read keeps the new record's default and is named in the summary.
class ZorvaneComponentReader {
public:
    ZorvaneComponentReader(const CAlarmDoc& doc, ImportSummary& summary, ImportedRecords& out);

    // False when `component` is not one of this program's (no known kind).
    bool Read(icalcomponent* component, icalcomponent* calendar);

    // The document's own values a calendar carries.
    struct DocumentValues {
        std::string dateFormat;
        std::vector<std::string> quickStrings;
        DateTime countdown;
    };
    // Nothing when the calendar was not written by this program.
    static std::optional<DocumentValues> ReadDocumentValues(icalcomponent* calendar,
                                                            ImportSummary& summary);

    // More quick-paste strings than this are not believed.
    static constexpr int32_t kMaxQuickStrings = 10000;

private:
    // The X properties of one component: name to raw value, the first of each.
    using Values = std::map<std::string, std::string>;
    static Values XValues(icalcomponent* component);

    void ReadReminder(icalcomponent* component, icalcomponent* calendar, const Values& values);
    void ReadDayNote(icalcomponent* component, icalcomponent* calendar, const Values& values);

    const CAlarmDoc& m_doc;
    ImportSummary& m_summary;
    ImportedRecords& m_out;
};
