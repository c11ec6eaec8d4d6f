#pragma once

#include "model/datetime.h"

class CAlarmLine;

// A reminder's window around a moment: the one that contains it when there
// is one, else today's. A window is the seconds that follow the reminder's
// time, so one that starts before midnight runs on into the next day; a
// daily reminder's day filter applies to the day its window starts.
struct AlarmWindow {
    DateTime start;
    DateTime end;
    bool due = false;  // contains the moment, on a day the reminder is on

    static AlarmWindow At(const CAlarmLine& alarm, const DateTime& now);
};
