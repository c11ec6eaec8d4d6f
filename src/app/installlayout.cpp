/*
 * Works out from the folder holding the executable whether the program runs from a build folder or
 * an installed prefix, and records where its shipped data, plug-ins, private libraries and data
 * root lie. Find is the only place a layout is filled in. SystemRegistersDocuments then reads the
 * installed flag and the data root, compared against the folders SystemDataDirs splits out of
 * XDG_DATA_DIRS.
 */
#include "app/installlayout.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/instance/fileassociation.h"

namespace fs = std::filesystem;

namespace {

// Any error, such as a missing path or a denied permission, is caught in the error_code and read
// as "not a folder".
bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The same folder however it was written (links, "..", a trailing slash).
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // equivalent reports an error when either path does not exist, and that case counts as
    // different whatever `same` holds.
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

}  // namespace

InstallLayout InstallLayout::Find(const std::string& programFolder, const InstallDirs& dirs) {
    const fs::path bin(programFolder);
    InstallLayout layout;
    const fs::path buildData = bin / "res";
    const fs::path installedData = (bin / dirs.data).lexically_normal();
    // A bin/res folder decides for a build even when the installed data folder also exists. For
    // example, with bin "/usr/bin" and the default "../share/zorvane", the installed data folder
    // is "/usr/share/zorvane".
    if (!IsFolder(buildData) && IsFolder(installedData)) {
        layout.m_installed = true;
        layout.m_data = installedData.string();
        // lexically_normal folds the ".." of the relative dirs on paper only, without touching the
        // disk.
        layout.m_libraries = (bin / dirs.libraries).lexically_normal().string();
        layout.m_plugins = (fs::path(layout.m_libraries) / "plugins").string();
        layout.m_dataRoot = (bin / dirs.dataRoot).lexically_normal().string();
        return layout;
    }
    // A build folder, or a program moved away from everything it ships: then
    // the folders a build would have are named, and found empty.
    layout.m_data = buildData.string();
    layout.m_plugins = (buildData / "plugins").string();
    // m_dataRoot stays empty and m_installed false here, so SystemRegistersDocuments answers false
    // for a build.
    layout.m_libraries = bin.string();
    return layout;
}

bool InstallLayout::SystemRegistersDocuments(const std::vector<std::string>& systemDataDirs) const {
    if (!m_installed) {
        return false;
    }
    const fs::path root(m_dataRoot);
    if (!IsFile(root / "applications" / kDesktopFileName) ||
        !IsFile(root / "mime" / "packages" / "zorvane.xml")) {
        return false;
    }
    for (const std::string& dir : systemDataDirs) {
        // Empty entries are skipped; SameFolder compares on disk, so "/usr/share/" and a link to
        // it both match root.
        if (!dir.empty() && SameFolder(dir, root)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> SystemDataDirs() {
    const char* env = std::getenv("XDG_DATA_DIRS");
    const std::string value = env != nullptr && *env != '\0' ? env : "/usr/local/share:/usr/share";
    std::vector<std::string> dirs;
    size_t start = 0;
    // `<=` lets a trailing colon yield one last empty piece, which the length check drops. For
    // example, "/a::b:" gives only "/a", since "b" is relative.
    while (start <= value.size()) {
        const size_t colon = value.find(':', start);
        const size_t end = colon == std::string::npos ? value.size() : colon;
        // Relative entries are not valid there and are left out.
        if (end > start && value[start] == '/') {
            dirs.push_back(value.substr(start, end - start));
        }
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
    }
    return dirs;
}
