#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// Why a plug-in's library was not loaded.
enum class PluginProblem {
    None,
    NotRegularFile,          // a pipe, a folder, a device: never opened as a library
    OtherOwner,              // the file belongs to a user other than this one or root
    WritableByOthers,        // the group or others may write the file
    FolderOtherOwner,        // the same of the folder that holds it
    FolderWritableByOthers,  //
    Unreadable,              // it could not be opened or examined
    NotLoadable,             // the system's loader refused it
};

// The rule a plug-in passes before it is loaded: a library runs with all the
// rights of the program, so only a file nobody but this user (or root) could
// have put there or changed is run. The file and the folder that holds it
// belong to this user or to root, and neither the group nor others may write
// them.
class PluginTrust {
public:
    // What the rule says of a file with the status `info` for the user `user`:
    // None, NotRegularFile, OtherOwner or WritableByOthers.
    static PluginProblem FileProblem(const struct stat& info, uid_t user);
    // The same of a folder: None, FolderOtherOwner or FolderWritableByOthers
    // (NotRegularFile for what is no folder).
    static PluginProblem FolderProblem(const struct stat& info, uid_t user);

    // One line in English for the error output: the problem with the owner or
    // the mode of `info` where they are the reason, and `folder` named for a
    // folder's problem.
    static std::string Describe(PluginProblem problem, const struct stat& info,
                                const std::string& folder);

private:
    static bool OwnerTrusted(const struct stat& info, uid_t user);
    static bool WritableByOthers(const struct stat& info);
};
