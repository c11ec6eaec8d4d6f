/*
 * Tracks each showing by its record's address and window start from one Follow to the next. Follow
 * carries over the entries still showing and turns the rest, if still in the document, into "not
 * answered" missed reminders. Answered takes a showing out before Follow sees it end, so it is not
 * counted. Moved rekeys a showing when the clock shifts its window, and m_seen is cut down at each
 * Follow to keys still showing.
 */
#include "alarm/showingtracker.h"

#include <algorithm>
#include <utility>

#include "model/alarmdoc.h"

// Adds no duplicate key, because AnyWaiting compares m_seen's size with m_showing's.
void ShowingTracker::MarkSeen(const CAlarmLine& alarm, const DateTime& start) {
    if (!IsSeen(alarm, start)) {
        m_seen.push_back(Key{&alarm, start});
    }
}

bool ShowingTracker::IsSeen(const CAlarmLine& alarm, const DateTime& start) const {
    return std::find(m_seen.begin(), m_seen.end(), Key{&alarm, start}) != m_seen.end();
}

void ShowingTracker::Answered(const CAlarmLine& alarm, const DateTime& start) {
    const Key key{&alarm, start};
    std::erase_if(m_showing, [&](const Entry& e) { return Key{e.alarm, e.start} == key; });
    std::erase(m_seen, key);
}

void ShowingTracker::Moved(const CAlarmLine& alarm, const DateTime& from, const DateTime& to) {
    const Key key{&alarm, from};
    for (Entry& e : m_showing) {
        if (Key{e.alarm, e.start} == key) {
            e.start = to;
            // Keeps the stored record's start equal to the new key, so a later "not answered"
            // report names the moved window.
            e.record.due = to;
        }
    }
    for (Key& k : m_seen) {
        if (k == key) {
            k.start = to;
        }
    }
}

bool ShowingTracker::StillInDocument(const CAlarmDoc& doc, const Entry& entry) const {
    // Where it stood, else anywhere: the list may have changed meanwhile.
    bool found = doc.StoredAlarmAt(entry.record.index) == entry.alarm;
    for (size_t i = 0; !found && i < doc.GetAlarmCount(); ++i) {
        found = doc.StoredAlarmAt(i) == entry.alarm;
    }
    // A record changed since it began showing fails IsReminder and is let go unreported.
    return found && entry.record.IsReminder(*entry.alarm);
}

void ShowingTracker::Follow(const CAlarmDoc& doc, const std::vector<Showing>& showing) {
    if (m_showing.empty() && showing.empty()) {
        return;
    }
    std::vector<Entry> next;
    next.reserve(showing.size());
    for (const Showing& s : showing) {
        const Key key{s.alarm, s.start};
        const auto was = std::find_if(m_showing.begin(), m_showing.end(), [&](const Entry& e) {
            return Key{e.alarm, e.start} == key;
        });
        if (was != m_showing.end()) {
            // Moving the entry out and erasing it leaves only ended showings in m_showing. The
            // index is refreshed because the list may have shifted.
            next.push_back(std::move(*was));
            next.back().record.index = s.index;
            m_showing.erase(was);
        } else {
            next.push_back(Entry{s.alarm, s.start, MissedReminder::Of(*s.alarm, s.index, s.start)});
        }
    }
    // What is left showed at the last tick and does not any more.
    for (Entry& ended : m_showing) {
        if (!StillInDocument(doc, ended)) {
            continue;
        }
        // On screen or only waiting behind another, it came and went with
        // no answer.
        ended.record.kind = MissedReminder::Kind::NotAnswered;
        m_unanswered.push_back(std::move(ended.record));
    }
    m_showing = std::move(next);
    // Seen keys whose showing ended are dropped, so AnySeen and AnyWaiting count only current
    // showings.
    std::erase_if(m_seen, [&](const Key& k) {
        return std::none_of(m_showing.begin(), m_showing.end(), [&](const Entry& e) {
            return Key{e.alarm, e.start} == k;
        });
    });
}

std::vector<MissedReminder> ShowingTracker::TakeUnanswered() {
    // Leaves the list empty, so each ended showing is returned once.
    return std::exchange(m_unanswered, {});
}
