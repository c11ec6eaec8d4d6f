/*
 * Looks up the sync module's entry table by its entry name, version and layout. Each table it
 * finds is given the program's current shared-string table before it is returned.
 */
#include "sync/loadedsyncmodule.h"

#include <utility>

#include "sync/syncmodule.h"

const char* const LoadedSyncModule::kDefaultFile = kSyncModuleFile;

LoadedSyncModule::LoadedSyncModule(std::string folder, std::string fileName)
    : m_module(std::move(folder), std::move(fileName)) {}

const SyncModuleEntries* LoadedSyncModule::Entries(std::string& error) {
    const SyncModuleEntries* entries = m_module.FindEntries<SyncModuleEntries>(
        kSyncModuleEntry, kSyncModuleVersion, SyncModuleLayout(), kLoadFailed, error);
    if (entries != nullptr) {
        entries->useStrings(SharedString::CurrentTable());
    }
    return entries;
}
