#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The name that marks the running copy of the program for this user.
inline constexpr char kSingleInstanceName[] = "Quorvell Alarm";

// Keeps the program to one copy per user. The first copy holds a lock file
// and listens on a local socket; a later copy finds the lock taken, asks the
// first one through the socket to come to the front and then ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `folder` is where the lock and the socket live; empty means the
    // user's runtime folder, else the temporary folder.
    explicit SingleInstance(const QString& folder = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first copy and now holds the lock; false
    // when another copy runs (it has been asked to come to the front).
    bool TryBecomeFirst();

    QString LockPath() const { return m_lockPath; }
    QString ServerPath() const { return m_serverPath; }
    // What went wrong on the way, if anything; the answer of TryBecomeFirst
    // stands regardless.
    QString LastError() const { return m_error; }

signals:
    // Another copy asked this one to come to the front.
    void activateRequested();

private:
    bool Listen();
    bool AskFirstToActivate(int budgetMs);
    void OnNewConnection();
    void OnClientReadyRead(QLocalSocket* client);

    QString m_lockPath;
    QString m_serverPath;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
