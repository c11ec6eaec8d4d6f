#include "app/service/remoterequest.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "app/service/zorvaneservice.h"
#include "platform/instance/singleinstance.h"

namespace {

constexpr int kPollMs = 100;
// A request may meet the program in the middle of its start or its own work
// (a folder of pictures to read for the wallpaper): give it time.
constexpr int kCallTimeoutMs = 30000;

bool ProcessAlive(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

RemoteRequest::RemoteRequest(const QDBusConnection& bus, Start start, QString instanceFolder)
    : m_bus(bus), m_start(std::move(start)), m_instanceFolder(std::move(instanceFolder)) {}

RemoteRequest::Outcome RemoteRequest::Send(const ServiceCall& call) {
    if (!m_bus.isConnected() || m_bus.interface() == nullptr) {
        return {kFailed, {}, QStringLiteral("no session bus to reach the program on")};
    }
    if (!ServiceAvailable()) {
        QString error;
        qint64 pid = 0;
        // A copy that holds the lock is on its way up; a second one would only
        // ask it to come forward.
        if (!CopyRunning() && !StartCopy(&pid, &error)) {
            return {kFailed, {}, error};
        }
        if (!WaitForService(pid, &error)) {
            return {kFailed, {}, error};
        }
    }
    QString error;
    const QString copy = RunningCopyConnection(&error);
    if (copy.isEmpty()) {
        return {kFailed, {}, error};
    }
    // To the connection that was checked: the name could change hands
    // before a call addressed to it arrives.
    QDBusMessage message =
        QDBusMessage::createMethodCall(copy, QLatin1String(ZorvaneService::kObjectPath),
                                       QLatin1String(ZorvaneService::kInterface), call.method);
    message.setArguments(call.arguments);
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const bool unreadable =
            reply.errorName() == ZorvaneService::ErrorName(ServiceReply::Error::BadExpression);
        return {unreadable ? kUnreadable : kFailed, {}, reply.errorMessage()};
    }
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return {kFailed, {}, QStringLiteral("the program did not answer")};
    }
    const QVariantList answer = reply.arguments();
    return {kDone, answer.isEmpty() ? QString() : answer.front().toString(), {}};
}

bool RemoteRequest::ServiceAvailable() const {
    const QDBusReply<bool> owned =
        m_bus.interface()->isServiceRegistered(QLatin1String(ZorvaneService::kServiceName));
    return owned.isValid() && owned.value();
}

qint64 RemoteRequest::RunningCopy() const {
    // Only read: taking the lock, even for a moment, could turn away a copy
    // starting at the same time.
    QLockFile lock(SingleInstance(m_instanceFolder).LockPath());
    qint64 pid = 0;
    QString host;
    QString application;
    return lock.getLockInfo(&pid, &host, &application) && ProcessAlive(pid) ? pid : 0;
}

QString RemoteRequest::RunningCopyConnection(QString* error) const {
    // The lock sits in a folder of this user's alone, so its holder is the
    // copy that won the start; the bus knows each connection's process from
    // the system, which no program can pretend otherwise.
    const QString name = QLatin1String(ZorvaneService::kServiceName);
    const QDBusReply<QString> owner = m_bus.interface()->serviceOwner(name);
    const QDBusReply<uint> holder =
        owner.isValid() ? m_bus.interface()->servicePid(owner.value()) : QDBusReply<uint>();
    if (!owner.isValid() || !holder.isValid()) {
        *error = QStringLiteral("%1 has no owner on the session bus any more").arg(name);
        return {};
    }
    const qint64 copy = RunningCopy();
    if (copy > 0 && qint64(holder.value()) == copy) {
        return owner.value();
    }
    const QString running = copy > 0 ? QStringLiteral("the running copy is process %1").arg(copy)
                                     : QStringLiteral("no copy of the program runs");
    *error = QStringLiteral(
                 "%1 is held by %2, not by this program (%3); the request was not "
                 "handed over")
                 .arg(name, ZorvaneService::DescribeProcess(holder.value()), running);
    return {};
}

bool RemoteRequest::StartCopy(qint64* pid, QString* error) const {
    QProcess program;
    program.setProgram(m_start.program);
    program.setArguments(m_start.arguments);
    program.setWorkingDirectory(QDir::currentPath());
    // The copy lives on after this request: it reads nothing from here, and
    // what it prints goes where this request's errors go (a terminal, the
    // session's journal), unless that is a pipe: whoever reads it stops at
    // the end of the request, and a later write would end the copy.
    program.setStandardInputFile(QProcess::nullDevice());
    program.setStandardOutputFile(QProcess::nullDevice());
    struct stat errors {};
    if (::fstat(STDERR_FILENO, &errors) != 0 || S_ISFIFO(errors.st_mode)) {
        program.setStandardErrorFile(QProcess::nullDevice());
    }
    if (!program.startDetached(pid)) {
        *error = QStringLiteral("cannot start %1: %2").arg(m_start.program, program.errorString());
        return false;
    }
    return true;
}

bool RemoteRequest::WaitForService(qint64 pid, QString* error) const {
    const QDeadlineTimer deadline(m_start.timeoutMs);
    while (!ServiceAvailable()) {
        // The copy started here ended (another took over, or it failed), and
        // no copy holds the lock: nobody is going to answer.
        if (!ProcessAlive(pid) && !CopyRunning()) {
            *error = QStringLiteral("the program ended before it could take the request");
            return false;
        }
        if (deadline.hasExpired()) {
            *error = QStringLiteral("the program did not offer %1 within %2 seconds")
                         .arg(QLatin1String(ZorvaneService::kServiceName))
                         .arg(m_start.timeoutMs / 1000);
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return true;
}
