/*
 * Binds the document's reminders and day notes to the sync state's items and keeps a UID-to-record
 * map for both kinds. Bind queues local changes and deletions. The read and write methods then
 * work on records through those maps while the sync runs. Remove only marks a UID, so Reminder and
 * Note hide the record at once but the document keeps it. Commit deletes the marked records, then
 * writes every item's new index and fingerprint back into the state. Commit must therefore come
 * last, after all Add, Replace, SetParts and Remove calls.
 */
#include "sync/documentitems.h"

#include <type_traits>

#include "model/alarmdoc.h"
#include "sync/recordbinding.h"

DocumentItems::DocumentItems(CAlarmDoc& doc, SyncState& state, const DateTime& now)
    : m_doc(doc), m_state(state), m_now(now) {}

size_t DocumentItems::Bind() {
    // RecordBinding gives each reminder and note a UID by position (uids.reminders[i],
    // uids.notes[i]). It also lists the UIDs whose records are gone (vanished).
    const RecordBinding::Result bound = RecordBinding::Bind(m_doc, m_state);
    std::unordered_map<std::string, SyncItem*> items;
    for (SyncItem& item : m_state.items) {
        items.emplace(item.uid, &item);
    }
    const auto bind = [&](SyncItem::Kind kind, size_t index, const std::string& uid,
                          const std::string& fingerprint) {
        // A UID the state has not seen yet gets a new item, so a record made here since the last
        // sync is queued below because its href is empty.
        auto it = items.find(uid);
        if (it == items.end()) {
            SyncItem item;
            item.uid = uid;
            item.kind = kind;
            m_state.items.push_back(item);
            // The vector grew: the map's pointers are no longer good.
            items.clear();
            for (SyncItem& i : m_state.items) {
                items.emplace(i.uid, &i);
            }
            it = items.find(uid);
        }
        it->second->index = index;
        SyncItem& item = *it->second;
        // The postponement holds only while the reminder still sits at the snoozed-until moment.
        // Example: snoozed to 10:15 but now set to 11:00 means the user moved it, and the snooze
        // fields are cleared.
        if (!item.snoozedUntil.empty() && kind == SyncItem::Kind::Reminder &&
            !m_doc.AlarmAt(index)->m_dtTime.SameAs(DateTime::FromIso(item.snoozedUntil))) {
            // Its time was set anew since: no longer a postponement.
            item.snoozedFrom.clear();
            item.snoozedUntil.clear();
        }
        if (!item.partOf.empty()) {
            // It follows its item; turned off here, it acknowledges it.
            if (item.local != fingerprint && kind == SyncItem::Kind::Reminder &&
                TurnedOffNow(*m_doc.AlarmAt(index))) {
                // A further record has no resource of its own. Its turn-off is sent by putting the
                // item it belongs to, whose resource carries it.
                m_state.Enqueue({item.partOf, SyncQueueEntry::Op::Put, ""});
            }
        } else if (item.local != fingerprint || item.href.empty()) {
            // An unsent item (empty href) is queued even when its fingerprint already matches, for
            // example one bound on an earlier run whose Put never went out.
            m_state.Enqueue({uid, SyncQueueEntry::Op::Put, ""});
        }
        // From here the queue tells what changed; the fingerprint finds the
        // record again next time, even before it is sent.
        it->second->local = fingerprint;
    };
    for (size_t i = 0; i < m_doc.GetAlarmCount(); ++i) {
        const std::string& uid = bound.uids.reminders[i];
        m_reminders.emplace(uid, m_doc.AlarmAt(i));
        bind(SyncItem::Kind::Reminder, i, uid,
             RecordBinding::ChangePrint(*m_doc.AlarmAt(i), m_now));
    }
    for (size_t i = 0; i < m_doc.GetDayCount(); ++i) {
        const std::string& uid = bound.uids.notes[i];
        m_notes.emplace(uid, m_doc.GetDay(i));
        bind(SyncItem::Kind::DayNote, i, uid, RecordBinding::Fingerprint(*m_doc.DayAt(i)));
    }
    // Deletions are queued after all records are bound, so a vanished UID is never one still in
    // the document.
    for (const std::string& uid : bound.vanished) {
        SyncItem* item = m_state.ItemByUid(uid);
        if (item == nullptr) {
            continue;  // a further record of an item deleted before it
        }
        if (!item->partOf.empty()) {
            // Nothing of its own on the server to delete.
            m_state.RemoveItem(uid);
            continue;
        }
        // The item goes with all its records.
        RemoveParts(uid);
        // Looked up again because RemoveParts removed items from the state since the first lookup.
        item = m_state.ItemByUid(uid);
        if (item->href.empty()) {
            // Never on the server: it is dropped from the queue and the state instead of being
            // sent as a Delete.
            m_state.Dequeue(uid);
            m_state.RemoveItem(uid);
        } else {
            // The record is gone, so Title falls back to the text kept in the last fingerprint.
            m_state.Enqueue({uid, SyncQueueEntry::Op::Delete, Title(uid)});
        }
    }
    return m_state.queue.size();
}

