#include "alarm/reminderschedule.h"

#include <algorithm>

#include "model/alarmline.h"

namespace {
constexpr int64_t kDay = 86400;

// Day 0 of the date scale, 1899-12-30, was a Saturday; 0 is Sunday.
int WeekdayOf(int64_t day) {
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}
}  // namespace

int64_t ReminderSchedule::SecondOf(const DateTime& moment) {
    int64_t day = 0;
    int second = 0;
    if (!moment.GetDayAndSeconds(day, second)) {
        return kNever;
    }
    return day * kDay + second;
}

DateTime ReminderSchedule::MomentOf(int64_t second) {
    const int64_t day = second / kDay - (second % kDay < 0 ? 1 : 0);
    return DateTime::FromDayAndSeconds(day, static_cast<int>(second - day * kDay));
}

int64_t ReminderSchedule::NextPossibleStart(const CAlarmLine& alarm, const DateTime& now) {
    // Seconds are rounded the same way for every moment, so a start at or
    // before a tick never gets a later second than the tick.
    int64_t best = kNever;
    if (const DateTime late = alarm.GetLateStart(); late.IsValid() && now < late) {
        best = std::min(best, SecondOf(late));
    }
    if (!alarm.m_bDaily) {
        if (alarm.m_dtTime.IsValid() && now < alarm.m_dtTime) {
            best = std::min(best, SecondOf(alarm.m_dtTime));
        }
        return best;
    }
    int64_t storedDay = 0, today = 0;
    int storedSecond = 0, nowSecond = 0;
    if ((alarm.m_nWeekDays & 0x7F) == 0 ||
        !alarm.m_dtTime.GetDayAndSeconds(storedDay, storedSecond) ||
        !now.GetDayAndSeconds(today, nowSecond)) {
        return best;
    }
    // A daily window starts on the minute, on each day its weekday is ticked.
    const int startSecond = storedSecond - storedSecond % 60;
    int64_t day = startSecond > nowSecond ? today : today + 1;
    while (((alarm.m_nWeekDays >> WeekdayOf(day)) & 1) == 0) {
        ++day;
    }
    return std::min(best, day * kDay + startSecond);
}

void ReminderSchedule::Reset(size_t count) {
    m_generation.assign(count, 0);
    m_watched.clear();
    // Room for every reminder's entry at once: a large list would otherwise
    // grow the heap by doubling and leave the smaller copies behind.
    std::vector<Entry> wakes;
    wakes.reserve(count);
    m_wakes = decltype(m_wakes)(std::greater<Entry>(), std::move(wakes));
    m_inactiveStickers.clear();
}

void ReminderSchedule::WakeAt(uint32_t index, int64_t second) {
    ++m_generation[index];
    if (second != kNever) {
        m_wakes.push(Entry{second, index, m_generation[index]});
    }
}

void ReminderSchedule::AddInactiveSticker(uint32_t index, const std::string& text) {
    m_inactiveStickers[text].push_back(index);
}

const std::vector<uint32_t>* ReminderSchedule::InactiveStickers(const std::string& text) const {
    const auto it = m_inactiveStickers.find(text);
    return it == m_inactiveStickers.end() ? nullptr : &it->second;
}

void ReminderSchedule::TakeDue(int64_t now, std::vector<uint32_t>& out) {
    out.insert(out.end(), m_watched.begin(), m_watched.end());
    m_watched.clear();
    while (!m_wakes.empty() && m_wakes.top().second <= now) {
        const Entry e = m_wakes.top();
        m_wakes.pop();
        if (e.generation == m_generation[e.index]) {
            out.push_back(e.index);
        }
    }
}

void ReminderSchedule::DropStale() {
    while (!m_wakes.empty() && m_wakes.top().generation != m_generation[m_wakes.top().index]) {
        m_wakes.pop();
    }
}

int64_t ReminderSchedule::NextWake() {
    DropStale();
    return m_wakes.empty() ? kNever : m_wakes.top().second;
}
