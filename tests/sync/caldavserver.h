#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A real CalDAV server on 127.0.0.1 for the length of a test, with a
// temporary folder and one user: Radicale (its own htpasswd login) or
// Xandikos (in its aiohttp mode, behind a small Basic-auth proxy, since it
// has no login of its own).
class CalDavServer {
public:
    enum class Kind { Radicale, Xandikos };

    ~CalDavServer();

    // Null, with the reason in `why`, when the server cannot be started (its
    // program is missing, or it does not answer).
    static std::unique_ptr<CalDavServer> Start(Kind kind, QString* why);

    static constexpr const char* kUser = "alice";
    static constexpr const char* kPassword = "secret-Ä1";

    // The address a user types.
    QString Url() const;
    // A file holding the password, for zorvane-tool.
    QString PasswordFile() const;
    QString Folder() const { return m_dir.path(); }
    static const char* Name(Kind kind);

private:
    CalDavServer() = default;
    bool StartRadicale(QString* why);
    bool StartXandikos(QString* why);

    QTemporaryDir m_dir;
    int m_port = 0;
    QProcess m_server;
    QProcess m_proxy;
};
