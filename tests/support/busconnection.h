#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>

#include <memory>

// This process's own connection to the bus at an address, under a name that
// no other connection of the process has; it ends with the object.
class BusConnection {
public:
    BusConnection() = default;
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    // Connects to the bus at `address`; false when that fails.
    bool Open(const QString& address);
    void Close();

    // The connection; one that reaches nothing when not open.
    QDBusConnection Get() const;

    // Calls a method and waits for its reply, at most kTestWaitMs.
    QDBusMessage Call(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& args = {}) const;

    // Whether `name` has an owner on the bus.
    bool NameHasOwner(const QString& name) const;

private:
    QString m_name;
    std::unique_ptr<QDBusConnection> m_connection;
};
