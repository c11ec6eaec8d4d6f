#include "alarm/tickschedule.h"

#include <algorithm>
#include <utility>

#include "alarm/alarmwindow.h"
#include "model/alarmdoc.h"

TickSchedule::TickSchedule(CAlarmDoc& doc, Settler settler)
    : m_doc(doc), m_settler(std::move(settler)) {}

bool TickSchedule::Usable() const {
    return m_scheduledRevision == m_doc.Revision() && m_scheduledCount == m_doc.GetAlarmCount() &&
           m_scheduledFirst == m_doc.AlarmAt(0);
}

void TickSchedule::AfterOwnAnnouncement(bool wasUsable) {
    if (wasUsable && m_doc.Revision() == m_scheduledRevision + 1) {
        // Our own announcement, and no one changed anything on hearing it.
        m_scheduledRevision = m_doc.Revision();
    }
}

const std::vector<uint32_t>& TickSchedule::CollectVisits(
    const DateTime& now, const DateTime& lastTick, const std::vector<ActiveSticker>& stickers) {
    // The clock set back (by hand, or a new time zone) can bring windows back
    // that the schedule has already passed: work them all out again. A jump
    // forward needs nothing: every second up to now has come.
    if (!Usable() || (lastTick.IsValid() && now < lastTick)) {
        Reschedule(now);
    }
    m_visits.clear();
    m_schedule.TakeDue(ReminderSchedule::SecondOf(now), m_visits);
    const size_t count = m_doc.GetAlarmCount();
    if (!stickers.empty() && count > 0) {
        // Expired stickers come off in the first reminder's part of the walk.
        m_visits.push_back(0);
    }
    // An inactive reminder takes a sticker of its own text off the desktop,
    // whether it was up before the tick or a visited reminder puts it up now.
    auto addInactive = [this](const std::string& text) {
        if (const std::vector<uint32_t>* found = m_schedule.InactiveStickers(text)) {
            m_visits.insert(m_visits.end(), found->begin(), found->end());
        }
    };
    for (const ActiveSticker& s : stickers) {
        addInactive(s.text);
    }
    const size_t visited = m_visits.size();
    for (size_t k = 0; k < visited; ++k) {
        const CAlarmLine& r = *m_doc.AlarmAt(m_visits[k]);
        if (!r.m_strSticker.empty() && r.m_nState != CAlarmLine::Inactive) {
            addInactive(r.m_strText);
        }
    }
    std::sort(m_visits.begin(), m_visits.end());
    m_visits.erase(std::unique(m_visits.begin(), m_visits.end()), m_visits.end());
    return m_visits;
}

void TickSchedule::TickLeftOut(uint32_t index, const DateTime& now, bool alarmInProgress,
                               int64_t& shown, bool& changed) {
    m_settler.tick(*m_doc.AlarmAt(index), now, alarmInProgress, shown, changed);
}

void TickSchedule::Settle(const DateTime& now, int64_t alarmFrom, int32_t showTime, bool& changed) {
    const bool negative = showTime < 0;
    if (alarmFrom == m_alarmFrom && negative == m_showTimeNegative) {
        for (const uint32_t i : m_visits) {
            Place(i, now);
        }
        return;
    }
    // While an alarm is in progress the walk marks every reminder whose window
    // lies behind as finished, and arms it again once none is. A reminder left
    // out of this tick would only do that; it does it here, with the alarm in
    // progress as the walk would have found it at its place in the list.
    const bool everyReminder = m_alarmFrom == kUnsettled || negative || m_showTimeNegative;
    m_alarmFrom = alarmFrom;
    m_showTimeNegative = negative;
    int64_t noTicks = 0;
    auto alarmAt = [&](uint32_t i) {
        return alarmFrom != kNoAlarm && static_cast<int64_t>(i) > alarmFrom;
    };
    if (everyReminder) {
        // Unknown ground, or a cap below zero, which marks every reminder
        // outside its window finished: all of them.
        size_t k = 0;
        for (uint32_t i = 0; i < m_doc.GetAlarmCount(); ++i) {
            if (k < m_visits.size() && m_visits[k] == i) {
                ++k;
                continue;
            }
            TickLeftOut(i, now, alarmAt(i), noTicks, changed);
        }
        PlaceAll(now);
        return;
    }
    // Outside its window a reminder is only ever marked finished for a window
    // behind it, and every other one left out stands armed: the end of an
    // alarm arms again those it marked, a start or a move of the alarm in the
    // list marks among those whose window has passed.
    MergeNewlyPassed();
    // Those listed since the last settling, by the tick's placing, follow in
    // an order of their own.
    m_settle.swap(m_finished);
    const auto tail = m_settle.begin() + static_cast<std::ptrdiff_t>(m_finishedSorted);
    std::sort(tail, m_settle.end());
    std::inplace_merge(m_settle.begin(), tail, m_settle.end());
    m_settle.erase(std::unique(m_settle.begin(), m_settle.end()), m_settle.end());
    m_finished.clear();  // placing them again lists those still finished
    const bool markPassed = alarmFrom != kNoAlarm;
    const size_t passedCount = markPassed ? m_passed.size() : 0;
    const int64_t nowSecond = ReminderSchedule::SecondOf(now);
    size_t a = 0, b = 0, k = 0, kept = 0;
    while (a < passedCount || b < m_settle.size()) {
        // The two lists merged in list order, each reminder once.
        uint32_t i = 0;
        bool listedPassed = false;
        if (b == m_settle.size() || (a < passedCount && m_passed[a] <= m_settle[b])) {
            i = m_passed[a++];
            listedPassed = true;
            if (b < m_settle.size() && m_settle[b] == i) {
                ++b;
            }
        } else {
            i = m_settle[b++];
        }
        while (k < m_visits.size() && m_visits[k] < i) {
            ++k;
        }
        if (k < m_visits.size() && m_visits[k] == i) {
            if (listedPassed) {
                m_passed[kept++] = i;
            }
            continue;
        }
        const bool alarmHere = alarmAt(i);
        CAlarmLine& r = *m_doc.AlarmAt(i);
        const bool tracked = i < m_validUntil.size();
        if (tracked && m_validUntil[i] > nowSecond && (m_flags[i] & kWindowPassed) != 0 &&
            r.m_nShownTicks == 0 && r.m_nState != CAlarmLine::Inactive && showTime >= 0) {
            // Its tick comes to this: armed again, then marked finished while
            // the alarm is in progress at its place, as its window has ended;
            // expired stickers come off.
            const int32_t state = alarmHere ? CAlarmLine::Fired : CAlarmLine::Armed;
            if (r.m_nState != state) {
                r.m_nState = state;
                changed = true;
            }
            m_settler.expireStickers(now);
            // Its place stands: the schedule still wakes it where Place put it.
            if (state == CAlarmLine::Fired) {
                m_finished.push_back(i);
            }
        } else {
            TickLeftOut(i, now, alarmHere, noTicks, changed);
            Place(i, now);
            if (listedPassed && tracked && m_validUntil[i] > nowSecond &&
                (m_flags[i] & (kEndValid | kWindowPassed)) == kEndValid) {
                // Its window is ahead again (a daily one on a new day): it is
                // listed once more when that window has passed.
                m_flags[i] &= ~kListedPassed;
                continue;
            }
        }
        if (listedPassed) {
            m_passed[kept++] = i;
        }
    }
    if (markPassed) {
        m_passed.resize(kept);
    }
    m_finishedSorted = m_finished.size();
    for (const uint32_t i : m_visits) {
        Place(i, now);
    }
}

