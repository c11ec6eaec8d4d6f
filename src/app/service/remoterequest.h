#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include "app/service/servicecall.h"

// Hands a call from the command line to the running copy of the program
// through its D-Bus service. When no copy runs, it starts one (detached, so
// it outlives the request) and waits for its service before calling.
//
// The call goes only to the running copy: the process that holds the name,
// as the bus knows it, must be the one that holds the one-copy lock. Any
// other program holding the name gets nothing, and the request fails with a
// message naming it.
class RemoteRequest {
public:
    // Exit codes of `zorvane --action` and `--add`.
    static constexpr int kDone = 0;
    static constexpr int kFailed = 1;
    static constexpr int kUnreadable = 2;  // an unknown action, an expression that cannot be read

    // How a copy is started when none runs.
    struct Start {
        QString program;
        QStringList arguments;
        int timeoutMs = 30000;  // for its service to appear
    };

    struct Outcome {
        int exitCode = kDone;
        QString output;  // what the call answered, for standard output
        QString error;   // one line for standard error
    };

    // `instanceFolder`: where the one-copy lock lives (see SingleInstance);
    // empty for the user's runtime folder.
    RemoteRequest(const QDBusConnection& bus, Start start, QString instanceFolder = QString());

    Outcome Send(const ServiceCall& call);

private:
    bool ServiceAvailable() const;
    // The process that holds the one-copy lock, whether or not its service is
    // up yet; 0 when none runs.
    qint64 RunningCopy() const;
    bool CopyRunning() const { return RunningCopy() > 0; }
    // The bus's unique name of the running copy's connection when the name
    // is the running copy's; empty, with `error` set, when it is not.
    QString RunningCopyConnection(QString* error) const;
    bool StartCopy(qint64* pid, QString* error) const;
    bool WaitForService(qint64 pid, QString* error) const;

    QDBusConnection m_bus;
    Start m_start;
    QString m_instanceFolder;
};
