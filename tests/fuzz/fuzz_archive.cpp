// Feeds arbitrary bytes to the document reader. Whatever it accepts must write
// back and read again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"

namespace {
class FixedClock final : public Clock {
public:
    DateTime Now() const override { return DateTime(2024, 5, 15, 10, 0, 0); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CodePage& codePage = *CodePage::Get(1251);
    static const FixedClock clock;
    CAlarmDoc doc(clock);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!DocumentFile::FromBytes(bytes, codePage, doc, "fuzz").ok) {
        return 0;
    }
    // Exercise the look-ups over whatever dates the input held.
    for (CAlarmLine* a = doc.GetFirstAlarm(); a; a = doc.GetNextAlarm()) {
        a->IsActiveAt(a->m_dtTime);
        a->IsEnabledToday(a->m_dtTime);
        doc.GetDayNotesText(a->m_dtTime);
    }
    const std::string written = DocumentFile::ToBytes(doc, codePage);
    CAlarmDoc again(clock);
    if (!DocumentFile::FromBytes(written, codePage, again, "again").ok ||
        DocumentFile::ToBytes(again, codePage) != written) {
        std::abort();
    }
    return 0;
}
