// Feeds arbitrary bytes to what the sync reads from a server: the multistatus
// answer, and the calendar data inside it. Every input must be answered, an
// answer that does not read with a reason.
#include <cstdint>
#include <cstdlib>

#include "sync/davxml.h"
#include "sync/eventmapping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DavXml::Multistatus ms = DavXml::Parse(bytes);
    if (!ms.ok && ms.error.isEmpty()) {
        std::abort();
    }
    const DateTime now(2024, 6, 3, 9, 0, 0);
    for (const DavXml::Resource& r : ms.resources) {
        if (r.calendarData.isEmpty()) {
            continue;
        }
        const EventMapping::Item item = EventMapping::Read(r.calendarData.toStdString(), now);
        if (item.ok != item.error.empty()) {
            std::abort();  // taken with a reason, or refused without one
        }
        if (item.ok && !item.reminder && !item.note) {
            std::abort();
        }
    }
    return 0;
}
