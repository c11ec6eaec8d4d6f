#pragma once

#include <QString>

#include "app/tray/syncstatus.h"
#include "model/datetime.h"

// The one line that tells how the synchronisation stands, in the interface
// language: "Synced 10:42 AM", "Offline: 3 changes waiting", "Sign-in
// failed". A success of another day than `now`'s gives its date too. A
// failed sign-in is told before being offline, that before another failure,
// and that before the last success.
QString SyncStatusText(const SyncStatus& status, const DateTime& now);
