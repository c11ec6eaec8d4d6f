#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

// How a file reaches the disk; every member left empty is the real system's
// way. Tests put in a file system that refuses unnamed files, or look at the
// folder at the moment the bytes are written but the file has no final name.
struct AtomicWriteHooks {
    // Opens an unnamed file in the folder `dir` for writing (O_TMPFILE); -1
    // with errno when the file system or the kernel refuses.
    std::function<int(const std::string& dir, mode_t mode)> openUnnamed;
    // Called once the bytes are written and flushed, before the file is
    // renamed over the target.
    std::function<void()> written;
};

// Replaces `path` with `bytes` so that a crash, a kill or a full disk leaves
// either the old file or the new one, never a part, and nothing else behind:
// - the bytes go to an unnamed file (O_TMPFILE) that gets a name only once
//   they are on disk, which is then renamed over `path`;
// - where the file system has no unnamed files, to a temporary file of the
//   name TemporaryName gives; temporaries of that pattern beside `path` whose
//   writing process has gone (a save that was killed) are removed first.
// A link is followed and the file it names replaced; an existing file keeps
// its permissions. On failure `error` says why and nothing is left behind.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const AtomicWriteHooks& hooks);

// Creates `path` with `bytes` only when nothing of that name exists, in the
// same way: a crash, a kill or a full disk leaves either no file or the whole
// one, never a part that would later pass for the user's own. Nothing of the
// name (not even a dangling link) is ever replaced: that fails with the
// system's "File exists". The file gets the permissions `mode` less the
// umask. On failure `error` gives the system's reason and nothing is left
// behind; temporaries of killed attempts are removed as above.
bool CreateFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                          std::string* error);
bool CreateFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                          std::string* error, const AtomicWriteHooks& hooks);

// The name of a temporary file for the file named `fileName` written by the
// process `pid`: ".NAME.zorvane-PID-UNIQUE.tmp" (a very long NAME shortened so
// the whole stays a valid file name).
std::string TemporaryName(const std::string& fileName, pid_t pid, const std::string& unique);

// Removes from `dir` the temporaries of `fileName` of that pattern, owned by
// this user, whose writing process no longer runs. Other files are never
// touched, however alike their names. Gives how many were removed.
int RemoveStaleTemporaries(const std::string& dir, const std::string& fileName);
