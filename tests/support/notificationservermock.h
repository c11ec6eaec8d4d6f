#pragma once

#include <QByteArray>
#include <QDBusMessage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QVariantList>

#include "busconnection.h"

// The desktop's notification server as python3-dbusmock's notification daemon
// plays it on a bus of the test's: the test reads the calls it received and
// makes it send what a user's click on a button sends. It ends with the
// object, or with Stop().
class NotificationServerMock {
public:
    // One method call the server received.
    struct Call {
        QString method;
        QVariantList args;
    };

    NotificationServerMock() = default;
    ~NotificationServerMock();
    NotificationServerMock(const NotificationServerMock&) = delete;
    NotificationServerMock& operator=(const NotificationServerMock&) = delete;

    // Starts the server on the bus at `address`, with the capabilities given
    // (its defaults, which include markup, when empty), in the environment
    // given (this process's when empty), and waits until it owns its name;
    // false, with the reason in Error(), when it does not come up.
    bool Start(const QString& address, const QString& capabilities = QString(),
               QProcessEnvironment env = QProcessEnvironment());
    void Stop();
    const QString& Error() const { return m_error; }

    // The calls of `method` the server received so far, oldest first.
    QList<Call> Calls(const QString& method) const;

    // Makes the server say that the user pressed the button `key` of
    // notification `id`; the server's reply to that request.
    QDBusMessage Press(uint id, const QString& key) const;

    // What the server wrote to its error output so far.
    QByteArray ErrorOutput();

private:
    QProcess m_server;
    BusConnection m_bus;
    QString m_error;
    QByteArray m_errorOutput;
};
