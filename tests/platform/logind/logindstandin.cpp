// A stand-in for systemd-logind: owns org.freedesktop.login1 on the bus given
// on the command line and answers PowerOff, Reboot and Suspend of
// org.freedesktop.login1.Manager at /org/freedesktop/login1. It prints
// "ready" once it owns the name, then one line per call: the method and its
// interactive flag ("PowerOff false"), or the method and the wrong signature.
//
//   zrv_logind_standin ADDRESS [--refuse | --silent]
//
// --refuse answers every call with the error logind gives when it would have
// to ask for a password; --silent never answers.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "standin.h"

namespace {

const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

class Manager final : public QDBusVirtualObject {
public:
    explicit Manager(StandInMode mode) : m_mode(mode) {}

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.login1.Manager\">"
            "<method name=\"PowerOff\"><arg type=\"b\" direction=\"in\"/></method>"
            "<method name=\"Reboot\"><arg type=\"b\" direction=\"in\"/></method>"
            "<method name=\"Suspend\"><arg type=\"b\" direction=\"in\"/></method>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage || message.interface() != kManager) {
            return false;
        }
        const QString method = message.member();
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
        switch (m_mode) {
            case StandInMode::Answer:
                connection.send(message.createReply());
                break;
            case StandInMode::Refuse:
                connection.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
                    QStringLiteral("Interactive authentication required.")));
                break;
            case StandInMode::Silent:
                break;
        }
        return true;
    }

private:
    StandInMode m_mode;
};

}  // namespace

int main(int argc, char** argv) {
    return RunStandIn(argc, argv, QStringLiteral("/org/freedesktop/login1"),
                      QStringLiteral("org.freedesktop.login1"),
                      [](StandInMode mode) { return std::make_unique<Manager>(mode); });
}
