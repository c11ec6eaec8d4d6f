// Registers the global hotkeys on the display it is started on and reports on
// stdout: "error <message>" per failure, "again <n>" for the failures of a
// second registration, "ready", then every hotkey id pressed. Ends after the
// number of ids given as the first argument, or after the time in ms given as
// the second.
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

#include "platform/hotkeys/globalhotkeys.h"

namespace {

void Say(const QString& line) {
    std::fputs(qPrintable(line + '\n'), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int wanted = args.size() > 1 ? args[1].toInt() : 0;
    const int timeoutMs = args.size() > 2 ? args[2].toInt() : 10000;

    GlobalHotkeys hotkeys;
    int received = 0;
    QObject::connect(&hotkeys, &GlobalHotkeys::hotkeyPressed, &app, [&](int id) {
        Say(QString::number(id));
        if (++received >= wanted) {
            app.quit();
        }
    });
    for (const QString& failure : hotkeys.RegisterAll()) {
        Say(QStringLiteral("error ") + failure);
    }
    Say(QStringLiteral("again %1").arg(hotkeys.RegisterAll().size()));
    Say(QStringLiteral("ready"));
    if (wanted <= 0) {
        return 0;
    }
    QTimer::singleShot(timeoutMs, &app, [&app] { app.exit(1); });
    return app.exec();
}
