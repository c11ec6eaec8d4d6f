#pragma once

#include <QString>

#include <string>
#include <vector>

// Why a sync stopped, for a message and for what the program shows: a failed
// sign-in asks for the password again, the others wait for the next try.
struct SyncFailure {
    enum class Kind {
        None,
        SignInFailed,  // 401
        Unreachable,   // no connection, no answer in time, redirect loop
        NotCalDav,     // the address answers, but not as a calendar server
        Refused,       // 403: the server will not take it
        CalendarGone,  // 404 / 409 on the calendar
        TooLarge,      // 413
        ServerError,   // 5xx, 507, an answer that cannot be read
        LocalError,    // the document or the state could not be written
        Unavailable,   // the sync module could not be loaded
    };
    Kind kind = Kind::None;
    // One line, naming the server's status where there was one.
    QString message;
};

// One change a sync made, on the server (sent) or here (received).
struct SyncChange {
    enum class Side { Sent, Received };
    enum class Kind { Added, Changed, Deleted, Conflict, Restored };
    Side side = Side::Sent;
    Kind kind = Kind::Added;
    std::string text;  // the record's
    // Of a conflict: the item that kept the server's version, and the copy
    // of this side's version added beside it (a dialog offers to keep one).
    struct Conflict {
        std::string keptUid;
        std::string copyUid;
        std::string copyText;
    };
    Conflict conflict;

    // "sent new: Dentist", "received deletion: Pay rent", "conflict:
    // Dentist (changed on both sides: the server's copy kept, this one added
    // beside it: Dentist at 9)".
    QString Line() const;
};

struct SyncOutcome {
    SyncFailure failure;
    std::vector<SyncChange> changes;
    int sent = 0;
    int received = 0;
    int conflicts = 0;
    // Changes still waiting to be sent (the queue's length).
    int waiting = 0;
    bool ok() const { return failure.kind == SyncFailure::Kind::None; }
};
