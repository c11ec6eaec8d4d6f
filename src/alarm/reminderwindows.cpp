#include "alarm/reminderwindows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "alarm/alarmwindow.h"
#include "model/alarmdoc.h"
#include "model/alarmline.h"
#include "model/datetimespan.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Local wall-clock time as whole seconds on one line, so windows are compared
// with integer arithmetic.
bool ToSeconds(const DateTime& moment, int64_t& out) {
    int64_t day = 0;
    int seconds = 0;
    if (!moment.GetDayAndSeconds(day, seconds)) {
        return false;
    }
    out = day * kSecondsPerDay + seconds;
    return true;
}

int64_t DayOf(int64_t total) {
    return total >= 0 ? total / kSecondsPerDay : -((-total + kSecondsPerDay - 1) / kSecondsPerDay);
}

DateTime FromSeconds(int64_t total) {
    const int64_t day = DayOf(total);
    return DateTime::FromDayAndSeconds(day, static_cast<int>(total - day * kSecondsPerDay));
}

// Day 0 of the date scale, 1899-12-30, was a Saturday; 0 is Sunday.
int WeekdayOf(int64_t day) {
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

bool Daily(const CAlarmLine& alarm) {
    return alarm.m_bDaily != 0;
}

// The second of the day at which a daily reminder's windows open: its hour
// and minute, without seconds, as the tick takes them.
bool DailySecond(const CAlarmLine& alarm, int& second) {
    int64_t day = 0;
    if (!alarm.m_dtTime.GetDayAndSeconds(day, second)) {
        return false;
    }
    second -= second % 60;
    return true;
}

bool DayEnabled(const CAlarmLine& alarm, int64_t day) {
    return (alarm.m_nWeekDays >> WeekdayOf(day)) & 1;
}

}  // namespace

DateTime ReminderWindows::LastMissedStart(const CAlarmLine& alarm, const DateTime& since,
                                          const DateTime& now) {
    int64_t from = 0, to = 0;
    if (alarm.m_nState == CAlarmLine::Inactive || alarm.m_nShowSeconds < 0 ||
        !ToSeconds(since, from) || !ToSeconds(now, to)) {
        return DateTime::MakeInvalid();
    }
    from = std::max(from, to - kLookBackDays * kSecondsPerDay);
    const int64_t length = alarm.m_nShowSeconds;
    // A window counts when it opened after `from` and closed before `to`.
    const auto missed = [&](int64_t start) { return start > from && start + length < to; };

    if (!Daily(alarm)) {
        int64_t start = 0;
        return ToSeconds(alarm.m_dtTime, start) && missed(start) ? FromSeconds(start)
                                                                 : DateTime::MakeInvalid();
    }
    int second = 0;
    if (!DailySecond(alarm, second)) {
        return DateTime::MakeInvalid();
    }
    // From today back to the first day that can hold a window after `from`.
    const int64_t firstDay = DayOf(from);
    for (int64_t day = DayOf(to); day >= firstDay; --day) {
        const int64_t start = day * kSecondsPerDay + second;
        if (DayEnabled(alarm, day) && missed(start)) {
            return FromSeconds(start);
        }
    }
    return DateTime::MakeInvalid();
}

std::vector<MissedReminder> ReminderWindows::Missed(const CAlarmDoc& doc, const DateTime& since,
                                                    const DateTime& now) {
    std::vector<MissedReminder> found;
    if (!since.IsValid() || !now.IsValid() || !(since < now)) {
        return found;
    }
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        const CAlarmLine& alarm = *doc.AlarmAt(i);
        const DateTime start = LastMissedStart(alarm, since, now);
        if (start.IsValid()) {
            found.push_back(MissedReminder::Of(alarm, i, start));
        }
    }
    return found;
}

DateTime ReminderWindows::NextStart(const CAlarmLine& alarm, const DateTime& now) {
    int64_t after = 0;
    if (alarm.m_nState == CAlarmLine::Inactive || !ToSeconds(now, after)) {
        return DateTime::MakeInvalid();
    }
    if (!Daily(alarm)) {
        int64_t start = 0;
        return ToSeconds(alarm.m_dtTime, start) && start > after ? FromSeconds(start)
                                                                 : DateTime::MakeInvalid();
    }
    int second = 0;
    if (!DailySecond(alarm, second)) {
        return DateTime::MakeInvalid();
    }
    // Today and the seven days after it hold every weekday once more.
    const int64_t today = DayOf(after);
    for (int64_t day = today; day <= today + 7; ++day) {
        const int64_t start = day * kSecondsPerDay + second;
        if (start > after && DayEnabled(alarm, day)) {
            return FromSeconds(start);
        }
    }
    return DateTime::MakeInvalid();
}

DateTime ReminderWindows::NextStart(const CAlarmDoc& doc, const DateTime& now) {
    DateTime next = DateTime::MakeInvalid();
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        const DateTime start = NextStart(*doc.AlarmAt(i), now);
        if (start.IsValid() && (!next.IsValid() || start < next)) {
            next = start;
        }
    }
    return next;
}

DateTime ReminderWindows::NextBoundary(const CAlarmDoc& doc, const DateTime& now) {
    DateTime next = DateTime::MakeInvalid();
    const auto take = [&next](const DateTime& moment) {
        if (moment.IsValid() && (!next.IsValid() || moment < next)) {
            next = moment;
        }
    };
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        const CAlarmLine& alarm = *doc.AlarmAt(i);
        if (alarm.m_nState == CAlarmLine::Inactive) {
            continue;
        }
        take(NextStart(alarm, now));
        const AlarmWindow open = AlarmWindow::At(alarm, now);
        if (open.due) {
            take(open.end + DateTimeSpan::FromSeconds(1));
        }
    }
    return next;
}

uint64_t ReminderWindows::Fingerprint(const CAlarmDoc& doc) {
    // FNV-1a over the fields that place the windows, a whole value at a
    // step: it runs at every tick over every reminder. A step is a bijection
    // (the prime is odd), so a change of any one value always changes the
    // result.
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    mix(doc.GetAlarmCount());
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        const CAlarmLine& alarm = *doc.AlarmAt(i);
        const double time = alarm.m_dtTime.ole();
        uint64_t bits = 0;
        std::memcpy(&bits, &time, sizeof bits);
        mix(bits);
        mix(static_cast<uint64_t>(alarm.m_dtTime.status()));
        mix(static_cast<uint64_t>(alarm.m_nState == CAlarmLine::Inactive));
        mix(static_cast<uint64_t>(alarm.m_bDaily != 0) << 1 | (alarm.m_bTimer != 0));
        mix(static_cast<uint32_t>(alarm.m_nWeekDays));
        mix(static_cast<uint32_t>(alarm.m_nShowSeconds));
    }
    return hash;
}
