#include "alarm/repeatedwindows.h"

#include <algorithm>

#include "alarm/reminderschedule.h"
#include "model/alarmdoc.h"

namespace {
constexpr int64_t kDay = 86400;

// Day 0 of the date scale, 1899-12-30, was a Saturday; 0 is Sunday.
int WeekdayOf(int64_t day) {
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

int64_t DayOf(int64_t second) {
    return second / kDay - (second % kDay < 0 ? 1 : 0);
}
}  // namespace

void RepeatedWindows::Note(const CAlarmDoc& doc, const DateTime& from, const DateTime& to) {
    const int64_t last = ReminderSchedule::SecondOf(from);
    const int64_t first = ReminderSchedule::SecondOf(to);
    if (last == ReminderSchedule::kNever || first == ReminderSchedule::kNever || last < first) {
        return;
    }
    // Every window that was open at some second of [first, last]: each one
    // came, or began earlier and was still going.
    auto noteIfOpen = [&](const CAlarmLine& alarm, int64_t start) {
        const int64_t end =
            ReminderSchedule::SecondOf(alarm.WindowEnd(ReminderSchedule::MomentOf(start)));
        if (start <= last && end != ReminderSchedule::kNever && end >= first) {
            m_noted.push_back(Noted{&alarm, alarm.m_dtTime, start, end});
        }
    };
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        const CAlarmLine& alarm = *doc.AlarmAt(i);
        if (alarm.m_nState == CAlarmLine::Inactive) {
            continue;
        }
        const int64_t late = ReminderSchedule::SecondOf(alarm.GetLateStart());
        if (late != ReminderSchedule::kNever) {
            noteIfOpen(alarm, late);
        }
        const int64_t stored = ReminderSchedule::SecondOf(alarm.m_dtTime);
        if (stored == ReminderSchedule::kNever) {
            continue;
        }
        if (!alarm.m_bDaily) {
            noteIfOpen(alarm, stored);
            continue;
        }
        // A daily window starts on the minute, on each day it is on; as the
        // windows are looked for, one that began over a week back has ended.
        const int64_t startSecond = (stored - DayOf(stored) * kDay) / 60 * 60;
        const int64_t length = std::max<int64_t>(alarm.m_nShowSeconds, 0);
        const int64_t fromDay = std::max(DayOf(first) - 7, DayOf(first - length) - 1);
        for (int64_t day = fromDay; day <= DayOf(last); ++day) {
            if (alarm.IsEnabledOn(day, WeekdayOf(day))) {
                noteIfOpen(alarm, day * kDay + startSecond);
            }
        }
    }
}

void RepeatedWindows::Follow(const DateTime& now) {
    if (m_noted.empty()) {
        return;
    }
    // A noted window matters until it has ended a second time.
    const int64_t second = ReminderSchedule::SecondOf(now);
    std::erase_if(m_noted, [&](const Noted& n) {
        return second == ReminderSchedule::kNever || n.end == ReminderSchedule::kNever ||
               n.end < second;
    });
}

void RepeatedWindows::Forget() {
    m_noted.clear();
}

bool RepeatedWindows::CameAlready(const CAlarmLine& alarm, const DateTime& start) const {
    if (m_noted.empty()) {
        return false;
    }
    const int64_t second = ReminderSchedule::SecondOf(start);
    return std::any_of(m_noted.begin(), m_noted.end(), [&](const Noted& n) {
        return n.alarm == &alarm && n.start == second && n.time.SameAs(alarm.m_dtTime);
    });
}
