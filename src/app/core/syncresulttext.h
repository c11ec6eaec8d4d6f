#pragma once

#include <QString>

#include "app/tray/syncstatus.h"
#include "model/datetime.h"
#include "sync/documentsync.h"

// How the calendar's sync stands as the tray tip tells it.
SyncStatus TraySyncStatus(const DocumentSync::Status& status, const SyncStatus& before);

// The account page's "Last result" line in the interface language: how the
// last sync went ("Synced 10:42"), or what kind of failure stopped it.
QString SyncResultText(const DocumentSync::Status& status, const DateTime& now);

// One line for each kind of failure, in the interface language; `detail`
// tells why the sync could not be loaded (Unavailable).
QString SyncFailureText(SyncFailure::Kind kind, const QString& detail = {});
