#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/datetime.h"
#include "sync/syncoutcome.h"

class CAlarmDoc;

// The calendar an account syncs with when none is chosen (made when missing).
inline constexpr const char* kDefaultCalendarName = "Zorvane";

// Where the calendar account's server is and who signs in.
struct SyncAccount {
    // A server address (http or https URL) or an e-mail-style one.
    QString address;
    QString user;
    QString password;
    // The calendar's name; empty: "Zorvane" or the first there is.
    QString calendar;
};

// The sync of the open document with its calendar as the program drives it
// (SyncController does it). The program holds it through this interface,
// which names no network type: the sync code and Qt Network stay in the sync
// module (syncmodule.h) until an account needs them. What it has to tell
// goes to the Events given when it is made.
class DocumentSync {
public:
    enum class State {
        Off,   // no account or no named document
        Idle,  // synced (or never yet)
        Syncing,
        Offline,       // the server could not be reached; changes wait
        SignInFailed,  // waits for a new password
        Failed,        // the server refused or failed; tried again later
    };
    struct Status {
        State state = State::Off;
        // The last sync that ended well, local time; invalid when none.
        DateTime lastSynced = DateTime::MakeInvalid();
        // Changes made here not yet on the server.
        int waiting = 0;
        // The last failure's one line; empty after a good sync.
        QString message;
        // What kind of failure that was; None after a good sync.
        SyncFailure::Kind failure = SyncFailure::Kind::None;
        // While a sync sends: how many of how many changes have gone out
        // (both 0 otherwise).
        int sent = 0;
        int toSend = 0;
    };
    // The two versions of a conflict as the open document holds them now:
    // this computer's (the copy added beside) and the server's (kept).
    struct ConflictSides {
        std::string mineText;
        DateTime mineTime;
        std::string theirsText;
        DateTime theirsTime;
    };
    // Records showing an alarm here that a sync turned off (acknowledged on
    // another machine), by their index in the document.
    using ShowingStop = std::function<void(const std::vector<size_t>& reminders)>;
    // A reminder, by its index in the document, that the server says was
    // turned off elsewhere at `when` (local).
    using Answered = std::function<void(size_t reminder, const DateTime& when)>;
    // What a sync tells while it runs: its status when that changed, each
    // change sent (progress), each change made on either side.
    struct Events {
        std::function<void(const Status& status)> statusChanged;
        std::function<void(const Status& status)> progress;
        std::function<void(const SyncChange& change)> changed;
    };

    virtual ~DocumentSync() = default;

    // The open document, named by `path` (its state is kept by that name),
    // and how the program writes it; null or an empty path: none.
    virtual void SetDocument(CAlarmDoc* doc, const QString& path,
                             std::function<bool(QString* error)> saveDocument) = 0;
    // An empty address turns sync off.
    virtual void SetAccount(const SyncAccount& account) = 0;
    // Each request's time limit, in milliseconds.
    virtual void SetTimeout(int ms) = 0;
    // How long after a change a sync starts, and how often one runs.
    virtual void SetIntervals(int afterChangeMs, int periodMs) = 0;
    // The document changed here.
    virtual void DocumentChanged() = 0;
    // The computer woke up, or the user asked: a sync at once.
    virtual void SyncNow() = 0;
    // The reminder at `index` of the document, due at `from`, was postponed
    // to `until`: it is sent as a snooze of that occurrence.
    virtual void NotePostponed(size_t index, const DateTime& from, const DateTime& until) = 0;
    virtual const Status& status() const = 0;
    virtual void SetShowingStop(ShowingStop stop) = 0;
    virtual void SetAnswered(Answered answered) = 0;
    // The versions of a conflict a sync reported; none when its records are
    // no longer both in the document.
    virtual std::optional<ConflictSides> Sides(const SyncChange::Conflict& conflict) = 0;
    // The user's answer to a conflict; false when its records are no longer
    // both in the document.
    virtual bool ResolveConflict(const SyncChange::Conflict& conflict, bool keepMine) = 0;
    // Deleted once the program is back in its event loop: asked from within
    // one of its own Events.
    virtual void DeleteLater() = 0;
};