CAlarmLine* DocumentItems::Reminder(const std::string& uid) {
    const auto it = m_reminders.find(uid);
    // A UID marked by Remove reads as absent here even though its record stays in the document
    // until Commit.
    return it != m_reminders.end() && !m_removed.count(uid) ? it->second : nullptr;
}

CDayInfo* DocumentItems::Note(const std::string& uid) {
    const auto it = m_notes.find(uid);
    return it != m_notes.end() && !m_removed.count(uid) ? it->second : nullptr;
}

std::string DocumentItems::Resource(const SyncItem& item) const {
    // Reminder and Note only look things up, so casting away const changes nothing.
    auto& self = const_cast<DocumentItems&>(*this);
    if (const CAlarmLine* a = self.Reminder(item.uid)) {
        bool partTurnedOff = false;
        for (const std::string& part : m_state.PartsOf(item.uid)) {
            const CAlarmLine* other = self.Reminder(part);
            // Set if any further reminder of this item is turned off in its current window, so the
            // item's resource also carries that acknowledgement.
            partTurnedOff = partTurnedOff || (other != nullptr && TurnedOffNow(*other));
        }
        if (!item.snoozedUntil.empty()) {
            // The series keeps its moment; the postponement goes as a snooze.
            CAlarmLine series(*a);
            // The copy takes the original occurrence moment, so the series is not shifted, and the
            // postponed moment goes as snoozedUntil.
            series.m_dtTime = DateTime::FromIso(item.snoozedFrom);
            return EventMapping::Write(series, item.uid, m_now, item.base, item.foreign,
                                       DateTime::FromIso(item.snoozedUntil), partTurnedOff);
        }
        return EventMapping::Write(*a, item.uid, m_now, item.base, item.foreign,
                                   DateTime::MakeInvalid(), partTurnedOff);
    }
    if (const CDayInfo* d = self.Note(item.uid)) {
        return EventMapping::Write(*d, item.uid, m_now, item.base, item.foreign);
    }
    return {};
}

std::string DocumentItems::Fingerprint(const std::string& uid) const {
    auto& self = const_cast<DocumentItems&>(*this);
    if (const CAlarmLine* a = self.Reminder(uid)) {
        return RecordBinding::ChangePrint(*a, m_now);
    }
    if (const CDayInfo* d = self.Note(uid)) {
        return RecordBinding::Fingerprint(*d);
    }
    return {};
}

std::string DocumentItems::Title(const std::string& uid) const {
    auto& self = const_cast<DocumentItems&>(*this);
    if (const CAlarmLine* a = self.Reminder(uid)) {
        return a->m_strText;
    }
    if (const CDayInfo* d = self.Note(uid)) {
        return d->m_strText;
    }
    // A record gone: its text as last synced, the first field kept.
    if (const SyncItem* item = m_state.ItemByUid(uid)) {
        return RecordBinding::TextOf(item->local);
    }
    // Neither a record nor a state item: the UID itself is the only name left.
    return uid;
}

