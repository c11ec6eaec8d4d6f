#include "alarm/alarmwindow.h"

#include "model/alarmline.h"

namespace {
// Day 0 of the date scale, 1899-12-30, was a Saturday; 0 is Sunday.
int WeekdayOf(int64_t day) {
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}
}  // namespace

AlarmWindow AlarmWindow::At(const CAlarmLine& alarm, const DateTime& now) {
    // A window the user opened late (a missed reminder shown now) stands in for
    // the reminder's own while it lasts; then its own windows count again.
    if (const DateTime late = alarm.GetLateStart(); late.IsValid() && late <= now) {
        const DateTime end = alarm.WindowEnd(late);
        if (end.IsValid() && !(end < now)) {
            return {late, end, true};
        }
    }
    if (!alarm.m_bDaily) {
        // One window, at its own time: the date it ends on does not matter.
        AlarmWindow w{alarm.m_dtTime, alarm.WindowEnd(alarm.m_dtTime)};
        w.due = now.IsValid() && w.start.IsValid() && w.start <= now && w.end.IsValid() &&
                !(w.end < now);
        return w;
    }
    int64_t today = 0, storedDay = 0;
    int nowSecond = 0, storedSecond = 0;
    if (!now.GetDayAndSeconds(today, nowSecond) ||
        !alarm.m_dtTime.GetDayAndSeconds(storedDay, storedSecond)) {
        return {DateTime::MakeInvalid(), DateTime::MakeInvalid()};
    }
    const int startSecond = storedSecond - storedSecond % 60;
    // The latest start at or before now on a day the reminder is on; an earlier
    // start has an earlier end, so if that window has closed every one has.
    // Within a week every day it is on has come round.
    int64_t day = startSecond <= nowSecond ? today : today - 1;
    for (int i = 0; i < 7; ++i, --day) {
        const DateTime start = DateTime::FromDayAndSeconds(day, startSecond);
        const DateTime end = alarm.WindowEnd(start);
        if (!end.IsValid() || end < now) {
            break;
        }
        if (alarm.IsEnabledOn(day, WeekdayOf(day))) {
            return {start, end, true};
        }
    }
    const DateTime start = DateTime::FromDayAndSeconds(today, startSecond);
    return {start, alarm.WindowEnd(start)};
}
