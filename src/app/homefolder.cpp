#include "app/homefolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FirstError {
public:
    explicit FirstError(std::string* out) : m_out(out) {}
    void Note(const std::string& what, const fs::path& path, const std::error_code& ec) {
        if (!m_failed && m_out) {
            *m_out = "Cannot " + what + " " + path.string() + ": " + ec.message();
        }
        m_failed = true;
    }
    bool failed() const { return m_failed; }

private:
    std::string* m_out;
    bool m_failed = false;
};

void CopyMissing(const fs::path& from, const fs::path& to, FirstError& errors) {
    std::error_code ec;
    fs::create_directories(to, ec);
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
            fs::create_directories(target, ec);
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
            fs::copy_file(it->path(), target, fs::copy_options::skip_existing, ec);
            if (ec) {
                errors.Note("copy", it->path(), ec);
                ec.clear();
            }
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
    for (const char* part : kHomeFolderParts) {
        const bool ownPlugins = !shippedPlugins.empty() && std::string_view(part) == "plugins";
        const fs::path from = ownPlugins ? fs::path(shippedPlugins) : fs::path(shippedRes) / part;
        std::error_code typeError;
        if ((ownPlugins || !shippedRes.empty()) && fs::is_directory(from, typeError)) {
            CopyMissing(from, fs::path(home) / part, errors);
        }
    }
    for (const char* name : kHomeFolderFiles) {
        const fs::path from = fs::path(shippedRes) / name;
        const fs::path to = fs::path(home) / name;
        std::error_code typeError;
        if (shippedRes.empty() || !fs::is_regular_file(from, typeError) ||
            fs::exists(fs::symlink_status(to, typeError))) {
            continue;
        }
        fs::copy_file(from, to, fs::copy_options::skip_existing, ec);
        if (ec) {
            errors.Note("copy", from, ec);
            ec.clear();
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
