#include "model/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace {

constexpr const char* kMarker = ".zorvane-";
constexpr const char* kSuffix = ".tmp";
constexpr size_t kUniqueLength = 6;
constexpr size_t kMaxFileName = 255;
// "." + name + ".zorvane-" + up to 10 digits + "-" + unique + ".tmp"
constexpr size_t kMaxNamePart = kMaxFileName - 1 - 9 - 10 - 1 - kUniqueLength - 4;
constexpr int kNameAttempts = 16;

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool Failed(std::string* error, const std::string& why) {
    if (error) {
        *error = why;
    }
    return false;
}

std::string NamePart(const std::string& fileName) {
    return fileName.size() > kMaxNamePart ? fileName.substr(0, kMaxNamePart) : fileName;
}

std::string RandomUnique() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof(kLetters) - 2);
    std::string unique;
    for (size_t i = 0; i < kUniqueLength; ++i) {
        unique += kLetters[pick(engine)];
    }
    return unique;
}

// The process id of a temporary of `fileName` of our pattern, or 0 when the
// name is not one.
pid_t TemporaryOwner(const std::string& name, const std::string& fileName) {
    const std::string prefix = "." + NamePart(fileName) + kMarker;
    const std::string suffix = kSuffix;
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return 0;
    }
    const std::string middle =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 10 ||
        middle.size() - dash - 1 != kUniqueLength) {
        return 0;
    }
    long long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (middle[i] < '0' || middle[i] > '9') {
            return 0;
        }
        pid = pid * 10 + (middle[i] - '0');
    }
    for (size_t i = dash + 1; i < middle.size(); ++i) {
        const char c = middle[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return 0;
        }
    }
    return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

// Whether the process that wrote a temporary is gone. This process has no
// save under way while it looks, so a temporary of its own is left over too.
bool WriterGone(pid_t pid) {
    if (pid == ::getpid()) {
        return true;
    }
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

int OpenUnnamed(const std::string& dir, mode_t mode) {
#ifdef O_TMPFILE
    return ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
    (void)dir;
    (void)mode;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Gives the unnamed file `fd` the name `name`; false when the system cannot.
bool LinkUnnamed(int fd, const std::string& name) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    // Any other reason than a missing /proc is the file system's own (no
    // room for the name, a read-only folder) and stands.
    if (errno != ENOENT) {
        return false;
    }
    // Without /proc; allowed to privileged processes only on most kernels.
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

void SyncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

mode_t ModeFor(const std::filesystem::path& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes, sets the mode, flushes and closes `fd`; errno of the first failure.
bool FillAndClose(int fd, std::string_view bytes, mode_t mode, int* err) {
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    *err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        *err = errno;
    }
    return ok;
}

}  // namespace

std::string TemporaryName(const std::string& fileName, pid_t pid, const std::string& unique) {
    return "." + NamePart(fileName) + kMarker + std::to_string(pid) + "-" + unique + kSuffix;
}

int RemoveStaleTemporaries(const std::string& dir, const std::string& fileName) {
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr) {
        return 0;
    }
    const int dirFd = ::dirfd(folder);
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        const pid_t pid = TemporaryOwner(name, fileName);
        if (pid == 0) {
            continue;
        }
        struct stat st;
        // Only plain files of this user; a link or a folder of that name is not ours.
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || !WriterGone(pid)) {
            continue;
        }
        if (::unlinkat(dirFd, name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    ::closedir(folder);
    return removed;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    return WriteFileAtomically(path, bytes, error, AtomicWriteHooks{});
}

bool CreateFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                          std::string* error) {
    return CreateFileAtomically(path, bytes, mode, error, AtomicWriteHooks{});
}

