#pragma once

#include <QString>

#include "sync/davclient.h"
#include "sync/syncoutcome.h"

// What a failed answer means for the sync, as one line: `doing` says what
// was asked ("listing the calendar", "sending \"Dentist\"").
SyncFailure FailureOf(const DavReply& reply, const QString& doing);
