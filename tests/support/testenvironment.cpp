/*
 * Builds lists of environment variables for processes that tests start. MakeUserFolders creates a
 * private user tree below a root and names it through HOME and the XDG variables. NoSoundServer
 * writes a sound-client configuration and points the server address and the GStreamer registry
 * into a given folder. InsertEnv copies either list into a QProcessEnvironment.
 */
#include "testenvironment.h"

#include <QDir>
#include <QFile>

EnvVariables MakeUserFolders(const QString& root) {
    const QDir dir(root);
    for (const char* sub : {"run", "home/.config", "home/.cache", "home/.local/share"}) {
        if (!dir.mkpath(QString::fromLatin1(sub))) {
            // Any failure yields an empty list, never a partial one, so callers only need to test
            // for emptiness.
            return {};
        }
    }
    // mkpath leaves the default permissions, so run is narrowed afterwards to owner read, write
    // and execute.
    if (!QFile::setPermissions(dir.filePath("run"),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        return {};
    }
    return {{"XDG_RUNTIME_DIR", dir.filePath("run")},
            {"HOME", dir.filePath("home")},
            {"XDG_CONFIG_HOME", dir.filePath("home/.config")},
            {"XDG_CACHE_HOME", dir.filePath("home/.cache")},
            {"XDG_DATA_HOME", dir.filePath("home/.local/share")}};
}

EnvVariables NoSoundServer(const QString& dir) {
    const QString config = QDir(dir).filePath("pulse-client.conf");
    QFile client(config);
    if (!client.open(QIODevice::WriteOnly) || client.write("autospawn = no\n") < 0) {
        return {};
    }
    return {{"PULSE_CLIENTCONFIG", config},
            {"PULSE_SERVER", "unix:" + QDir(dir).filePath("no-sound-server")},
            {"GST_REGISTRY_1_0", QDir(dir).filePath("gst-registry.bin")}};
}

void InsertEnv(QProcessEnvironment* env, const EnvVariables& variables) {
    for (const EnvVariable& variable : variables) {
        env->insert(QString::fromLatin1(variable.name), variable.value);
    }
}
