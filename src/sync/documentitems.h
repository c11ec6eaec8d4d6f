#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/datetime.h"
#include "sync/eventmapping.h"
#include "sync/syncstate.h"

class CAlarmDoc;

// The document's records by UID for the length of one sync: binds them to
// the state's items (RecordBinding), puts what changed here into the queue,
// and applies what the server sent. Records stay where they are while the
// sync runs; the ones removed go at Commit, which also notes where every
// record now stands.
class DocumentItems {
public:
    DocumentItems(CAlarmDoc& doc, SyncState& state, const DateTime& now);

    // Binds, and queues every record added or changed here and every item
    // whose record is gone. How many changes wait afterwards.
    size_t Bind();

    CAlarmLine* Reminder(const std::string& uid);
    CDayInfo* Note(const std::string& uid);
    // The record's resource as it is to be sent; "" when there is no record.
    std::string Resource(const SyncItem& item) const;
    // The record's fingerprint; "" when there is none.
    std::string Fingerprint(const std::string& uid) const;
    // The text a report names the item by.
    std::string Title(const std::string& uid) const;

    // A record made from a server's item; its UID.
    std::string Add(const EventMapping::Item& read);
    // The record of `uid` becomes what `read` gives (same kind).
    void Replace(const std::string& uid, const EventMapping::Item& read);
    // A record made here (a conflict copy), under a new UID and queued to
    // be sent; its UID.
    std::string AddLocal(const CAlarmLine& a);
    std::string AddLocal(const CDayInfo& d);
    // Removes the record, at Commit.
    void Remove(const std::string& uid);
    // The further records of the item `uid` become those `read` gives: the
    // ones it has are changed in place, more are added, fewer removed.
    void SetParts(const std::string& uid, const EventMapping::Item& read);
    // Removes the further records of the item `uid` and forgets them.
    void RemoveParts(const std::string& uid);
    // A record was changed through Reminder() or Note().
    void Touch() { m_changed = true; }

    // Removes what was removed, notes every record's place and fingerprint
    // in the state. Whether the document changed at all.
    bool Commit();
    bool Changed() const { return m_changed; }

private:
    // Turned off in the window it is in now (as a turn-off is sent).
    bool TurnedOffNow(const CAlarmLine& a) const;

    CAlarmDoc& m_doc;
    SyncState& m_state;
    DateTime m_now;
    std::unordered_map<std::string, CAlarmLine*> m_reminders;
    std::unordered_map<std::string, CDayInfo*> m_notes;
    std::unordered_set<std::string> m_removed;
    bool m_changed = false;
};
