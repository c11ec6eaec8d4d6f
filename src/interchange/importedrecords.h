#pragma once

#include <vector>

#include "model/alarmline.h"
#include "model/dayinfo.h"

// What an import has read so far, in file order; it joins the document only
// once the whole file has been read.
struct ImportedRecords {
    std::vector<CAlarmLine> alarms;
    std::vector<CDayInfo> days;
};
