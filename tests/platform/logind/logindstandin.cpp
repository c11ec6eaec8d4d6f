// A stand-in for systemd-logind: owns org.freedesktop.login1 on the bus given
// on the command line and answers PowerOff, Reboot, Suspend and Inhibit of
// org.freedesktop.login1.Manager at /org/freedesktop/login1. It prints
// "ready" once it owns the name, then one line per call: the method and its
// interactive flag ("PowerOff false"), the inhibitor asked for ("Inhibit
// sleep Zorvane WHY delay"), or the method and the wrong signature. An
// inhibitor is a pipe whose far end goes to the caller; "Released sleep" is
// printed when the caller closes it.
//
// The test makes it emit PrepareForSleep (and prints "PrepareForSleep true"
// or "... false") by calling EmitPrepareForSleep(b) of org.zorvane.Test.Login1
// on the same object; that call is answered in every mode.
//
//   zrv_logind_standin ADDRESS [--refuse | --silent]
//
// --refuse answers every call with the error logind gives when it would have
// to ask for a password (Inhibit: the error for a caller it does not allow);
// --silent never answers.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "standin.h"

namespace {

const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kControl = QStringLiteral("org.zorvane.Test.Login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");

class Manager final : public QDBusVirtualObject {
public:
    explicit Manager(StandInMode mode) : m_mode(mode) {}

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.login1.Manager\">"
            "<method name=\"PowerOff\"><arg type=\"b\" direction=\"in\"/></method>"
            "<method name=\"Reboot\"><arg type=\"b\" direction=\"in\"/></method>"
            "<method name=\"Suspend\"><arg type=\"b\" direction=\"in\"/></method>"
            "<method name=\"Inhibit\"><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"in\"/><arg type=\"h\" direction=\"out\"/></method>"
            "<signal name=\"PrepareForSleep\"><arg type=\"b\"/></signal>"
            "</interface>"
            "<interface name=\"org.zorvane.Test.Login1\">"
            "<method name=\"EmitPrepareForSleep\"><arg type=\"b\" direction=\"in\"/></method>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) {
            return false;
        }
        if (message.interface() == kControl && message.member() == "EmitPrepareForSleep" &&
            message.signature() == QStringLiteral("b")) {
            const bool start = message.arguments().at(0).toBool();
            QDBusMessage signal = QDBusMessage::createSignal(kPath, kManager, "PrepareForSleep");
            signal << start;
            connection.send(signal);
            PrintStandInLine(start ? "PrepareForSleep true" : "PrepareForSleep false");
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() != kManager) {
            return false;
        }
        const QString method = message.member();
        if (method == QStringLiteral("Inhibit")) {
            return Inhibit(message, connection);
        }
        if (!QStringList{"PowerOff", "Reboot", "Suspend"}.contains(method)) {
            return false;
        }
        if (message.signature() != QStringLiteral("b")) {
            PrintStandInLine((method + " signature " + message.signature()).toUtf8());
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), "Expected one boolean"));
            return true;
        }
        PrintStandInLine(
            (method + (message.arguments().at(0).toBool() ? " true" : " false")).toUtf8());
        if (AnswerInMode(
                m_mode, message, connection,
                QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
                QStringLiteral("Interactive authentication required."))) {
            connection.send(message.createReply());
        }
        return true;
    }

private:
    bool Inhibit(const QDBusMessage& message, const QDBusConnection& connection) {
        if (message.signature() != QStringLiteral("ssss")) {
            PrintStandInLine(("Inhibit signature " + message.signature()).toUtf8());
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), "Expected four strings"));
            return true;
        }
        const QStringList args{
            message.arguments().at(0).toString(), message.arguments().at(1).toString(),
            message.arguments().at(2).toString(), message.arguments().at(3).toString()};
        PrintStandInLine(("Inhibit " + args.join(' ')).toUtf8());
        if (!AnswerInMode(m_mode, message, connection,
                          QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                          QStringLiteral("Permission denied"))) {
            return true;
        }
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("no pipe")));
            return true;
        }
        // The caller holds the writing end; ours sees the end of file once
        // every copy of it is closed.
        const QString what = args.at(0);
        auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, what] {
            char byte = 0;
            if (::read(notifier->socket(), &byte, 1) <= 0) {
                PrintStandInLine(("Released " + what).toUtf8());
                ::close(notifier->socket());
                notifier->deleteLater();
            }
        });
        connection.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
        ::close(ends[1]);
        return true;
    }

    StandInMode m_mode;
};

}  // namespace

int main(int argc, char** argv) {
    return RunStandIn(argc, argv, QStringLiteral("/org/freedesktop/login1"),
                      QStringLiteral("org.freedesktop.login1"),
                      [](StandInMode mode) { return std::make_unique<Manager>(mode); });
}
