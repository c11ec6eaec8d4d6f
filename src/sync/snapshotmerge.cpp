/*
 * Makes a working copy of the open document for the sync and later folds the sync's result back
 * into it. The constructor copies settings and records, binds the copy to the state and keeps each
 * record's UID with its fingerprint as the base. MergeInto binds the open document against that
 * base to see which records the user has left alone since. It finds each sync item's place in the
 * copy, then updates, adds and removes records in the open document. Remember then refreshes the
 * base from the state for the next merge.
 */
#include "sync/snapshotmerge.h"

#include <set>
#include <unordered_map>

#include "model/alarmdoc.h"
#include "sync/recordbinding.h"

namespace {

template <typename Record>
std::string Print(const Record& r) {
    return RecordBinding::Fingerprint(r);
}

}  // namespace

SnapshotMerge::SnapshotMerge(const CAlarmDoc& live, SyncState& state, const Clock& clock)
    : m_copy(std::make_unique<CAlarmDoc>(clock)) {
    m_copy->SetDefaultShowSeconds(live.GetDefaultShowSeconds());
    m_copy->m_strDateFormat = live.m_strDateFormat;
    m_copy->m_QuickStrings = live.m_QuickStrings;
    m_copy->m_dtCountdown = live.m_dtCountdown;
    for (size_t i = 0; i < live.GetAlarmCount(); ++i) {
        m_copy->AddAlarm(*live.AlarmAt(i));
        // What only this machine knows goes with the copy.
        m_copy->AlarmAt(i)->SetRang(live.AlarmAt(i)->GetRang());
    }
    for (size_t i = 0; i < live.GetDayCount(); ++i) {
        m_copy->AddDay(*live.DayAt(i));
    }
    // New records get UIDs and items in the state here, so the base below names each of the copy's
    // records by a UID the state also holds.
    const ItemUids uids = RecordBinding::Remember(*m_copy, state);
    for (size_t i = 0; i < m_copy->GetAlarmCount(); ++i) {
        m_reminders.push_back({uids.reminders[i], Print(*m_copy->AlarmAt(i))});
    }
    for (size_t i = 0; i < m_copy->GetDayCount(); ++i) {
        m_notes.push_back({uids.notes[i], Print(*m_copy->DayAt(i))});
    }
}

SnapshotMerge::~SnapshotMerge() = default;

void SnapshotMerge::Remember(const SyncState& state) {
    // The sync has just noted where each of the copy's records stands.
    m_reminders.assign(m_copy->GetAlarmCount(), {});
    m_notes.assign(m_copy->GetDayCount(), {});
    for (const SyncItem& item : state.items) {
        std::vector<Record>& list = item.kind == SyncItem::Kind::Reminder ? m_reminders : m_notes;
        // The first item that names a place fills it; later items at the same place are ignored.
        if (item.index < list.size() && list[item.index].uid.empty()) {
            list[item.index] = {item.uid, item.local};
        }
    }
}

