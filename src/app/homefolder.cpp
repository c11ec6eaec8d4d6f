#include "app/homefolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/atomicfile.h"

namespace fs = std::filesystem;

namespace {

class FirstError {
public:
    explicit FirstError(std::string* out) : m_out(out) {}
    void Note(const std::string& what, const fs::path& path, const std::error_code& ec) {
        Note(what, path, ec.message());
    }
    void Note(const std::string& what, const fs::path& path, const std::string& reason) {
        if (!m_failed && m_out) {
            *m_out = "Cannot " + what + " " + path.string() + ": " + reason;
        }
        m_failed = true;
    }
    bool failed() const { return m_failed; }

private:
    std::string* m_out;
    bool m_failed = false;
};

// What the program puts in the home folder nobody else may change: the
// plug-ins among it are loaded only so, whatever the umask.
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// Makes `path` with its parents; the folder itself, when made here, is not
// writable by the group or others.
void MakeFolder(const fs::path& path, std::error_code& ec) {
    const bool made = fs::create_directories(path, ec);
    if (!ec && made) {
        fs::permissions(path, fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
    }
}

// The whole of the file `path`; false with errno's reason in `reason`.
bool ReadWhole(const fs::path& path, std::string& bytes, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            reason = std::strerror(errno);
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

// Copies `from` to `to`, which does not exist, whole or not at all: a full
// disk leaves no part of a skin that would later pass for the user's own,
// and the message is the system's own reason.
void CopyFile(const fs::path& from, const fs::path& to, FirstError& errors) {
    struct stat info {};
    std::string bytes;
    std::string reason;
    if (::stat(from.c_str(), &info) != 0) {
        errors.Note("copy", from, std::strerror(errno));
        return;
    }
    if (!ReadWhole(from, bytes, reason)) {
        errors.Note("copy", from, reason);
        return;
    }
    if (!CreateFileAtomically(to.string(), bytes, info.st_mode & 0777 & ~kOthersWrite, &reason)) {
        errors.Note("copy", from.string() + " to " + to.string(), reason);
    }
}

void CopyMissing(const fs::path& from, const fs::path& to, FirstError& errors) {
    std::error_code ec;
    MakeFolder(to, ec);
    if (ec) {
        errors.Note("create", to, ec);
        return;
    }
    fs::recursive_directory_iterator it(from, ec);
    if (ec) {
        errors.Note("read", from, ec);
        return;
    }
    // A failed step of the walk ends it (the iterator becomes the end); the
    // error is noted after the loop.
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path target = to / it->path().lexically_relative(from);
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            MakeFolder(target, ec);
            if (ec) {
                errors.Note("create", target, ec);
                // Nothing below it can be copied either.
                it.disable_recursion_pending();
                ec.clear();
            }
        } else if (it->is_regular_file(typeError)) {
            // symlink_status: even a dangling link of the user's counts as theirs.
            if (fs::exists(fs::symlink_status(target, typeError))) {
                continue;
            }
            CopyFile(it->path(), target, errors);
        }
    }
    if (ec) {
        errors.Note("read", from, ec);
    }
}

}  // namespace

bool InstallHomeFolder(const std::string& home, const std::string& shippedRes, std::string* error,
                       const std::string& shippedPlugins) {
    FirstError errors(error);
    std::error_code ec;
    if (home.empty()) {
        errors.Note("create", fs::path("the home folder"),
                    std::make_error_code(std::errc::invalid_argument));
        return false;
    }
    fs::create_directories(home, ec);
    if (ec || !fs::is_directory(home, ec)) {
        errors.Note("create", home, ec ? ec : std::make_error_code(std::errc::not_a_directory));
        return false;
    }
    // The single files first: the program needs them to start, and they are
    // small, so a disk that fills up takes a skin rather than them.
    for (const char* name : kHomeFolderFiles) {
        const fs::path from = fs::path(shippedRes) / name;
        const fs::path to = fs::path(home) / name;
        std::error_code typeError;
        if (shippedRes.empty() || !fs::is_regular_file(from, typeError) ||
            fs::exists(fs::symlink_status(to, typeError))) {
            continue;
        }
        CopyFile(from, to, errors);
    }
    for (const char* part : kHomeFolderParts) {
        const bool ownPlugins = !shippedPlugins.empty() && std::string_view(part) == "plugins";
        const fs::path from = ownPlugins ? fs::path(shippedPlugins) : fs::path(shippedRes) / part;
        std::error_code typeError;
        if ((ownPlugins || !shippedRes.empty()) && fs::is_directory(from, typeError)) {
            CopyMissing(from, fs::path(home) / part, errors);
        }
    }
    return !errors.failed();
}

std::string DefaultHomeFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && fs::path(dataHome).is_absolute()) {
        return (fs::path(dataHome) / "zorvane").string();
    }
    std::string userHome;
    if (const char* env = std::getenv("HOME"); env && *env) {
        userHome = env;
    } else {
        std::vector<char> buffer(16384);
        passwd pw{};
        passwd* result = nullptr;
        if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result &&
            result->pw_dir) {
            userHome = result->pw_dir;
        }
    }
    if (userHome.empty()) {
        return {};
    }
    return (fs::path(userHome) / ".local" / "share" / "zorvane").string();
}
