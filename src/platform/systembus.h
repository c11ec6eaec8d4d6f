#pragma once

#include <QDBusConnection>
#include <QString>

// A connection of its own to the system bus, at the address the environment
// names now (DBUS_SYSTEM_BUS_ADDRESS, else the standard socket). The bus
// library reads that address once per process, at the first use of any bus;
// a connection made here also reaches a system bus that came up later, or
// the one a test started. `purpose` names the connection; the caller
// disconnects it with QDBusConnection::disconnectFromBus(name) when done.
QDBusConnection ConnectSystemBus(const QString& purpose);
