/*
 * Applies the plug-in rule to a file status: FileProblem and FolderProblem each test the kind,
 * then the owner, then the group and other write bits, and return the first failure only; Describe
 * turns that result into one message line from the same status.
 */
#include "app/plugintrust.h"

#include <cstdio>

// Root passes besides the given user, so a root-owned file is accepted whatever the effective uid.
bool PluginTrust::OwnerTrusted(const struct stat& info, uid_t user) {
    return info.st_uid == user || info.st_uid == 0;
}

// Only the group and other write bits count: mode 0644 passes, while 0664 fails because the group
// bit 020 is set.
bool PluginTrust::WritableByOthers(const struct stat& info) {
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

PluginProblem PluginTrust::FileProblem(const struct stat& info, uid_t user) {
    if (!S_ISREG(info.st_mode)) {
        return PluginProblem::NotRegularFile;
    }
    if (!OwnerTrusted(info, user)) {
        return PluginProblem::OtherOwner;
    }
    return WritableByOthers(info) ? PluginProblem::WritableByOthers : PluginProblem::None;
}

// What is no folder reports NotRegularFile, the same value a file gets.
PluginProblem PluginTrust::FolderProblem(const struct stat& info, uid_t user) {
    if (!S_ISDIR(info.st_mode)) {
        return PluginProblem::NotRegularFile;
    }
    if (!OwnerTrusted(info, user)) {
        return PluginProblem::FolderOtherOwner;
    }
    // A sticky folder open to all (like the temporary folder) still lets
    // anyone add a library of their own.
    return WritableByOthers(info) ? PluginProblem::FolderWritableByOthers : PluginProblem::None;
}

std::string PluginTrust::Describe(PluginProblem problem, const struct stat& info,
                                  const std::string& folder) {
    char text[160] = "";
    const unsigned owner = static_cast<unsigned>(info.st_uid);
    // The four low octal digits keep the permission, setuid, setgid and sticky bits and drop the
    // file type.
    const unsigned mode = static_cast<unsigned>(info.st_mode & 07777);
    switch (problem) {
        case PluginProblem::None:
            return {};
        case PluginProblem::NotRegularFile:
            return "not a regular file";
        case PluginProblem::OtherOwner:
            std::snprintf(text, sizeof text, "it belongs to another user (uid %u)", owner);
            return text;
        case PluginProblem::WritableByOthers:
            std::snprintf(text, sizeof text, "other users may change it (mode %04o)", mode);
            return text;
        case PluginProblem::FolderOtherOwner:
            std::snprintf(text, sizeof text, "belongs to another user (uid %u)", owner);
            return "its folder " + folder + " " + text;
        case PluginProblem::FolderWritableByOthers:
            std::snprintf(text, sizeof text, " (mode %04o)", mode);
            return "other users may change its folder " + folder + text;
        // These two get no text here; callers pass the system's own reason as the detail instead.
        case PluginProblem::Unreadable:
        case PluginProblem::NotLoadable:
            break;
    }
    return {};
}
