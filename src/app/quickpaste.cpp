#include "app/quickpaste.h"

#include "app/textplaceholders.h"
#include "model/alarmdoc.h"
#include "model/datetime.h"

QuickPasteText PasteQuickStringText(const CAlarmDoc& doc, int index, NowPlayingSource* player) {
    if (index < 0 || static_cast<size_t>(index) >= doc.m_QuickStrings.size()) {
        return {
            false,
            {},
            "Invalid argument: there is no quick-paste string " + std::to_string(index + 1) + "."};
    }
    // One reading of the clock for every step, so the names, the countdown and
    // the formatted fields agree even at midnight.
    const DateTime now = doc.clock().Now();
    std::string text =
        ExpandFormat(doc.m_QuickStrings[static_cast<size_t>(index)], doc, now, player);
    text = ReplaceCyrillicPlaceholders(std::move(text), now);
    return {true, now.Format(text), {}};
}

std::string CopyDateToClipboardText(const CAlarmDoc& doc) {
    return doc.clock().Now().Format(doc.m_strDateFormat);
}
