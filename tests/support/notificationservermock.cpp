/*
 * Runs python3-dbusmock's notification_daemon template as a child process on a given bus and
 * drives it through the mock's own D-Bus interface. Start opens this object's bus connection
 * first, because it polls NameHasOwner over that connection until the server owns the
 * notifications name. Calls and Press work only while the server is up. Stop ends the process and
 * then closes the connection.
 */
#include "notificationservermock.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QStringList>
#include <QVariant>

#include "testprocesses.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");

}  // namespace

NotificationServerMock::~NotificationServerMock() {
    Stop();
}

bool NotificationServerMock::Start(const QString& address, const QString& capabilities,
                                   QProcessEnvironment env) {
    Stop();
    // Clearing the error keeps a reason from an earlier failed start from showing after this start
    // succeeds.
    m_error.clear();
    if (!m_bus.Open(address)) {
        m_error = QStringLiteral("the bus cannot be reached");
        return false;
    }
    if (env.isEmpty()) {
        env = QProcessEnvironment::systemEnvironment();
    }
    // Pointing the child's session bus at `address` makes dbusmock serve on the test's bus rather
    // than on the caller's session bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    m_server.setProcessEnvironment(env);
    QStringList args{"-m", "dbusmock", "--template", "notification_daemon"};
    if (!capabilities.isEmpty()) {
        // Capabilities go to the template as a JSON parameter; "body actions" gives -p
        // {"capabilities": "body actions"}.
        args << "-p" << QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities);
    }
    // Debian's own Python, where python3-dbusmock is installed.
    m_server.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_server.waitForStarted(kTestWaitMs)) {
        m_error = QStringLiteral("python3 is not installed");
        return false;
    }
    // Polls until the name has an owner. It gives up with the server's stderr as the reason once
    // the deadline passes or the process has ended.
    const QDeadlineTimer deadline(kTestWaitMs);
    while (!m_bus.NameHasOwner(kService)) {
        if (deadline.hasExpired() || m_server.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("python3-dbusmock does not run: ") +
                      QString::fromLocal8Bit(ErrorOutput());
            return false;
        }
        // Returns as soon as the server ends, which it does when it fails.
        m_server.waitForFinished(20);
    }
    return true;
}

void NotificationServerMock::Stop() {
    StopProcess(&m_server);
    m_bus.Close();
}

QList<NotificationServerMock::Call> NotificationServerMock::Calls(const QString& method) const {
    const QDBusMessage reply = m_bus.Call(kService, kPath, kMock, QStringLiteral("GetCalls"));
    QList<Call> calls;
    // An error reply, or a reply without arguments, gives the same empty list as a server that
    // received no calls.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return calls;
    }
    // GetCalls answers with an array of (timestamp, method, array of variants) structures. Every
    // structure is read in full, even when its method does not match, so the reader stays in step
    // with the next one.
    const QDBusArgument list = reply.arguments().front().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Call call;
        quint64 time = 0;
        list.beginStructure();
        list >> time >> call.method;
        list.beginArray();
        while (!list.atEnd()) {
            QDBusVariant arg;
            list >> arg;
            call.args << arg.variant();
        }
        list.endArray();
        list.endStructure();
        if (call.method == method) {
            calls << call;
        }
    }
    list.endArray();
    return calls;
}

QDBusMessage NotificationServerMock::Press(uint id, const QString& key) const {
    // EmitSignal makes the mock emit ActionInvoked with signature "us": the notification id as
    // uint32, then the action key.
    return m_bus.Call(kService, kPath, kMock, QStringLiteral("EmitSignal"),
                      {kService, QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                       QVariantList{QVariant::fromValue(id), key}});
}

QByteArray NotificationServerMock::ErrorOutput() {
    // Standard error is drained into the member on each call, so output read earlier stays in the
    // result.
    m_errorOutput += m_server.readAllStandardError();
    return m_errorOutput;
}
