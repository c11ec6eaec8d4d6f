#pragma once

#include <string>
#include <vector>

#include "model/alarmline.h"
#include "model/dayinfo.h"

// What an import has read so far, in file order; it joins the document only
// once the whole file has been read.
struct ImportedRecords {
    std::vector<CAlarmLine> alarms;
    std::vector<CDayInfo> days;
    // The UID of the item each record came from ("" when it had none), by
    // the same index.
    std::vector<std::string> alarmUids;
    std::vector<std::string> dayUids;
};
