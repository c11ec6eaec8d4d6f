// The sync module's export as a module built from other headers would give
// it: the loader must refuse these entries, never call them.
#include "sync/syncmodule.h"

namespace {

constexpr SyncModuleEntries kEntries{
    kSyncModuleVersion, SyncModuleLayout() + 1, nullptr, nullptr, nullptr, nullptr};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const SyncModuleEntries* ZrvSyncModule() {
    return &kEntries;
}
}
