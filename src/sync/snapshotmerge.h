#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sync/syncstate.h"

class CAlarmDoc;
class Clock;

// A sync works on a copy of the open document, so the user may go on editing
// while the network is asked. What the sync did to the copy is brought back
// into the open document record by record: a record the user has not touched
// since the last merge takes the sync's version (or goes, when the sync
// removed it), one the user changed meanwhile stays as the user left it (the
// next sync sends it), and records the sync added are added.
class SnapshotMerge {
public:
    // Starts from the open document: the copy to sync, its records bound to
    // (and new ones kept in) `state`.
    SnapshotMerge(const CAlarmDoc& live, SyncState& state, const Clock& clock);
    ~SnapshotMerge();

    CAlarmDoc& Copy() { return *m_copy; }

    // Brings what the sync changed in the copy into `live`, as described
    // above; the state's items then name the places in `live`. Whether
    // `live` changed. With `stoppedHere`, a record of `live` showing its
    // alarm that the sync turned off takes the sync's version but goes on
    // showing, and its index is added there: the program turns it off its
    // own way.
    bool MergeInto(CAlarmDoc& live, SyncState& state, std::vector<size_t>* stoppedHere = nullptr);

private:
    struct Record {
        std::string uid;
        std::string fingerprint;
    };
    // What the copy holds now, by kind: the base of the next merge.
    void Remember(const SyncState& state);

    std::unique_ptr<CAlarmDoc> m_copy;
    std::vector<Record> m_reminders;
    std::vector<Record> m_notes;
};
