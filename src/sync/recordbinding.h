#pragma once

#include <string>
#include <vector>

#include "interchange/itemuids.h"
#include "sync/syncstate.h"

class CAlarmDoc;
class CAlarmLine;
class DateTime;
class CDayInfo;

// Finds the sync state's item of each record of a document. The document
// file has no UIDs, so a record is known again by what it holds (its
// fingerprint, preferring the place it had); a record that no longer reads
// as any item is the unclaimed item of its kind whose fields it keeps most
// of (more than half: an edit of its text and moment is still an edit, so an
// item another program wrote keeps its own fields), changed; past a bound on
// that work, the one standing where the item stood. What is left over is new
// (a random UID) or gone.
class RecordBinding {
public:
    struct Result {
        ItemUids uids;  // one per record, by index
        // Items whose record is no longer in the document.
        std::vector<std::string> vanished;
        // Records not known before (their new UIDs are in `uids`).
        std::vector<std::string> added;
    };

    static Result Bind(const CAlarmDoc& doc, const SyncState& state);
    // Binds, and keeps every record not known before in the state under
    // its new UID (the one `preferred` names for its place, when it names
    // one no item has): what an export writes, a later export writes again.
    // What is known is left as it is, for the sync to compare. The UIDs of
    // all records.
    static ItemUids Remember(const CAlarmDoc& doc, SyncState& state,
                             const ItemUids* preferred = nullptr);

    // A record's every stored field, exactly, in one string. The state of a
    // reminder counts only as switched off or not and turned off or not.
    static std::string Fingerprint(const CAlarmLine& a);
    static std::string Fingerprint(const CDayInfo& d);
    // What a reminder holds as a change to send at `now`: its fingerprint,
    // the turned-off state counted only while it is in its window. Outside
    // it the state is the engine's mark on every reminder whose window lies
    // behind while another alarm is in progress (armed again when that
    // ends), no change of this reminder's own.
    static std::string ChangePrint(const CAlarmLine& a, const DateTime& now);
    // Whether `print` is the change print of `a` at some moment (in its
    // window or outside it).
    static bool IsChangePrintOf(const std::string& print, const CAlarmLine& a);

    // The record's text a fingerprint holds.
    static std::string TextOf(const std::string& fingerprint);

    // A new random UID.
    static std::string NewUid();
};
