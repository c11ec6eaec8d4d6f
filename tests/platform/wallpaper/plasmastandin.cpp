// A stand-in for plasmashell's scripting interface: owns org.kde.plasmashell
// on the bus given on the command line and takes evaluateScript(s) of
// org.kde.PlasmaShell at /PlasmaShell. It prints "ready" once it owns the
// name, then for each call one line: "script " and the script in base64.
//
//   zrv_plasma_standin ADDRESS [--refuse | --silent]
//
// --refuse answers with an error, as plasmashell does for a script that
// throws; --silent never answers.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "standin.h"

namespace {

class Shell final : public QDBusVirtualObject {
public:
    explicit Shell(StandInMode mode) : m_mode(mode) {}

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.kde.PlasmaShell\">"
            "<method name=\"evaluateScript\"><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"out\"/></method>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage ||
            message.interface() != QStringLiteral("org.kde.PlasmaShell") ||
            message.member() != QStringLiteral("evaluateScript")) {
            return false;
        }
        if (message.signature() != QStringLiteral("s")) {
            PrintStandInLine("signature " + message.signature().toUtf8());
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), "Expected one string"));
            return true;
        }
        PrintStandInLine("script " + message.arguments().at(0).toString().toUtf8().toBase64());
        if (AnswerInMode(m_mode, message, connection,
                         QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                         QStringLiteral("Widget scripts are locked"))) {
            connection.send(message.createReply(QString()));
        }
        return true;
    }

private:
    StandInMode m_mode;
};

}  // namespace

int main(int argc, char** argv) {
    return RunStandIn(argc, argv, QStringLiteral("/PlasmaShell"),
                      QStringLiteral("org.kde.plasmashell"),
                      [](StandInMode mode) { return std::make_unique<Shell>(mode); });
}
