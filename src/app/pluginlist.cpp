#include "app/pluginlist.h"

#include <dlfcn.h>

#include <utility>

namespace {

// The exports take no arguments; a plug-in may have declared them with any
// calling convention of its platform, which on Linux is one and the same.
using TextFunction = const char* (*)();
using VoidFunction = void (*)();

// The export `name` of a loaded library, or null. A missing export is no
// error worth keeping: the message dlsym leaves is cleared.
void* Export(const CPluginRec& record, const char* name) {
    if (record.m_hModule == nullptr) {
        return nullptr;
    }
    void* symbol = dlsym(record.m_hModule, name);
    if (symbol == nullptr) {
        dlerror();
    }
    return symbol;
}

}  // namespace

void PluginList::UnloadPlugins() {
    for (const CPluginRec& record : m_records) {
        if (record.m_hModule != nullptr) {
            dlclose(record.m_hModule);
        }
    }
    m_records.clear();
}

void PluginList::Append(CPluginRec record) {
    m_records.push_back(std::move(record));
}

std::string PluginList::Description(const CPluginRec& record) const {
    auto describe = reinterpret_cast<TextFunction>(Export(record, "GetPluginDescription"));
    if (describe == nullptr) {
        return {};
    }
    // A plug-in that answers with no text at all has nothing to say.
    const char* text = describe();
    return text == nullptr ? std::string() : std::string(text);
}

void PluginList::Configure(const CPluginRec& record) const {
    auto configure = reinterpret_cast<VoidFunction>(Export(record, "ConfigurePlugin"));
    if (configure != nullptr) {
        configure();
    }
}
