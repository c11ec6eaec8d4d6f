#include "alarm/tickschedule.h"

#include <algorithm>
#include <utility>

#include "alarm/alarmwindow.h"
#include "model/alarmdoc.h"

TickSchedule::TickSchedule(CAlarmDoc& doc, Settler settler)
    : m_doc(doc), m_settler(std::move(settler)) {
    m_doc.SetMarkKeeper(this);
}

TickSchedule::~TickSchedule() {
    if (m_doc.GetMarkKeeper() == this) {
        m_doc.SetMarkKeeper(nullptr);
    }
}

bool TickSchedule::Usable() const {
    return m_scheduledRevision == m_doc.Revision() && m_scheduledCount == m_doc.GetAlarmCount() &&
           m_scheduledFirst == m_doc.StoredAlarmAt(0);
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
    if (m_generation >= UINT16_MAX - 1) {
        // Before the generations run out: every mark written, all begin again.
        WriteOwedMarks();
        std::fill(m_placedIn.begin(), m_placedIn.end(), uint16_t{0});
        m_generation = 0;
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
        const CAlarmLine& r = *m_doc.StoredAlarmAt(m_visits[k]);
        if (!r.m_strSticker.empty() && r.m_nState != CAlarmLine::Inactive) {
            addInactive(r.m_strText);
        }
    }
    std::sort(m_visits.begin(), m_visits.end());
    m_visits.erase(std::unique(m_visits.begin(), m_visits.end()), m_visits.end());
    return m_visits;
}

CAlarmLine& TickSchedule::ForTick(uint32_t index) {
    WriteOwedMark(index);
    return *m_doc.StoredAlarmAt(index);
}

void TickSchedule::TickLeftOut(uint32_t index, const DateTime& now, bool alarmInProgress,
                               int64_t& shown, bool& changed) {
    m_settler.tick(ForTick(index), now, alarmInProgress, shown, changed);
}

bool TickSchedule::OwesMark(uint32_t index, const CAlarmLine& r) const {
    return m_markFrom != kNoAlarm && static_cast<int64_t>(index) > m_markFrom &&
           index < m_flags.size() && m_placedIn[index] < m_generation &&
           (m_flags[index] & kWindowPassed) != 0 && m_validUntil[index] > m_markSecond &&
           r.m_nShownTicks == 0 && r.m_nState == CAlarmLine::Armed;
}

void TickSchedule::WriteOwedMark(uint32_t index) {
    if (index >= m_placedIn.size()) {
        return;
    }
    CAlarmLine& r = *m_doc.StoredAlarmAt(index);
    if (OwesMark(index, r)) {
        r.m_nState = CAlarmLine::Fired;
        m_finished.push_back(index);
    }
    // Its tick settles it from here on, also should the alarm move in this one.
    m_placedIn[index] = static_cast<uint16_t>(m_generation + 1);
}

void TickSchedule::WriteOwedMarks() {
    if (!m_marksOwed) {
        return;
    }
    SetMarksOwed(false);
    if (m_passedLow > m_passedHigh || m_markFrom == kNoAlarm) {
        return;
    }
    const uint32_t first = static_cast<uint32_t>(std::max<int64_t>(m_passedLow, m_markFrom + 1));
    const uint32_t last =
        std::min<uint32_t>(m_passedHigh, static_cast<uint32_t>(m_flags.size() - 1));
    for (uint32_t i = first; i <= last && i < m_flags.size(); ++i) {
        CAlarmLine& r = *m_doc.StoredAlarmAt(i);
        if (OwesMark(i, r)) {
            r.m_nState = CAlarmLine::Fired;
            m_finished.push_back(i);
        }
    }
}

void TickSchedule::SetMarksOwed(bool owed) {
    m_marksOwed = owed;
    if (m_doc.GetMarkKeeper() == this) {
        m_doc.SetMarksOwed(owed);
    } else if (owed) {
        // Another engine's schedule answers the document's readers: no mark
        // is left owed to them.
        WriteOwedMarks();
    }
}

bool TickSchedule::MayMoveMarks(int64_t from, int64_t to) const {
    if (m_passedLow > m_passedHigh) {
        return false;
    }
    // Marked are the positions from the one after the alarm's on.
    auto firstMarked = [](int64_t at) { return at == kNoAlarm ? INT64_MAX : at + 1; };
    const int64_t a = std::min(firstMarked(from), firstMarked(to));
    const int64_t b = std::max(firstMarked(from), firstMarked(to));
    return a < b && a <= static_cast<int64_t>(m_passedHigh) &&
           b > static_cast<int64_t>(m_passedLow);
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
    if (everyReminder) {
        // Unknown ground, or a cap below zero, which marks every reminder
        // outside its window finished: all of them.
        WriteOwedMarks();
        int64_t noTicks = 0;
        size_t k = 0;
        for (uint32_t i = 0; i < m_doc.GetAlarmCount(); ++i) {
            if (k < m_visits.size() && m_visits[k] == i) {
                ++k;
                continue;
            }
            TickLeftOut(i, now, alarmFrom != kNoAlarm && static_cast<int64_t>(i) > alarmFrom,
                        noTicks, changed);
        }
        PlaceAll(now);
        return;
    }
    // A reminder placed with its window behind it, and left alone since,
    // stands finished after the alarm's place in the list and armed before
    // it: a new generation of that mark begins, owed to the records.
    if (MayMoveMarks(m_markFrom, alarmFrom)) {
        changed = true;
        m_settler.expireStickers(now);  // as marking the first of them would
    }
    m_markFrom = alarmFrom;
    m_markSecond = ReminderSchedule::SecondOf(now);
    ++m_generation;
    SetMarksOwed(alarmFrom != kNoAlarm && m_passedLow <= m_passedHigh);
    SettleFinishedAndSlow(now, alarmFrom, showTime, changed);
    for (const uint32_t i : m_visits) {
        Place(i, now);
    }
}

