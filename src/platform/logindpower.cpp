/*
 * Asks systemd-logind's manager to power off, reboot or suspend over a D-Bus connection opened
 * just for that request and closed when the request returns. Each action waits up to m_timeoutMs
 * for logind's answer. A failure becomes text, written to the caller's error string when one is
 * given, and the action returns false.
 */
#include "platform/logindpower.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QScopeGuard>
#include <QString>

#include "platform/systembus.h"

namespace {
void SetError(std::string* error, const QString& text) {
    if (error) {
        *error = text.toStdString();
    }
}

QString Describe(const QDBusError& e) {
    // An error that is not valid yields empty text, which CallManager replaces by a fixed message.
    if (!e.isValid()) {
        return QString();
    }
    return e.name() + QStringLiteral(": ") + e.message();
}
}  // namespace

bool LogindPower::PowerOff(std::string* error) {
    return CallManager("PowerOff", error);
}

bool LogindPower::Reboot(std::string* error) {
    return CallManager("Reboot", error);
}

bool LogindPower::Suspend(std::string* error) {
    return CallManager("Suspend", error);
}

bool LogindPower::CallManager(const char* method, std::string* error) {
    // The guard set up next closes this connection on every return, including the early one for an
    // unreachable bus.
    QDBusConnection bus = ConnectSystemBus(QStringLiteral("power"));
    // The connection is only for this call.
    const auto disconnect = qScopeGuard([&bus] { QDBusConnection::disconnectFromBus(bus.name()); });
    if (!bus.isConnected()) {
        QString text = Describe(bus.lastError());
        if (text.isEmpty()) {
            text = QStringLiteral("The system bus is not available");
        }
        SetError(error, text);
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QString::fromLatin1(method));
    call << false;  // interactive
    // Blocks until logind answers, an error comes back, or m_timeoutMs passes.
    const QDBusMessage reply = bus.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return true;
    }
    // An error message carries its own name and text; any other kind of message gets the fixed
    // text.
    QString text = reply.type() == QDBusMessage::ErrorMessage
                       ? reply.errorName() + QStringLiteral(": ") + reply.errorMessage()
                       : QStringLiteral("No answer from systemd-logind");
    SetError(error, text);
    return false;
}
