/*
 * Opens a private system-bus connection; the atomic serial gives each call a distinct name, such
 * as "zorvane-power-0" and then "-1".
 */
#include "platform/systembus.h"

#include <QAtomicInteger>

QDBusConnection ConnectSystemBus(const QString& purpose) {
    QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (address.isEmpty()) {
        address = QStringLiteral("unix:path=/var/run/dbus/system_bus_socket");
    }
    static QAtomicInteger<int> serial;
    const QString name =
        QStringLiteral("zorvane-%1-%2").arg(purpose).arg(serial.fetchAndAddRelaxed(1));
    return QDBusConnection::connectToBus(address, name);
}
