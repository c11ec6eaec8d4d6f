#pragma once

#include <string>

#include "model/datetime.h"

class CAlarmLine;

// One reminder of the alarm on screen as the turn-off dialog names it: which
// record, the start of the window it is showing in, and its text. The record
// and the window start together say which showing is meant, so a turn-off or
// postponement chosen for it never reaches a reminder that began showing later
// (nor the same daily reminder on another day, nor one already postponed).
struct ShowingReminder {
    const CAlarmLine* alarm = nullptr;  // compared with the document's records, never read through
    DateTime start;
    std::string text;

    bool SameShowing(const ShowingReminder& other) const {
        return alarm == other.alarm && start == other.start;
    }
};
