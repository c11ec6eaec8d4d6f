#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "model/alarmdoc.h"
#include "model/sharedstring.h"
#include "platform/passwordstore.h"
#include "sync/calendarlisting.h"
#include "sync/documentsync.h"

class Clock;

// The loadable module that holds the calendar sync, the password store and
// what they need: Qt Network (and Kerberos and the proxy library under it)
// and QtKeychain. The program loads it when an account is set, the account
// page asks the server, or a password is read or written (LoadedSyncModule),
// so a program without an account carries none of them. Both sides are this
// program, built by the same compiler with the same flags: the entries take
// and give its own types. The module keeps no state the program has to
// share: the document and the clock are the program's, passed in, the
// settings folder is found through Qt's own settings, and the records'
// shared texts go through the program's table (useStrings). The texts the
// user reads are made by the program from what the module reports.

// The module's file name.
inline constexpr const char* kSyncModuleFile = "libzrvsync.so";
// Its one export, found by name.
inline constexpr const char* kSyncModuleEntry = "ZrvSyncModule";
// Raised whenever the entries or what they mean change.
inline constexpr uint32_t kSyncModuleVersion = 1;

// The sizes of the types that cross (the document too: the module reads
// and writes the program's), so that a module built from other
// headers (an older installation found first) is refused, not called.
constexpr uint32_t SyncModuleLayout() {
    return static_cast<uint32_t>(
        sizeof(DocumentSync::Status) * 1000003u + sizeof(DocumentSync::Events) * 10007u +
        sizeof(SyncAccount) * 1009u + sizeof(SyncChange) * 101u +
        sizeof(CalendarListing::Request) * 13u + sizeof(PasswordStore::Lookup) * 7u +
        sizeof(FoundCalendar) * 3u + sizeof(DocumentSync::ConflictSides) + sizeof(CAlarmDoc) * 31u +
        sizeof(CAlarmLine) * 17u);
}

struct SyncModuleEntries {
    uint32_t version;
    uint32_t layout;
    // Called before any other entry, with the program's table of the records'
    // shared texts (SharedString), so that texts cross as the same numbers.
    void (*useStrings)(SharedString::Table* table);
    // A sync of the open document, its state kept in `stateFolder` (empty:
    // beside the settings); it tells `events` what happens.
    std::unique_ptr<DocumentSync> (*makeSync)(const Clock& clock, const QString& stateFolder,
                                              DocumentSync::Events events);
    // Lists the calendars of the account that `request` names: `listed` or
    // `failed` is called later, unless the listing is deleted first.
    std::unique_ptr<CalendarListing> (*listCalendars)(const CalendarListing::Request& request,
                                                      CalendarListing::Listed listed,
                                                      CalendarListing::Failed failed);
    // The desktop's keyring, its entries named `service`.
    std::unique_ptr<PasswordStore> (*makePasswordStore)(const QString& service);
};

extern "C" {
// The module's entries; they stay valid while the module is loaded.
const SyncModuleEntries* ZrvSyncModule();
}
