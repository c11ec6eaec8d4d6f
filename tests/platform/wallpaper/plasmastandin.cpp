// A stand-in for plasmashell's scripting interface: owns org.kde.plasmashell
// on the bus given on the command line and takes evaluateScript(s) of
// org.kde.PlasmaShell at /PlasmaShell. It prints "ready" once it owns the
// name, then for each call one line: "script " and the script in base64.
//
//   zrv_plasma_standin ADDRESS [--refuse | --silent]
//
// --refuse answers with an error, as plasmashell does for a script that
// throws; --silent never answers.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

enum class Mode { Answer, Refuse, Silent };

void Print(const QByteArray& line) {
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

class Shell final : public QDBusVirtualObject {
public:
    explicit Shell(Mode mode) : m_mode(mode) {}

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
            Print("signature " + message.signature().toUtf8());
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), "Expected one string"));
            return true;
        }
        Print("script " + message.arguments().at(0).toString().toUtf8().toBase64());
        switch (m_mode) {
            case Mode::Answer:
                connection.send(message.createReply(QString()));
                break;
            case Mode::Refuse:
                connection.send(
                    message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                             QStringLiteral("Widget scripts are locked")));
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
        std::fprintf(stderr, "usage: zrv_plasma_standin ADDRESS [--refuse | --silent]\n");
        return 2;
    }
    Mode mode = Mode::Answer;
    if (args.contains(QStringLiteral("--refuse"))) {
        mode = Mode::Refuse;
    } else if (args.contains(QStringLiteral("--silent"))) {
        mode = Mode::Silent;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(args.at(1), QStringLiteral("plasma"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    Shell shell(mode);
    if (!bus.registerVirtualObject(QStringLiteral("/PlasmaShell"), &shell) ||
        !bus.registerService(QStringLiteral("org.kde.plasmashell"))) {
        std::fprintf(stderr, "cannot register: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    Print("ready");
    return app.exec();
}