void TickSchedule::SettleFinishedAndSlow(const DateTime& now, int64_t alarmFrom, int32_t showTime,
                                         bool& changed) {
    // The finished ones are armed again or stay finished as the alarm's place
    // says; those listed since the last settling follow in an order of their own.
    m_settle.swap(m_finished);
    const auto tail = m_settle.begin() + static_cast<std::ptrdiff_t>(m_finishedSorted);
    std::sort(tail, m_settle.end());
    std::inplace_merge(m_settle.begin(), tail, m_settle.end());
    m_settle.erase(std::unique(m_settle.begin(), m_settle.end()), m_settle.end());
    m_finished.clear();  // placing them again lists those still finished
    // The slow ones only while an alarm is in progress, as the walk marks.
    const size_t slowCount = alarmFrom != kNoAlarm ? m_slow.size() : 0;
    std::sort(m_slow.begin(), m_slow.begin() + static_cast<std::ptrdiff_t>(slowCount));
    const int64_t nowSecond = ReminderSchedule::SecondOf(now);
    int64_t noTicks = 0;
    size_t a = 0, b = 0, k = 0, kept = 0;
    while (a < slowCount || b < m_settle.size()) {
        // The two lists merged in list order, each reminder once.
        uint32_t i = 0;
        bool slow = false;
        if (b == m_settle.size() || (a < slowCount && m_slow[a] <= m_settle[b])) {
            i = m_slow[a++];
            slow = true;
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
            if (slow) {
                m_slow[kept++] = i;
            }
            continue;
        }
        const bool alarmHere = alarmFrom != kNoAlarm && static_cast<int64_t>(i) > alarmFrom;
        CAlarmLine& r = *m_doc.StoredAlarmAt(i);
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
            if (slow) {
                m_flags[i] &= ~kSlow;  // its window is behind it: marked from now on
            }
            continue;
        }
        TickLeftOut(i, now, alarmHere, noTicks, changed);
        Place(i, now);
        if (!slow) {
            continue;
        }
        const uint8_t flags = tracked ? m_flags[i] : 0;
        if (tracked && m_validUntil[i] > nowSecond &&
            (flags & (kEndValid | kWindowPassed)) == kEndValid) {
            // Its window is ahead again (a daily one on a new day): it is
            // listed once more when that window has passed.
            m_flags[i] &= ~(kListedPassed | kSlow);
        } else if (tracked && (flags & (kListedPassed | kWindowPassed)) != kListedPassed) {
            m_flags[i] &= ~kSlow;
        } else {
            m_slow[kept++] = i;
        }
    }
    // Those Place listed as slow meanwhile follow the ones kept.
    m_slow.erase(m_slow.begin() + static_cast<std::ptrdiff_t>(kept),
                 m_slow.begin() + static_cast<std::ptrdiff_t>(slowCount));
    m_finishedSorted = m_finished.size();
}

void TickSchedule::Reschedule(const DateTime& now) {
    // Nothing is known of the reminders the tick leaves out: the first tick
    // settles them all.
    m_alarmFrom = kUnsettled;
    PlaceAll(now);
    m_scheduledCount = m_doc.GetAlarmCount();
    m_scheduledFirst = m_doc.StoredAlarmAt(0);
    m_scheduledRevision = m_doc.Revision();
}

void TickSchedule::PlaceAll(const DateTime& now) {
    // Every record stands as its tick leaves it, before the list is read anew.
    WriteOwedMarks();
    m_markFrom = kNoAlarm;
    const size_t count = m_doc.GetAlarmCount();
    m_schedule.Reset(count);
    m_validUntil.assign(count, INT64_MIN);
    m_flags.assign(count, 0);
    m_placedIn.assign(count, m_generation);
    m_passedLow = UINT32_MAX;
    m_passedHigh = 0;
    m_slow.clear();
    m_finished.clear();
    m_finishedSorted = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const CAlarmLine& r = *m_doc.StoredAlarmAt(i);
        if (r.m_nState == CAlarmLine::Inactive && !r.m_strSticker.empty()) {
            m_schedule.AddInactiveSticker(i, r.m_strText);
        }
        Place(i, now);
    }
}

void TickSchedule::Place(uint32_t index, const DateTime& now) {
    const CAlarmLine& r = *m_doc.StoredAlarmAt(index);
    const bool tracked = index < m_validUntil.size();
    if (tracked) {
        m_validUntil[index] = INT64_MIN;
        m_placedIn[index] = m_generation;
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
    if ((!w.end.IsValid() || w.end < now) && tracked) {
        m_flags[index] |= kListedPassed;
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
        uint8_t flags =
            static_cast<uint8_t>((m_flags[index] & (kListedPassed | kSlow)) |
                                 (endValid ? kEndValid : 0) | (passed ? kWindowPassed : 0));
        if (passed) {
            m_passedLow = std::min(m_passedLow, index);
            m_passedHigh = std::max(m_passedHigh, index);
        } else if ((flags & (kListedPassed | kSlow)) == kListedPassed) {
            flags |= kSlow;
            m_slow.push_back(index);
        }
        m_flags[index] = flags;
    }
}
