#pragma once

// A Wayland desktop of its own for one test of the whole program: sway on
// its headless backend with XWayland, a private session bus, fresh user
// folders, and the program started by sway itself (its config's `exec`), so
// the program has DISPLAY and WAYLAND_DISPLAY as a desktop session gives
// them. sway refuses to run as root; a test run by root runs the session,
// the bus and the program as the unprivileged user "nobody".
#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <optional>

class SwaySession {
public:
    struct Run {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    SwaySession();
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // Why this machine cannot run the session (no sway, root without a user
    // to run it as, a program folder that user cannot reach); empty when it
    // can.
    static QString Unavailable();

    // Writes the program's settings (keys "Section/Key") before Start().
    void WriteSettings(const QVariantMap& values);
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Starts the bus, then sway, which starts the program with `args`;
    // false (with Error()) when the desktop did not come up.
    bool Start(const QStringList& programArgs);
    QString Error() const { return m_error; }
    // What the program wrote to its output so far.
    QByteArray ProgramLog() const;

    // Runs a command inside the session, as sway's own `exec` does (with its
    // DISPLAY, WAYLAND_DISPLAY and bus), and waits for its end.
    Run Exec(const QStringList& command, int timeoutMs);

    // Runs a sway command (as swaymsg does); false when sway refused it.
    bool Command(const QString& command) const;
    // sway's window tree.
    QJsonObject Tree() const;
    // The place of the one window titled `title` that sway shows; nullopt
    // when there is none.
    std::optional<QRect> WindowRect(const QString& title);
    // The output as the user sees it.
    QImage Screenshot() const;
    // The arguments of the running processes of the session named `name`.
    QList<QStringList> Processes(const QString& name) const;

private:
    QProcess* StartAsUser(QProcess* process, const QStringList& command);
    QByteArray Swaymsg(const QStringList& args) const;

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QProcess m_bus;
    QProcess m_sway;
    QString m_socket;
    QString m_wayland;
    QString m_error;
    int m_runs = 0;
};
