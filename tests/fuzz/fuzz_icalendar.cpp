// Feeds arbitrary bytes to the iCalendar importer. Whatever it refuses must
// leave the document empty; whatever it reads must export, import and export
// again to the very same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "interchange/calendarexport.h"
#include "interchange/calendarimport.h"
#include "model/alarmdoc.h"

namespace {
class FixedClock final : public Clock {
public:
    DateTime Now() const override { return DateTime(2024, 5, 15, 10, 0, 0); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FixedClock clock;
    CalendarImport::Options options;
    options.now = clock.Now();
    options.takeDocumentValues = true;
    CAlarmDoc doc(clock);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CalendarImport::Result r = CalendarImport::FromText(bytes, doc, options);
    if (!r.ok) {
        if (doc.GetAlarmCount() + doc.GetDayCount() != 0 || r.error.empty()) {
            std::abort();
        }
        return 0;
    }
    r.summary.ToText();
    const std::string exported = CalendarExport::ToText(doc, clock.Now());
    CAlarmDoc again(clock);
    if (!CalendarImport::FromText(exported, again, options).ok ||
        CalendarExport::ToText(again, clock.Now()) != exported) {
        std::abort();
    }
    return 0;
}
