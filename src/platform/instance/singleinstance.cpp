#include "platform/instance/singleinstance.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/instance/instancefolder.h"

namespace {

// The whole conversation: one line from the later copy.
constexpr char kActivateMessage[] = "activate";
// Longer lines are not ours; such a client is dropped.
constexpr qsizetype kMaxMessageBytes = 256;
// The first copy takes the lock a moment before it listens, so a later copy
// tries to reach it for a while before giving up.
constexpr int kReachFirstMs = 3000;
constexpr int kSocketStepMs = 1000;
constexpr int kRetryPauseMs = 50;
constexpr int kBacklog = 8;

// The socket's address; false when the path does not fit one.
bool MakeAddress(const QString& path, sockaddr_un* address) {
    const QByteArray name = QFile::encodeName(path);
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (name.size() >= static_cast<qsizetype>(sizeof address->sun_path)) {
        return false;
    }
    std::memcpy(address->sun_path, name.constData(), static_cast<size_t>(name.size()));
    return true;
}

QString SystemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Waits up to `ms` for `events` on `fd`; true when they came.
bool WaitFor(int fd, short events, int ms) {
    pollfd one{fd, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&one, 1, ms);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (one.revents & events) != 0;
}

// One try at handing the message over: connected, written and closed within
// kSocketStepMs for each step.
bool SendActivate(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    bool sent = false;
    int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (result != 0 && (errno == EINPROGRESS || errno == EAGAIN)) {
        int error = 0;
        socklen_t length = sizeof error;
        result = WaitFor(fd, POLLOUT, kSocketStepMs) &&
                         ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0
                     ? 0
                     : -1;
    }
    // Only a copy of this user's is the first copy: a socket another user
    // serves is not asked anything.
    ucred peer{};
    socklen_t peerLength = sizeof peer;
    if (result == 0 && (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) != 0 ||
                        peer.uid != ::geteuid())) {
        result = -1;
    }
    if (result == 0) {
        const QByteArray line = QByteArray(kActivateMessage) + '\n';
        qsizetype written = 0;
        while (written < line.size()) {
            const ssize_t n = ::send(fd, line.constData() + written,
                                     static_cast<size_t>(line.size() - written), MSG_NOSIGNAL);
            if (n > 0) {
                written += n;
            } else if (n < 0 && errno == EAGAIN && WaitFor(fd, POLLOUT, kSocketStepMs)) {
                continue;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
        sent = written == line.size();
    }
    ::close(fd);
    return sent;
}

}  // namespace

// A later copy on the line; what it sent so far.
struct SingleInstance::Client {
    int fd = -1;
    QByteArray pending;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Client() {
        notifier.reset();
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent) {
    // The user id in the name is what kept users apart when the folder was
    // the shared temporary folder; it stays so a copy finds an older one.
    const QString name =
        QString::fromLatin1(kSingleInstanceName) + u'-' + QString::number(getuid());
    const QString lockName = name + QStringLiteral(".lock");
    const InstanceFolder::Choice choice = InstanceFolder::Find(folder, {lockName, name});
    m_notice = choice.notice;
    if (!choice.path.isEmpty()) {
        m_lockPath = QDir(choice.path).filePath(lockName);
        m_serverPath = QDir(choice.path).filePath(name);
    }
}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock: once the lock is free a new first copy
    // may listen on the same path, and closing ours must not remove its socket.
    CloseServer();
    m_lock.reset();
}

void SingleInstance::CloseServer() {
    m_clients.clear();
    m_serverNotifier.reset();
    if (m_serverFd >= 0) {
        ::close(m_serverFd);
        m_serverFd = -1;
        ::unlink(QFile::encodeName(m_serverPath).constData());
    }
}

bool SingleInstance::TryBecomeFirst() {
    m_error.clear();
    if (!m_notice.isEmpty() && !m_noticeShown) {
        std::fprintf(stderr, "zorvane: %s\n", qPrintable(m_notice));
        m_noticeShown = true;
    }
    if (m_lockPath.isEmpty()) {
        // No folder to meet other copies in: run rather than refuse.
        m_error = QStringLiteral("Cannot create the lock file: there is no folder for it");
        return true;
    }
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
    sockaddr_un address{};
    if (!MakeAddress(m_serverPath, &address)) {
        m_error = QStringLiteral("Cannot listen on ") + m_serverPath +
                  QStringLiteral(": the path is too long for a socket");
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_error = QStringLiteral("Cannot listen on ") + m_serverPath + QStringLiteral(": ") +
                  SystemError(errno);
        return false;
    }
    // Holding the lock means no copy listens: a socket file left here is
    // what a killed copy left behind.
    ::unlink(address.sun_path);
    // Only this user may connect: the socket is made without rights for
    // anyone else.
    const mode_t mask = ::umask(S_IRWXG | S_IRWXO);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int bindError = errno;
    ::umask(mask);
    if (!bound || ::listen(fd, kBacklog) != 0) {
        m_error = QStringLiteral("Cannot listen on ") + m_serverPath + QStringLiteral(": ") +
                  SystemError(bound ? errno : bindError);
        ::close(fd);
        return false;
    }
    m_serverFd = fd;
    m_serverNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_serverNotifier.get(), &QSocketNotifier::activated, this,
            &SingleInstance::OnNewConnection);
    return true;
}

bool SingleInstance::AskFirstToActivate(int budgetMs) {
    sockaddr_un address{};
    if (!MakeAddress(m_serverPath, &address)) {
        return false;
    }
    const QDeadlineTimer deadline(budgetMs);
    for (;;) {
        if (SendActivate(address)) {
            return true;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(kRetryPauseMs);
    }
}

void SingleInstance::OnNewConnection() {
    for (;;) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            return;  // no more waiting (EAGAIN), or one that gave up already
        }
        auto client = std::make_unique<Client>();
        client->fd = fd;
        client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        Client* raw = client.get();
        connect(client->notifier.get(), &QSocketNotifier::activated, this,
                [this, raw] { OnClientReadable(raw); });
        m_clients.push_back(std::move(client));
        OnClientReadable(raw);
    }
}

void SingleInstance::OnClientReadable(Client* client) {
    char buffer[kMaxMessageBytes];
    bool done = false;
    for (;;) {
        const ssize_t n = ::recv(client->fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            client->pending.append(buffer, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // The copy hung up (0), or an error other than "nothing more now".
            done = n == 0 || errno != EAGAIN;
            break;
        }
    }
    for (qsizetype end = client->pending.indexOf('\n'); end >= 0;
         end = client->pending.indexOf('\n')) {
        if (client->pending.left(end).trimmed() == kActivateMessage) {
            emit activateRequested();
        }
        client->pending.remove(0, end + 1);
    }
    // A line longer than any of ours is not from a copy of the program.
    if (done || client->pending.size() > kMaxMessageBytes) {
        // Not deleted here: this may run inside the client's own notifier.
        client->notifier->setEnabled(false);
        QMetaObject::invokeMethod(
            this,
            [this, client] {
                std::erase_if(m_clients, [client](const auto& c) { return c.get() == client; });
            },
            Qt::QueuedConnection);
    }
}
