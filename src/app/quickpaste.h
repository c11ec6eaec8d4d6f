#pragma once

#include <string>

class CAlarmDoc;
class NowPlayingSource;

// The texts that quick paste (Ctrl+Shift+1, 2, 3) and "Copy Date" put on the
// clipboard. Both take the time from the document's clock.
struct QuickPasteText {
    bool ok = true;
    std::string text;
    std::string message;  // why there is no text, when not ok
};

// Quick-paste string `index` expanded (ExpandFormat) and formatted with the
// current local time. An index beyond the document's strings is an error.
// `player` may be null.
QuickPasteText PasteQuickStringText(const CAlarmDoc& doc, int index, NowPlayingSource* player);

// The current local time in the document's date format; date-time codes only,
// none of the program's own placeholders.
std::string CopyDateToClipboardText(const CAlarmDoc& doc);