std::string DocumentItems::Add(const EventMapping::Item& read) {
    std::string uid = read.uid;
    // The server's UID is kept unless it is empty or already used by a record or state item. A
    // clash gets a fresh UID, so two items never share one.
    if (uid.empty() || Reminder(uid) != nullptr || Note(uid) != nullptr ||
        m_state.ItemByUid(uid) != nullptr) {
        uid = RecordBinding::NewUid();
    }
    SyncItem item;
    item.uid = uid;
    if (read.reminder) {
        m_doc.AddAlarm(*read.reminder);
        // The new record is the last in the document, so its address is taken from the final
        // index.
        m_reminders[uid] = m_doc.AlarmAt(m_doc.GetAlarmCount() - 1);
        item.kind = SyncItem::Kind::Reminder;
    } else {
        m_doc.AddDay(*read.note);
        m_notes[uid] = m_doc.GetDay(m_doc.GetDayCount() - 1);
        item.kind = SyncItem::Kind::DayNote;
    }
    // Not queued, since it came from the server; Commit gives it its index and fingerprint.
    m_state.items.push_back(item);
    m_changed = true;
    return uid;
}

void DocumentItems::Replace(const std::string& uid, const EventMapping::Item& read) {
    // Only same-kind records are replaced: a reminder read for a note UID, or the reverse, leaves
    // everything unchanged.
    if (CAlarmLine* a = Reminder(uid); a != nullptr && read.reminder) {
        // What only this machine knows of it stays.
        const DateTime rang = a->GetRang();
        *a = *read.reminder;
        a->SetRang(rang);
        m_changed = true;
    } else if (CDayInfo* d = Note(uid); d != nullptr && read.note) {
        *d = *read.note;
        m_changed = true;
    }
}

void DocumentItems::SetParts(const std::string& uid, const EventMapping::Item& read) {
    std::vector<std::string> reminders, notes;
    // Existing further records are split by kind, keeping their order. The i-th record read then
    // reuses the i-th existing part of that kind.
    for (const std::string& part : m_state.PartsOf(uid)) {
        const bool reminder = m_state.ItemByUid(part)->kind == SyncItem::Kind::Reminder;
        (reminder ? reminders : notes).push_back(part);
    }
    const auto newPart = [&](SyncItem::Kind kind) {
        SyncItem item;
        item.uid = RecordBinding::NewUid();
        item.kind = kind;
        item.foreign = true;
        item.partOf = uid;
        m_state.items.push_back(item);
        return item.uid;
    };
    // A record kept under `part`, taken back if it was to be removed.
    const auto kept = [&](auto& records, const std::vector<std::string>& parts, size_t i) {
        using Record = std::remove_pointer_t<typename std::decay_t<decltype(records)>::mapped_type>;
        Record* record = nullptr;
        // A part UID with no record left in the maps yields null, so the caller adds a new record
        // under that same UID.
        if (i < parts.size()) {
            if (const auto it = records.find(parts[i]); it != records.end()) {
                record = it->second;
                // The part is kept after all, so a pending Remove of it is undone.
                m_removed.erase(parts[i]);
            }
        }
        return record;
    };
    for (size_t i = 0; i < read.moreReminders.size(); ++i) {
        const CAlarmLine& record = read.moreReminders[i];
        if (CAlarmLine* a = kept(m_reminders, reminders, i)) {
            // The reminder's last-rang time is local knowledge and survives the overwrite.
            const DateTime rang = a->GetRang();
            *a = record;
            a->SetRang(rang);
            continue;
        }
        const std::string part =
            i < reminders.size() ? reminders[i] : newPart(SyncItem::Kind::Reminder);
        m_doc.AddAlarm(record);
        m_reminders[part] = m_doc.AlarmAt(m_doc.GetAlarmCount() - 1);
    }
    for (size_t i = 0; i < read.moreNotes.size(); ++i) {
        if (CDayInfo* d = kept(m_notes, notes, i)) {
            *d = read.moreNotes[i];
            continue;
        }
        const std::string part = i < notes.size() ? notes[i] : newPart(SyncItem::Kind::DayNote);
        m_doc.AddDay(read.moreNotes[i]);
        m_notes[part] = m_doc.GetDay(m_doc.GetDayCount() - 1);
    }
    const auto dropExtra = [&](const std::vector<std::string>& parts, size_t keep) {
        // Parts past the count read are removed. Example: three note parts and one read means
        // parts 1 and 2 go.
        for (size_t i = keep; i < parts.size(); ++i) {
            Remove(parts[i]);
            m_state.RemoveItem(parts[i]);
        }
    };
    dropExtra(reminders, read.moreReminders.size());
    dropExtra(notes, read.moreNotes.size());
    // Counted as a change whenever there were parts before or any were read, even if the values
    // stayed the same.
    m_changed = m_changed || !reminders.empty() || !notes.empty() || !read.moreReminders.empty() ||
                !read.moreNotes.empty();
}

