#pragma once

// Environments for programs that tests start, or for this process: folders of
// a user of the test's own, and a sound system kept from the user's.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <vector>

// One variable of an environment.
struct EnvVariable {
    QByteArray name;
    QString value;
};
using EnvVariables = std::vector<EnvVariable>;

// The folders of a user of the test's own below `root`: run (private, as a
// runtime folder must be), home, home/.config, home/.cache and
// home/.local/share; and HOME and the XDG variables that name them. Empty
// when a folder cannot be made.
EnvVariables MakeUserFolders(const QString& root);

// A sound system that neither reaches a sound server nor starts one: a client
// configuration in `dir` that starts none, a server address in `dir` where
// none listens, and a GStreamer registry of its own there. Empty when the
// configuration cannot be written.
EnvVariables NoSoundServer(const QString& dir);

// Sets the variables in `env`.
void InsertEnv(QProcessEnvironment* env, const EnvVariables& variables);
