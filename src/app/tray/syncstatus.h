#pragma once

#include <optional>

#include "model/datetime.h"

// How the synchronisation with the calendar account stands, as the tray tip
// tells it: when it last succeeded, how many changes wait to be sent, and
// why the last attempt failed, if it did.
struct SyncStatus {
    std::optional<DateTime> lastSuccess;  // local time; none before the first
    int changesWaiting = 0;
    bool signInFailed = false;  // the server refused the user and password
    bool offline = false;       // the server could not be reached
    bool failed = false;        // the last attempt failed otherwise
    // A sync under way sending changes: how many of how many have gone out.
    int sent = 0;
    int toSend = 0;

    bool operator==(const SyncStatus&) const = default;
};
