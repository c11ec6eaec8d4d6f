#include "platform/instance/singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace {

// The whole conversation: one line from the later copy.
constexpr char kActivateMessage[] = "activate";
// Longer lines are not ours; such a client is dropped.
constexpr qint64 kMaxMessageBytes = 256;
// The first copy takes the lock a moment before it listens, so a later copy
// tries to reach it for a while before giving up.
constexpr int kReachFirstMs = 3000;
constexpr int kSocketStepMs = 1000;
constexpr int kRetryPauseMs = 50;

QString InstanceFolder(const QString& folder) {
    if (!folder.isEmpty()) {
        return folder;
    }
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent) {
    // The user id keeps users apart where the folder is shared (the temporary
    // folder); the runtime folder is per user anyway.
    const QString base =
        QDir(InstanceFolder(folder))
            .filePath(QString::fromLatin1(kSingleInstanceName) + u'-' + QString::number(getuid()));
    m_lockPath = base + QStringLiteral(".lock");
    m_serverPath = base;
}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock: once the lock is free a new first copy
    // may listen on the same path, and closing ours must not remove its socket.
    if (m_server) {
        m_server->close();
    }
    m_lock.reset();
}

bool SingleInstance::TryBecomeFirst() {
    m_error.clear();
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // The first copy holds the lock for as long as it runs, so age says
    // nothing; a lock is stale only when the process that took it is gone,
    // which QLockFile checks by itself.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        Listen();
        return true;
    }
    const QLockFile::LockError lockError = m_lock->error();
    m_lock.reset();
    if (lockError == QLockFile::LockFailedError) {
        if (!AskFirstToActivate(kReachFirstMs)) {
            m_error = QStringLiteral("The running copy did not answer on ") + m_serverPath;
        }
        return false;
    }
    // The lock cannot be made at all (a folder that cannot be written).
    // Rather than refuse to run, go by whether a copy answers on the socket.
    m_error = QStringLiteral("Cannot create the lock file ") + m_lockPath;
    return !AskFirstToActivate(0);
}

bool SingleInstance::Listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock means no copy listens: a socket file left here is
    // what a killed copy left behind.
    QLocalServer::removeServer(m_serverPath);
    if (!m_server->listen(m_serverPath)) {
        m_error = QStringLiteral("Cannot listen on ") + m_serverPath + QStringLiteral(": ") +
                  m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    return true;
}

bool SingleInstance::AskFirstToActivate(int budgetMs) {
    const QDeadlineTimer deadline(budgetMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_serverPath);
        if (socket.waitForConnected(kSocketStepMs)) {
            socket.write(kActivateMessage);
            socket.write("\n");
            const bool written =
                socket.waitForBytesWritten(kSocketStepMs) || socket.bytesToWrite() == 0;
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState) {
                socket.waitForDisconnected(kSocketStepMs);
            }
            return written;
        }
        socket.abort();
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(kRetryPauseMs);
    }
}

void SingleInstance::OnNewConnection() {
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this,
                [this, client] { OnClientReadyRead(client); });
        if (client->bytesAvailable() > 0) {
            OnClientReadyRead(client);
        }
    }
}

void SingleInstance::OnClientReadyRead(QLocalSocket* client) {
    while (client->canReadLine()) {
        if (client->readLine(kMaxMessageBytes).trimmed() == kActivateMessage) {
            emit activateRequested();
        }
    }
    if (client->bytesAvailable() > kMaxMessageBytes) {
        client->abort();
    }
}
