// `zorvane --add` / `--action` as far as handing the call over goes: sends
// one call through RemoteRequest on the bus given, with the one-copy lock
// looked for in the folder given, and prints the outcome:
// "exit CODE", "out TEXT", "err TEXT", one line each. A copy it would start
// is a program that does not exist, so starting one shows as an error.
//
//   zrv_request_probe ADDRESS INSTANCE_FOLDER (--add TEXT | --action NAME)
#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>
#include <optional>

#include "app/service/remoterequest.h"
#include "app/service/servicecall.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5 ||
        (args.at(3) != QLatin1String("--add") && args.at(3) != QLatin1String("--action"))) {
        std::fprintf(stderr,
                     "usage: zrv_request_probe ADDRESS FOLDER (--add TEXT | --action NAME)\n");
        return 64;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(args.at(1), QStringLiteral("request"));
    std::optional<ServiceCall> call = args.at(3) == QLatin1String("--add")
                                          ? ServiceCall::ForAdd(args.at(4))
                                          : ServiceCall::ForAction(args.at(4));
    if (!call) {
        std::fprintf(stderr, "unknown action\n");
        return 64;
    }
    RemoteRequest::Start start;
    start.program = QStringLiteral("/nonexistent/zorvane");
    start.timeoutMs = 3000;
    RemoteRequest request(bus, start, args.at(2));
    const RemoteRequest::Outcome outcome = request.Send(*call);
    std::printf("exit %d\nout %s\nerr %s\n", outcome.exitCode, qPrintable(outcome.output),
                qPrintable(outcome.error));
    return outcome.exitCode;
}
