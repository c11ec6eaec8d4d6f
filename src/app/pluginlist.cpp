#include "app/pluginlist.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A folder plug-ins are read from, open, and what the rule says of it.
struct PluginList::Folder {
    int fd = -1;
    std::string path;  // as shown in messages
    struct stat info {};
    PluginProblem problem = PluginProblem::None;
};

void PluginList::LoadPlugins(const std::string& folder, std::uintptr_t window) {
    m_records.clear();
    Folder place;
    place.path = folder;
    place.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (place.fd < 0 || ::fstat(place.fd, &place.info) != 0) {
        const int error = errno;
        if (place.fd >= 0) {
            ::close(place.fd);
        }
        // No plugins folder is the usual case and says nothing.
        if (error != ENOENT && error != ENOTDIR) {
            std::fprintf(stderr, "zorvane: cannot read the plug-ins folder %s: %s\n",
                         folder.c_str(), std::strerror(error));
        }
        return;
    }
    place.problem = PluginTrust::FolderProblem(place.info, ::geteuid());

    // The folder's own order, as the file system reports it, of the folder
    // that was checked.
    const int listingFd = ::fcntl(place.fd, F_DUPFD_CLOEXEC, 0);
    DIR* listing = listingFd >= 0 ? ::fdopendir(listingFd) : nullptr;
    if (listing == nullptr) {
        std::fprintf(stderr, "zorvane: cannot read the plug-ins folder %s: %s\n", folder.c_str(),
                     std::strerror(errno));
        if (listingFd >= 0) {
            ::close(listingFd);
        }
        ::close(place.fd);
        return;
    }
    const std::size_t before = m_folderFds.size();
    bool anyLoaded = false;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string file = entry->d_name;
        if (IsPluginFileName(file)) {
            m_records.push_back(Load(place, file, window));
            anyLoaded = anyLoaded || m_records.back().m_hModule != nullptr;
        }
    }
    ::closedir(listing);
    // Those loaded straight from the folder keep it open; a link's target
    // folder was kept by Load.
    if (anyLoaded) {
        m_folderFds.insert(m_folderFds.begin() + std::ptrdiff_t(before), place.fd);
    } else {
        ::close(place.fd);
    }
}

void PluginList::Skip(CPluginRec& record, const std::string& path, PluginProblem problem,
                      std::string detail) {
    record.m_problem = problem;
    record.m_strProblem = std::move(detail);
    // Files the rule turns away are not loaded on purpose; the rest could not be.
    const bool refused = problem != PluginProblem::NotRegularFile &&
                         problem != PluginProblem::Unreadable &&
                         problem != PluginProblem::NotLoadable;
    std::fprintf(stderr, "zorvane: %s plug-in %s: %s\n", refused ? "not loading" : "cannot load",
                 path.c_str(), record.m_strProblem.c_str());
}

CPluginRec PluginList::Load(const Folder& folder, const std::string& file, std::uintptr_t window) {
    CPluginRec record;
    record.m_strFile = file;
    // The path as found: relative to the current directory when the folder is.
    const std::string path = folder.path + "/" + file;
    if (folder.problem != PluginProblem::None) {
        Skip(record, path, folder.problem,
             PluginTrust::Describe(folder.problem, folder.info, folder.path));
        return record;
    }

    struct stat info {};
    if (::fstatat(folder.fd, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        Skip(record, path, PluginProblem::Unreadable, std::strerror(errno));
        return record;
    }
    if (S_ISLNK(info.st_mode)) {
        // A link is as good as the file it leads to and the folder holding
        // that: both pass the rule, or nothing is loaded.
        Folder target;
        std::string name;
        const std::string through = "/proc/self/fd/" + std::to_string(folder.fd) + "/" + file;
        char* resolved = ::realpath(through.c_str(), nullptr);
        if (resolved == nullptr) {
            Skip(record, path, PluginProblem::Unreadable, std::strerror(errno));
            return record;
        }
        const std::string real = resolved;
        std::free(resolved);
        const std::size_t slash = real.rfind('/');
        target.path = slash == 0 ? "/" : real.substr(0, slash);
        name = real.substr(slash + 1);
        // The resolved path has no links left: one met now was put there since.
        target.fd = ::open(target.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (target.fd < 0 || ::fstat(target.fd, &target.info) != 0) {
            const int error = errno;
            if (target.fd >= 0) {
                ::close(target.fd);
            }
            Skip(record, path, PluginProblem::Unreadable, std::strerror(error));
            return record;
        }
        target.problem = PluginTrust::FolderProblem(target.info, ::geteuid());
        if (target.problem == PluginProblem::None &&
            ::fstatat(target.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            Skip(record, path, PluginProblem::Unreadable, std::strerror(errno));
        } else if (target.problem != PluginProblem::None) {
            Skip(record, path, target.problem,
                 PluginTrust::Describe(target.problem, target.info, target.path));
        } else if (const PluginProblem problem = PluginTrust::FileProblem(info, ::geteuid());
                   problem != PluginProblem::None) {
            Skip(record, path, problem, real + ": " + PluginTrust::Describe(problem, info, {}));
        } else if (Open(target.fd, name, path, record)) {
            m_folderFds.push_back(target.fd);
            target.fd = -1;
        }
        if (target.fd >= 0) {
            ::close(target.fd);
        }
    } else if (const PluginProblem problem = PluginTrust::FileProblem(info, ::geteuid());
               problem != PluginProblem::None) {
        // dlopen would open a named pipe and wait for a writer, holding up
        // the start for good: only regular files are tried.
        Skip(record, path, problem, PluginTrust::Describe(problem, info, {}));
    } else {
        Open(folder.fd, file, path, record);
    }
    if (record.m_hModule == nullptr) {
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

bool PluginList::Open(int folderFd, const std::string& name, const std::string& shownPath,
                      CPluginRec& record) {
    // Through the folder that was checked: nobody else can change what it
    // holds, and no path above it is looked up again.
    const std::string through = "/proc/self/fd/" + std::to_string(folderFd) + "/" + name;
    record.m_hModule = dlopen(through.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (record.m_hModule != nullptr) {
        return true;
    }
    const char* message = dlerror();
    std::string reason = message != nullptr ? message : "the library cannot be loaded";
    // The loader names the file by the way it was opened; the user knows it
    // by its place.
    if (reason.starts_with(through + ": ")) {
        reason.erase(0, through.size() + 2);
    }
    for (std::size_t at = reason.find(through); at != std::string::npos;
         at = reason.find(through, at + shownPath.size())) {
        reason.replace(at, through.size(), shownPath);
    }
    Skip(record, shownPath, PluginProblem::NotLoadable, reason);
    return false;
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
    for (const int fd : m_folderFds) {
        ::close(fd);
    }
    m_folderFds.clear();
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
