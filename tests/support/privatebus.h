#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QVariantList>

#include "busconnection.h"

// A private bus of the test's own (see StartPrivateBus) with this process's
// connection to it; both end with the object, or with Stop().
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Starts the bus in `dir`, where it listens at dir/bus, and connects to
    // it; false when either fails.
    bool Start(const QString& dir);
    void Stop();

    const QString& Address() const { return m_address; }
    QDBusConnection Connection() const { return m_connection.Get(); }

    // Calls a method over this process's connection and waits for its reply,
    // at most kTestWaitMs.
    QDBusMessage Call(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& args = {}) const {
        return m_connection.Call(service, path, interface, method, args);
    }

private:
    QProcess m_daemon;
    QString m_address;
    BusConnection m_connection;
};
