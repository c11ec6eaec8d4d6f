/*
 * Listens for logind's PrepareForSleep signal and holds a sleep inhibitor in delay mode as a file
 * descriptor. HoldSleepDelay sends an asynchronous Inhibit call, tracked by m_pending.
 * OnInhibitReply keeps a duplicate of the granted descriptor in m_lock, unless a release was asked
 * for while the call was pending. ReleaseSleepDelay closes the descriptor. The object is thus in
 * one of three states: nothing held, a call pending (perhaps marked to be dropped on arrival), or
 * a descriptor held. Problems go to the error handler as text.
 */
#include "platform/logindsleepwatch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

#include "platform/loginmanagerproxy.h"
#include "platform/systembus.h"

namespace {

QString Describe(const QDBusError& error) {
    return error.name() + QStringLiteral(": ") + error.message();
}

}  // namespace

// Marks the connection as its own so the destructor disconnects it; the other constructor leaves
// the caller's connection open.
LogindSleepWatch::LogindSleepWatch()
    : m_bus(ConnectSystemBus(QStringLiteral("sleep"))), m_ownConnection(true) {
    Listen();
}

LogindSleepWatch::LogindSleepWatch(const QDBusConnection& bus) : m_bus(bus) {
    Listen();
}

void LogindSleepWatch::Listen() {
    // Without a bus no proxy is made, so the sleep handler is never called.
    if (!m_bus.isConnected()) {
        return;
    }
    m_manager = std::make_unique<LoginManagerProxy>(m_bus);
    // The handler is looked up when the signal comes, so one set after construction still receives
    // it.
    connect(m_manager.get(), &LoginManagerProxy::PrepareForSleep, this, [this](bool start) {
        if (m_onSleep) {
            m_onSleep(start);
        }
    });
}

LogindSleepWatch::~LogindSleepWatch() {
    // Deleting a still-pending watcher drops its reply, so OnInhibitReply is not called on this
    // object afterwards.
    delete m_pending;
    if (m_lock >= 0) {
        ::close(m_lock);
    }
    // The proxy goes before the connection it was built on is closed.
    m_manager.reset();
    if (m_ownConnection) {
        QDBusConnection::disconnectFromBus(m_bus.name());
    }
}

void LogindSleepWatch::HoldSleepDelay(const std::string& why) {
    // A hold asked for while Inhibit is pending cancels any release asked for meanwhile, so the
    // descriptor is kept when it arrives.
    if (m_pending != nullptr) {
        m_releaseOnArrival = false;  // wanted again before it came
        return;
    }
    // At most one lock is held: a hold while one is already held does nothing.
    if (m_lock >= 0) {
        return;
    }
    if (!m_bus.isConnected()) {
        Report(QStringLiteral("no system bus for a sleep delay lock: ") +
               Describe(m_bus.lastError()));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(LoginManagerProxy::kService),
        QString::fromLatin1(LoginManagerProxy::kPath),
        QString::fromLatin1(LoginManagerProxy::kInterface), QStringLiteral("Inhibit"));
    // Inhibit's arguments in logind's order: what, who, why and mode.
    call << QStringLiteral("sleep") << QStringLiteral("Zorvane") << QString::fromStdString(why)
         << QStringLiteral("delay");
    // asyncCall returns at once. The watcher is parented to this object, and its finished signal
    // carries the reply to OnInhibitReply.
    m_pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(m_pending, &QDBusPendingCallWatcher::finished, this, &LogindSleepWatch::OnInhibitReply);
}

void LogindSleepWatch::OnInhibitReply(QDBusPendingCallWatcher* call) {
    // deleteLater, not delete, because this watcher is the one emitting the signal being handled.
    call->deleteLater();
    m_pending = nullptr;
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
    if (reply.isError()) {
        Report(QStringLiteral("logind gave no sleep delay lock: ") + Describe(reply.error()));
        return;
    }
    const QDBusUnixFileDescriptor descriptor = reply.value();
    // A release asked for while the call was pending, or an invalid descriptor, means nothing is
    // kept; the flag is reset for the next hold.
    if (m_releaseOnArrival || !descriptor.isValid()) {
        m_releaseOnArrival = false;
        return;  // the reply's own copy closes with it
    }
    // Our own copy: the reply's goes when the reply does.
    m_lock = ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    // When duplicating fails nothing is held. A duplicate that was made is close-on-exec, so
    // programs started later do not inherit the lock.
    if (m_lock < 0) {
        Report(QStringLiteral("the sleep delay lock could not be kept"));
    }
}

void LogindSleepWatch::ReleaseSleepDelay() {
    // A pending call has nothing to close yet, so it is marked to be let go when it arrives.
    if (m_pending != nullptr) {
        m_releaseOnArrival = true;
    }
    if (m_lock >= 0) {
        ::close(m_lock);
        // -1 means no lock, the value HoldsSleepDelay, HoldSleepDelay and the destructor test.
        m_lock = -1;
    }
}

void LogindSleepWatch::Report(const QString& message) const {
    if (m_onError) {
        m_onError(message.toStdString());
    }
}