void DocumentItems::RemoveParts(const std::string& uid) {
    for (const std::string& part : m_state.PartsOf(uid)) {
        Remove(part);
        m_state.RemoveItem(part);
    }
}

bool DocumentItems::TurnedOffNow(const CAlarmLine& a) const {
    // Fired alone is not enough: the reminder must also be active at the sync's moment.
    return a.m_nState == CAlarmLine::Fired && a.IsActiveAt(m_now);
}

std::string DocumentItems::AddLocal(const CAlarmLine& a) {
    const std::string uid = RecordBinding::NewUid();
    m_doc.AddAlarm(a);
    m_reminders[uid] = m_doc.AlarmAt(m_doc.GetAlarmCount() - 1);
    SyncItem item;
    item.uid = uid;
    m_state.items.push_back(item);
    // Queued at once so the conflict copy goes to the server on this sync.
    m_state.Enqueue({uid, SyncQueueEntry::Op::Put, ""});
    m_changed = true;
    return uid;
}

std::string DocumentItems::AddLocal(const CDayInfo& d) {
    const std::string uid = RecordBinding::NewUid();
    m_doc.AddDay(d);
    m_notes[uid] = m_doc.GetDay(m_doc.GetDayCount() - 1);
    SyncItem item;
    item.uid = uid;
    item.kind = SyncItem::Kind::DayNote;
    m_state.items.push_back(item);
    m_state.Enqueue({uid, SyncQueueEntry::Op::Put, ""});
    m_changed = true;
    return uid;
}

void DocumentItems::Remove(const std::string& uid) {
    // Unknown or already removed UIDs change nothing and do not set m_changed.
    if (Reminder(uid) != nullptr || Note(uid) != nullptr) {
        m_removed.insert(uid);
        m_changed = true;
    }
}

bool DocumentItems::Commit() {
    // Walks from the last index down, so removing at i leaves the indices still to visit
    // unchanged.
    for (size_t i = m_doc.GetAlarmCount(); i-- > 0;) {
        for (const std::string& uid : m_removed) {
            const auto it = m_reminders.find(uid);
            if (it != m_reminders.end() && it->second == m_doc.AlarmAt(i)) {
                m_doc.RemoveAlarm(i);
                m_reminders.erase(it);
                break;
            }
        }
    }
    for (size_t i = m_doc.GetDayCount(); i-- > 0;) {
        for (const std::string& uid : m_removed) {
            const auto it = m_notes.find(uid);
            if (it != m_notes.end() && it->second == m_doc.DayAt(i)) {
                m_doc.RemoveDay(i);
                m_notes.erase(it);
                break;
            }
        }
    }
    m_removed.clear();
    // Keyed by address: reminders and notes are distinct objects, so one map holds the new index
    // of both kinds.
    std::unordered_map<const void*, size_t> places;
    for (size_t i = 0; i < m_doc.GetAlarmCount(); ++i) {
        places[m_doc.AlarmAt(i)] = i;
    }
    for (size_t i = 0; i < m_doc.GetDayCount(); ++i) {
        places[m_doc.DayAt(i)] = i;
    }
    for (SyncItem& item : m_state.items) {
        const void* record = Reminder(item.uid) != nullptr
                                 ? static_cast<const void*>(Reminder(item.uid))
                                 : static_cast<const void*>(Note(item.uid));
        // Items whose record was removed have no record now and keep their old index and
        // fingerprint.
        if (record != nullptr) {
            item.index = places[record];
            item.local = Fingerprint(item.uid);
        }
    }
    return m_changed;
}
