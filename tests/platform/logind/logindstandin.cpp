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
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

enum class Mode { Answer, Refuse, Silent };

const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

void Print(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class Manager final : public QDBusVirtualObject {
public:
    explicit Manager(Mode mode) : m_mode(mode) {}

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
            Print(method + " signature " + message.signature());
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), "Expected one boolean"));
            return true;
        }
        Print(method + (message.arguments().at(0).toBool() ? " true" : " false"));
        switch (m_mode) {
            case Mode::Answer:
                connection.send(message.createReply());
                break;
            case Mode::Refuse:
                connection.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
                    QStringLiteral("Interactive authentication required.")));
                break;
            case Mode::Silent:
                break;
        }
        return true;
    }

private:
    Mode m_mode;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: zrv_logind_standin ADDRESS [--refuse | --silent]\n");
        return 2;
    }
    Mode mode = Mode::Answer;
    if (args.contains(QStringLiteral("--refuse"))) {
        mode = Mode::Refuse;
    } else if (args.contains(QStringLiteral("--silent"))) {
        mode = Mode::Silent;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(args.at(1), QStringLiteral("logind"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    Manager manager(mode);
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &manager) ||
        !bus.registerService(QStringLiteral("org.freedesktop.login1"))) {
        std::fprintf(stderr, "cannot register: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    Print(QStringLiteral("ready"));
    return app.exec();
}
