// One copy of the program as far as the single running copy goes. Prints
// "first" or "second"; the first copy then prints "activate" each time a later
// copy asks it to come to the front, and ends after that many requests
// (exit 0) or when its time is up (exit 2).
// Usage: zrv_instance_probe <activations> <timeout ms>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "platform/instance/singleinstance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zrv_instance_probe <activations> <timeout ms>\n");
        return 64;
    }
    const int activations = std::atoi(argv[1]);
    const int timeoutMs = std::atoi(argv[2]);

    SingleInstance instance;
    const bool first = instance.TryBecomeFirst();
    if (!instance.LastError().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(instance.LastError()));
    }
    if (!first) {
        std::printf("second\n");
        std::fflush(stdout);
        return 0;
    }
    std::printf("first\n");
    std::fflush(stdout);

    int seen = 0;
    QObject::connect(&instance, &SingleInstance::activateRequested, &app, [&] {
        std::printf("activate\n");
        std::fflush(stdout);
        if (++seen >= activations) {
            QCoreApplication::exit(0);
        }
    });
    QTimer::singleShot(timeoutMs, &app, [] { QCoreApplication::exit(2); });
    return app.exec();
}