void TickSchedule::MergeNewlyPassed() {
    if (m_newlyPassed.empty()) {
        return;
    }
    std::sort(m_newlyPassed.begin(), m_newlyPassed.end());
    const size_t before = m_passed.size();
    m_passed.insert(m_passed.end(), m_newlyPassed.begin(), m_newlyPassed.end());
    std::inplace_merge(m_passed.begin(), m_passed.begin() + static_cast<std::ptrdiff_t>(before),
                       m_passed.end());
    m_newlyPassed.clear();
}

void TickSchedule::Reschedule(const DateTime& now) {
    // Nothing is known of the reminders the tick leaves out: the first tick
    // settles them all.
    m_alarmFrom = kUnsettled;
    PlaceAll(now);
    m_scheduledCount = m_doc.GetAlarmCount();
    m_scheduledFirst = m_doc.AlarmAt(0);
    m_scheduledRevision = m_doc.Revision();
}

void TickSchedule::PlaceAll(const DateTime& now) {
    const size_t count = m_doc.GetAlarmCount();
    m_schedule.Reset(count);
    m_passed.clear();
    m_newlyPassed.clear();
    m_validUntil.assign(count, INT64_MIN);
    m_flags.assign(count, 0);
    m_finished.clear();
    m_finishedSorted = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const CAlarmLine& r = *m_doc.AlarmAt(i);
        if (r.m_nState == CAlarmLine::Inactive && !r.m_strSticker.empty()) {
            m_schedule.AddInactiveSticker(i, r.m_strText);
        }
        Place(i, now);
    }
}

void TickSchedule::Place(uint32_t index, const DateTime& now) {
    const CAlarmLine& r = *m_doc.AlarmAt(index);
    const bool tracked = index < m_validUntil.size();
    if (tracked) {
        m_validUntil[index] = INT64_MIN;
    }
    if (r.m_nShownTicks != 0) {
        m_schedule.Watch(index);
        return;
    }
    if (r.m_nState == CAlarmLine::Inactive) {
        m_schedule.WakeAt(index, ReminderSchedule::kNever);
        return;
    }
    const AlarmWindow w = AlarmWindow::At(r, now);
    if (w.due) {
        m_schedule.Watch(index);
        return;
    }
    if ((!w.end.IsValid() || w.end < now) && tracked && (m_flags[index] & kListedPassed) == 0) {
        m_flags[index] |= kListedPassed;
        m_newlyPassed.push_back(index);
    }
    if (r.m_nState > CAlarmLine::Armed) {
        m_finished.push_back(index);
    }
    int64_t wake = ReminderSchedule::NextPossibleStart(r, now);
    // Its window passing is looked at even when it never opens (a daily one on
    // a day it is off): an alarm marks it finished from then on. A daily one
    // is looked at when the day turns, as its window of the day is another
    // from then on (while an alarm runs, it is armed again then).
    const int64_t nowSecond = ReminderSchedule::SecondOf(now);
    if (w.end.IsValid() && !(w.end < now)) {
        wake = std::min(wake, std::max(ReminderSchedule::SecondOf(w.end), nowSecond + 1));
    }
    if (r.m_bDaily) {
        wake = std::min(wake, (nowSecond / 86400 - (nowSecond % 86400 < 0 ? 1 : 0) + 1) * 86400);
    }
    m_schedule.WakeAt(index, wake);
    if (tracked) {
        // Until it wakes nothing that decides its window changes, as
        // m_validUntil needs.
        m_validUntil[index] = wake;
        const bool endValid = w.end.IsValid();
        const bool passed = endValid && w.end < now;
        m_flags[index] =
            static_cast<uint8_t>((m_flags[index] & kListedPassed) | (endValid ? kEndValid : 0) |
                                 (passed ? kWindowPassed : 0));
    }
}
