#pragma once

#include <string>

#include "platform/ownmodule.h"

struct SyncModuleEntries;

// The sync module (syncmodule.h), loaded when first asked for: Qt Network and
// the keyring's library come with it, not with the program, which runs
// without them as long as no account needs them. The module is looked for by
// its bare name, then in `folder`, and stays loaded once found.
class LoadedSyncModule {
public:
    explicit LoadedSyncModule(std::string folder = {}, std::string fileName = kDefaultFile);

    // The module's entries, loading it when needed; null, with the reason
    // (beginning with kLoadFailed) in `error`, without it.
    const SyncModuleEntries* Entries(std::string& error);
    // Whether the module has been loaded.
    bool IsLoaded() const { return m_module.IsOpen(); }

    static const char* const kDefaultFile;
    static constexpr const char* kLoadFailed = "calendar sync could not be loaded: ";

private:
    OwnModule m_module;
};
