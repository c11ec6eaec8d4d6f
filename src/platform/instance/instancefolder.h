#pragma once

#include <QString>
#include <QStringList>

// The folder where the single running copy keeps its lock and its socket.
// Whoever controls that folder decides whether the program starts: a lock
// planted there by another user would turn every start away. So only a
// folder of this user's alone is used: a real folder (not a link) owned by
// this user that nobody else may enter, holding none of the given files
// (the lock, the socket) of another user.
//
// The usual folder is the one asked for, else the session's runtime folder
// ($XDG_RUNTIME_DIR), else "runtime-USER" in the temporary folder (made when
// missing). When it fails the rule, the temporary folder's "zorvane-UID",
// "zorvane-UID-2", ... are tried in turn, the first missing one made: every
// copy goes through the same list, so they all meet in the same place. Only
// when every one of those is taken by others is a fresh folder made, where
// the copies cannot meet.
class InstanceFolder {
public:
    // How many folders of the temporary folder are tried after the usual one.
    static constexpr int kFallbacks = 8;

    struct Choice {
        QString path;
        // Why the usual folder was not used and what is used instead, as one
        // line for the error output; empty when the usual folder is used.
        QString notice;
    };

    // The folder to use for `entries` (file names in it); `requested` is
    // the folder asked for, or empty.
    static Choice Find(const QString& requested, const QStringList& entries);

    // Why `path` fails the rule for `entries`, in a few words ("it belongs to
    // user 65534"); empty when it passes. A missing folder fails it too.
    static QString Refusal(const QString& path, const QStringList& entries);

private:
    static QString UsualFolder(const QString& requested, bool* madeWhenMissing);
};