bool CreateFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                          std::string* error, const AtomicWriteHooks& hooks) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        return Failed(error, "no file name");
    }
    const fs::path target(path);
    fs::path dirPath = target.parent_path();
    if (dirPath.empty()) {
        dirPath = ".";
    }
    const std::string dir = dirPath.string();
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t wanted = mode & 07777 & ~mask;
    // What attempts that were killed left behind.
    RemoveStaleTemporaries(dir, target.filename().string());

    int err = 0;
    const int unnamed = hooks.openUnnamed ? hooks.openUnnamed(dir, 0600) : OpenUnnamed(dir, 0600);
    if (unnamed >= 0) {
        // Named only once every byte is on disk; the name is given by a link,
        // which never replaces anything.
        bool ok =
            WriteAll(unnamed, bytes) && ::fchmod(unnamed, wanted) == 0 && ::fsync(unnamed) == 0;
        err = ok ? 0 : errno;
        if (ok && hooks.written) {
            hooks.written();
        }
        const bool linked = ok && LinkUnnamed(unnamed, path);
        if (ok && !linked) {
            err = errno;
        }
        ::close(unnamed);
        if (linked) {
            SyncFolder(dir);
            return true;
        }
        // A file that exists stays; any other failure to name the file is
        // tried again below, where the reason, if it stands, is given.
        if (!ok || err == EEXIST) {
            return Failed(error, std::strerror(err));
        }
    }

    std::string pattern = (dirPath / TemporaryName(target.filename().string(), ::getpid(),
                                                   std::string(kUniqueLength, 'X')))
                              .string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemps(name.data(), static_cast<int>(std::strlen(kSuffix)), O_CLOEXEC);
    if (fd < 0) {
        return Failed(error, std::strerror(errno));
    }
    const std::string temp = name.data();
    if (!FillAndClose(fd, bytes, wanted, &err)) {
        ::unlink(temp.c_str());
        return Failed(error, std::strerror(err));
    }
    if (hooks.written) {
        hooks.written();
    }
    bool named = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
    if (!named && errno == EINVAL) {
        // A file system without that kind of rename: a second name, then
        // the temporary one goes.
        named = ::link(temp.c_str(), path.c_str()) == 0;
    }
    err = errno;
    ::unlink(temp.c_str());
    if (!named) {
        return Failed(error, std::strerror(err));
    }
    SyncFolder(dir);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const AtomicWriteHooks& hooks) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        return Failed(error, "no file name");
    }
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        target = fs::canonical(target, ec);
        if (ec) {
            return Failed(error, ec.message());
        }
    }
    fs::path dirPath = target.parent_path();
    if (dirPath.empty()) {
        dirPath = ".";
    }
    const std::string dir = dirPath.string();
    const std::string fileName = target.filename().string();
    const mode_t mode = ModeFor(target);

    // What earlier saves that were killed left behind.
    RemoveStaleTemporaries(dir, fileName);

    std::string temp;
    int err = 0;
    const int unnamed = hooks.openUnnamed ? hooks.openUnnamed(dir, 0600) : OpenUnnamed(dir, 0600);
    if (unnamed >= 0) {
        // The file has no name until every byte is on disk: a kill before the
        // link leaves nothing in the folder.
        bool ok = WriteAll(unnamed, bytes) && ::fchmod(unnamed, mode) == 0 && ::fsync(unnamed) == 0;
        err = ok ? 0 : errno;
        if (ok && hooks.written) {
            hooks.written();
        }
        bool linked = false;
        for (int attempt = 0; ok && !linked && attempt < kNameAttempts; ++attempt) {
            temp = (dirPath / TemporaryName(fileName, ::getpid(), RandomUnique())).string();
            linked = LinkUnnamed(unnamed, temp);
            if (!linked && errno != EEXIST) {
                break;
            }
        }
        ::close(unnamed);
        if (!ok) {
            return Failed(error, std::strerror(err));
        }
        if (!linked) {
            temp.clear();
        }
    }

    if (temp.empty()) {
        // No unnamed files here: a named temporary of our pattern, which the
        // next save removes should this one be killed before the rename.
        std::string pattern =
            (dirPath / TemporaryName(fileName, ::getpid(), std::string(kUniqueLength, 'X')))
                .string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkostemps(name.data(), static_cast<int>(std::strlen(kSuffix)), O_CLOEXEC);
        if (fd < 0) {
            return Failed(error, std::strerror(errno));
        }
        temp = name.data();
        if (!FillAndClose(fd, bytes, mode, &err)) {
            ::unlink(temp.c_str());
            return Failed(error, std::strerror(err));
        }
        if (hooks.written) {
            hooks.written();
        }
    }

    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return Failed(error, std::strerror(err));
    }
    // The rename itself reaches the disk with the folder.
    SyncFolder(dir);
    return true;
}
