#include "app/pluginlist.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "zorvane-plugin.h"

namespace {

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

template <typename Function>
Function ExportAs(const CPluginRec& record, const char* name) {
    return reinterpret_cast<Function>(Export(record, name));
}

}  // namespace

bool PluginList::IsPluginFileName(std::string_view fileName) {
    return fileName.size() >= kPrefix.size() + kSuffix.size() && fileName.starts_with(kPrefix) &&
           fileName.ends_with(kSuffix);
}

void PluginList::LoadPlugins(const std::string& folder, std::uintptr_t window) {
    m_records.clear();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        // No plugins folder is the usual case and says nothing.
        if (ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
            std::fprintf(stderr, "zorvane: cannot read the plug-ins folder %s: %s\n",
                         folder.c_str(), ec.message().c_str());
        }
        return;
    }
    // The folder's own order, as the file system reports it.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (IsPluginFileName(file)) {
            m_records.push_back(Load(folder, file, window));
        }
    }
}

CPluginRec PluginList::Load(const std::string& folder, const std::string& file,
                            std::uintptr_t window) {
    CPluginRec record;
    record.m_strFile = file;
    // The path as found: relative to the current directory when the folder is.
    const std::string path = folder + "/" + file;

    // dlopen would open a named pipe and wait for a writer, holding up the
    // start for good; only regular files (or links to them) are tried.
    struct stat info {};
    const char* notLoadable = nullptr;
    if (stat(path.c_str(), &info) != 0) {
        notLoadable = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        notLoadable = "not a regular file";
    }
    if (notLoadable != nullptr) {
        std::fprintf(stderr, "zorvane: cannot load plug-in %s: %s\n", path.c_str(), notLoadable);
        return record;
    }

    record.m_hModule = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (record.m_hModule == nullptr) {
        const char* reason = dlerror();
        std::fprintf(stderr, "zorvane: cannot load plug-in %s\n",
                     reason != nullptr ? reason : path.c_str());
        return record;
    }

    if (auto getName = ExportAs<ZrvGetPluginNameFunction>(record, "GetPluginName")) {
        // A plug-in that answers with no text at all has no name.
        const char* name = getName();
        record.m_strName = name != nullptr ? name : "";
    }
    if (auto start = ExportAs<ZrvStartPluginFunction>(record, "StartPlugin")) {
        start(kStartValue, window);
    }
    return record;
}

void PluginList::StopPlugins() {
    for (const CPluginRec& record : m_records) {
        if (record.m_hModule == nullptr) {
            continue;
        }
        if (auto stop = ExportAs<ZrvStopPluginFunction>(record, "StopPlugin")) {
            stop();
        }
        dlclose(record.m_hModule);
    }
    m_records.clear();
}

void PluginList::Append(CPluginRec record) {
    m_records.push_back(std::move(record));
}

std::string PluginList::Description(const CPluginRec& record) const {
    auto describe = ExportAs<ZrvGetPluginDescriptionFunction>(record, "GetPluginDescription");
    if (describe == nullptr) {
        return {};
    }
    // A plug-in that answers with no text at all has nothing to say.
    const char* text = describe();
    return text == nullptr ? std::string() : std::string(text);
}

void PluginList::Configure(const CPluginRec& record) const {
    if (auto configure = ExportAs<ZrvConfigurePluginFunction>(record, "ConfigurePlugin")) {
        configure();
    }
}
