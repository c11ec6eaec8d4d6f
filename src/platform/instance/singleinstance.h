#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QLockFile;
class QSocketNotifier;

// The name that marks the running copy of the program for this user.
inline constexpr char kSingleInstanceName[] = "Quorvell Alarm";

// Keeps the program to one copy per user. The first copy holds a lock file
// and listens on a local (Unix domain) socket; a later copy finds the lock
// taken, asks the first one through the socket to come to the front and
// then ends. The socket is the system's own: a library of network classes
// for one line of text would load half a dozen libraries into a program
// that idles in the tray all day.
//
// Both live in a folder of this user's alone (see InstanceFolder); when the
// usual one is not, the first TryBecomeFirst says so once on stderr. A
// socket served by another user is never taken for the first copy.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `folder` is where the lock and the socket live; empty means the
    // user's runtime folder, else one of the temporary folder. A folder that
    // is not this user's alone is replaced by one that is.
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
    // Why the usual folder was not used, and which one is; empty when it was.
    QString Notice() const { return m_notice; }

signals:
    // Another copy asked this one to come to the front.
    void activateRequested();

private:
    struct Client;

    bool Listen();
    bool AskFirstToActivate(int budgetMs);
    void OnNewConnection();
    void OnClientReadable(Client* client);
    void CloseServer();

    QString m_lockPath;
    QString m_serverPath;
    QString m_error;
    QString m_notice;
    bool m_noticeShown = false;
    std::unique_ptr<QLockFile> m_lock;
    int m_serverFd = -1;
    std::unique_ptr<QSocketNotifier> m_serverNotifier;
    std::vector<std::unique_ptr<Client>> m_clients;
};
