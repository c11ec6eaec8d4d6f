#include "standin.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

void PrintStandInLine(const QByteArray& line) {
    std::printf("%s\n", line.constData());
    // Standard output to a pipe is block-buffered, so without the flush the test could wait for a
    // line still held in this process.
    std::fflush(stdout);
}

bool AnswerInMode(StandInMode mode, const QDBusMessage& message, const QDBusConnection& connection,
                  const QString& errorName, const QString& errorMessage) {
    switch (mode) {
        case StandInMode::Answer:
            return true;
        case StandInMode::Refuse:
            // The error reply is already sent here, so a handler that gets false must not reply
            // itself.
            connection.send(message.createErrorReply(errorName, errorMessage));
            return false;
        case StandInMode::Silent:
            return false;
    }
    return false;
}

int RunStandIn(int argc, char** argv, const QString& path, const QString& service,
               const std::function<std::unique_ptr<QDBusVirtualObject>(StandInMode)>& make) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s ADDRESS [--refuse | --silent]\n",
                     qPrintable(QFileInfo(args.value(0)).fileName()));
        return 2;
    }
    StandInMode mode = StandInMode::Answer;
    // When both flags are given, --refuse wins; any other extra argument leaves the mode at
    // Answer.
    if (args.contains(QStringLiteral("--refuse"))) {
        mode = StandInMode::Refuse;
    } else if (args.contains(QStringLiteral("--silent"))) {
        mode = StandInMode::Silent;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(args.at(1), QStringLiteral("standin"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    // The object must outlive its registration; it lives until RunStandIn returns after the event
    // loop ends.
    const std::unique_ptr<QDBusVirtualObject> object = make(mode);
    if (!bus.registerVirtualObject(path, object.get()) || !bus.registerService(service)) {
        std::fprintf(stderr, "cannot register: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    PrintStandInLine("ready");
    return app.exec();
}
