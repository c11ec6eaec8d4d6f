/*
 * Holds one named Qt D-Bus connection per object. Open drops any earlier connection and connects
 * under a new name, Close releases it, and Call and NameHasOwner send blocking calls through Get.
 */
#include "busconnection.h"

#include <atomic>

#include "testprocesses.h"

BusConnection::~BusConnection() {
    Close();
}

bool BusConnection::Open(const QString& address) {
    EnsureTestApplication();
    // Reopening first drops the old connection, so one object never holds two named connections.
    Close();
    static std::atomic<int> opened{0};
    // The counter only grows and is atomic, so every Open in the process gets a new name, e.g.
    // zrv-test-bus-1 and then zrv-test-bus-2, even after a Close.
    m_name = QStringLiteral("zrv-test-bus-%1").arg(++opened);
    m_connection =
        std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, m_name));
    return m_connection->isConnected();
}

void BusConnection::Close() {
    if (m_connection) {
        // The reset also marks the object closed, so a second Close, or the destructor after
        // Close, does nothing.
        m_connection.reset();
        QDBusConnection::disconnectFromBus(m_name);
    }
}

QDBusConnection BusConnection::Get() const {
    // A closed object hands out a connection under a name Open never uses, so calls on it fail
    // instead of reaching a bus.
    return m_connection ? *m_connection : QDBusConnection(QStringLiteral("zrv-test-no-bus"));
}

QDBusMessage BusConnection::Call(const QString& service, const QString& path,
                                 const QString& interface, const QString& method,
                                 const QVariantList& args) const {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(args);
    return Get().call(call, QDBus::Block, kTestWaitMs);
}

bool BusConnection::NameHasOwner(const QString& name) const {
    // An error reply carries no arguments, so value(0) is an invalid QVariant and the answer is
    // false.
    return Call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"), {name})
        .arguments()
        .value(0)
        .toBool();
}
