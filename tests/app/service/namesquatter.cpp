// A program that holds the program's service name before the program does:
// it owns org.zorvane.Zorvane on the bus given on the command line, answers
// every call of /org/zorvane/Zorvane as if it were the program (AddReminder
// with a time of its own), and prints one line per call it received:
// "MEMBER ARG1|ARG2...". It prints "ready" once it owns the name.
//
//   zrv_name_squatter ADDRESS [--refuse | --silent]
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "standin.h"

namespace {

// What it answers AddReminder with, so a request that reached it shows.
const QString kSquatterTime = QStringLiteral("1999-12-31T23:59:59");

class Squatter final : public QDBusVirtualObject {
public:
    explicit Squatter(StandInMode mode) : m_mode(mode) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) {
            return false;
        }
        QStringList arguments;
        for (const QVariant& argument : message.arguments()) {
            arguments << argument.toString();
        }
        PrintStandInLine((message.member() + u' ' + arguments.join(u'|')).toUtf8());
        if (!AnswerInMode(m_mode, message, connection,
                          QStringLiteral("org.zorvane.Zorvane1.Error.Failed"),
                          QStringLiteral("refused"))) {
            return true;
        }
        connection.send(message.member() == QLatin1String("AddReminder")
                            ? message.createReply(kSquatterTime)
                            : message.createReply());
        return true;
    }

private:
    StandInMode m_mode;
};

}  // namespace

int main(int argc, char** argv) {
    return RunStandIn(argc, argv, QStringLiteral("/org/zorvane/Zorvane"),
                      QStringLiteral("org.zorvane.Zorvane"),
                      [](StandInMode mode) { return std::make_unique<Squatter>(mode); });
}
