#pragma once

#include <optional>

#include "model/alarmline.h"
#include "model/dayinfo.h"

// Three-way merge of one record changed both here and on the server,
// against the copy both started from, field by field: a field changed on one
// side only takes that change; a turn-off made on either side stays; where
// the text or the moment changed differently on both sides, the server's
// copy wins and the local one comes back as a conflict copy, so nothing the
// user wrote is lost.
template <typename Record>
struct MergeResult {
    Record merged;
    std::optional<Record> conflictCopy;
};

class ItemMerge {
public:
    static MergeResult<CAlarmLine> Merge(const CAlarmLine& base, const CAlarmLine& mine,
                                         const CAlarmLine& theirs);
    static MergeResult<CDayInfo> Merge(const CDayInfo& base, const CDayInfo& mine,
                                       const CDayInfo& theirs);
};