bool SnapshotMerge::MergeInto(CAlarmDoc& live, SyncState& state, std::vector<size_t>* stoppedHere) {
    // Who the open document's records are, against the last merge.
    SyncState base;
    std::unordered_map<std::string, std::string> basePrints;
    for (size_t i = 0; i < m_reminders.size(); ++i) {
        SyncItem item;
        item.uid = m_reminders[i].uid;
        item.index = i;
        item.local = m_reminders[i].fingerprint;
        base.items.push_back(item);
        basePrints[item.uid] = item.local;
    }
    for (size_t i = 0; i < m_notes.size(); ++i) {
        SyncItem item;
        item.uid = m_notes[i].uid;
        item.kind = SyncItem::Kind::DayNote;
        item.index = i;
        item.local = m_notes[i].fingerprint;
        base.items.push_back(item);
        basePrints[item.uid] = item.local;
    }
    // Binding the open document against the base tells which of its records are the ones last
    // merged (same UID) and which are new since then.
    const RecordBinding::Result open = RecordBinding::Bind(live, base);

    // Where each of the sync's items stands in the copy now. The sync notes
    // a reminder by its change print, which leaves out the finished mark
    // outside its window (a reminder turned off elsewhere, read after its
    // window here, is still the same record, not a deleted one).
    std::unordered_map<std::string, size_t> copyReminders, copyNotes;
    for (const SyncItem& item : state.items) {
        if (item.kind == SyncItem::Kind::Reminder) {
            if (item.index < m_copy->GetAlarmCount() &&
                RecordBinding::IsChangePrintOf(item.local, *m_copy->AlarmAt(item.index))) {
                copyReminders.emplace(item.uid, item.index);
            }
        } else if (item.index < m_copy->GetDayCount() &&
                   item.local == Print(*m_copy->DayAt(item.index))) {
            copyNotes.emplace(item.uid, item.index);
        }
    }

    bool changed = false;
    std::set<std::string> present;
    std::vector<size_t> dropReminders, dropNotes;
    for (size_t i = 0; i < live.GetAlarmCount(); ++i) {
        const std::string& uid = open.uids.reminders[i];
        present.insert(uid);
        const auto was = basePrints.find(uid);
        // A record takes the sync's result only while it still reads exactly as it did at the last
        // merge.
        if (was == basePrints.end() || was->second != Print(*live.AlarmAt(i))) {
            continue;  // the user's since: it stays, and goes out next time
        }
        const auto now = copyReminders.find(uid);
        if (now == copyReminders.end()) {
            // Untouched here, but the sync no longer holds it at any place in the copy, so it is
            // removed after the loops.
            dropReminders.push_back(i);
        } else if (Print(*m_copy->AlarmAt(now->second)) != was->second) {
            CAlarmLine& record = *live.AlarmAt(i);
            // The rang moment set on this machine survives SetAlarm.
            const DateTime rang = record.GetRang();
            // The count of ticks shown stays with the record (see CAlarmLine).
            const bool showing = record.m_nState == CAlarmLine::Armed && record.m_nShownTicks > 0;
            live.SetAlarm(*m_copy->AlarmAt(now->second), i);
            record.SetRang(rang);
            // The sync turned off a record that is showing its alarm here. The record stays armed
            // and is reported, so the program stops it in its own way.
            if (stoppedHere != nullptr && showing && record.m_nState == CAlarmLine::Fired) {
                record.m_nState = CAlarmLine::Armed;
                stoppedHere->push_back(i);
            }
            changed = true;
        }
    }
    for (size_t i = 0; i < live.GetDayCount(); ++i) {
        const std::string& uid = open.uids.notes[i];
        present.insert(uid);
        const auto was = basePrints.find(uid);
        if (was == basePrints.end() || was->second != Print(*live.DayAt(i))) {
            continue;
        }
        const auto now = copyNotes.find(uid);
        if (now == copyNotes.end()) {
            dropNotes.push_back(i);
        } else if (Print(*m_copy->DayAt(now->second)) != was->second) {
            live.SetDay(*m_copy->DayAt(now->second), i);
            changed = true;
        }
    }
    // What the sync brought that the open document has never had, in the
    // copy's order.
    const auto addNew = [&](const std::unordered_map<std::string, size_t>& places, size_t count,
                            const auto& add) {
        // The UIDs by their place in the copy, empty where no item stands.
        std::vector<std::string> order(count);
        for (const auto& [uid, at] : places) {
            order[at] = uid;
        }
        for (size_t at = 0; at < count; ++at) {
            // A UID that is in neither the open document nor the base is a record the sync added.
            // One that is in the base but gone from the open document was deleted by the user and
            // is not brought back.
            if (!order[at].empty() && !present.count(order[at]) && !basePrints.count(order[at])) {
                add(at);
                changed = true;
            }
        }
    };
    addNew(copyReminders, m_copy->GetAlarmCount(),
           [&](size_t at) { live.AddAlarm(*m_copy->AlarmAt(at)); });
    addNew(copyNotes, m_copy->GetDayCount(), [&](size_t at) { live.AddDay(*m_copy->DayAt(at)); });
    // Removal runs from the highest index down, so the indexes still to be removed stay right.
    for (auto it = dropReminders.rbegin(); it != dropReminders.rend(); ++it) {
        live.RemoveAlarm(*it);
        changed = true;
    }
    for (auto it = dropNotes.rbegin(); it != dropNotes.rend(); ++it) {
        live.RemoveDay(*it);
        changed = true;
    }
    // The base for the next merge is rebuilt from the state's items as they stand now.
    Remember(state);
    return changed;
}
