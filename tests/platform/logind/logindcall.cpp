// Calls one LogindPower action on the system bus and prints "ok" or
// "error: TEXT". The test runs it with DBUS_SYSTEM_BUS_ADDRESS pointing at
// its own bus.
//
//   zrv_logind_call PowerOff|Reboot|Suspend [TIMEOUT_MS]
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <string>

#include "platform/logindpower.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: zrv_logind_call PowerOff|Reboot|Suspend [TIMEOUT_MS]\n");
        return 2;
    }
    LogindPower power(args.size() > 2 ? args.at(2).toInt() : 5000);
    std::string error;
    bool ok = false;
    if (args.at(1) == QStringLiteral("PowerOff")) {
        ok = power.PowerOff(&error);
    } else if (args.at(1) == QStringLiteral("Reboot")) {
        ok = power.Reboot(&error);
    } else if (args.at(1) == QStringLiteral("Suspend")) {
        ok = power.Suspend(&error);
    } else {
        std::fprintf(stderr, "unknown action\n");
        return 2;
    }
    if (ok) {
        std::printf("ok\n");
        return 0;
    }
    std::printf("error: %s\n", error.c_str());
    return 1;
}
