// A stand-in for the desktop's global shortcuts portal: owns
// org.freedesktop.portal.Desktop on the bus given on the command line and
// answers org.freedesktop.portal.GlobalShortcuts (version 1) at
// /org/freedesktop/portal/desktop as a desktop does: each call gives a
// request object whose Response signal carries the result. It prints "ready",
// then for each call one line:
//   session TOKEN                 CreateSession, with its session_handle_token
//   bind SESSION                  BindShortcuts, then per shortcut
//   shortcut NAME TRIGGER BASE64  its preferred trigger and description
// A line "activate NAME" on standard input sends Activated for the last
// session.
//
//   zrv_shortcuts_portal_standin ADDRESS [--refuse | --silent | --decline]
//
// --refuse: a portal without the interface (its version cannot be read);
// --silent never answers; --decline: the user declines the keys.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <memory>

#include "platform/hotkeys/portalshortcut.h"
#include "standin.h"

namespace {

// Where Portal is served; also the prefix of the session and request paths it hands out.
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// Handles every message at kPath by hand, so Properties.Get and the portal methods share one
// dispatch and the reply can follow the mode.
class Portal final : public QDBusVirtualObject {
public:
    explicit Portal(StandInMode mode) : m_mode(mode) {
        RegisterPortalShortcutTypes();
        // The decline flag is read straight from the command line, beside the mode passed in.
        m_decline = QCoreApplication::arguments().contains(QStringLiteral("--decline"));
        // Watches standard input so "activate" lines are handled inside the event loop.
        m_input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(m_input.get(), &QSocketNotifier::activated, [this] { ReadCommand(); });
    }

    // The path is ignored: one fixed description of the GlobalShortcuts interface, its Activated
    // signal and a readable version property.
    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.portal.GlobalShortcuts\">"
            "<method name=\"CreateSession\"><arg type=\"a{sv}\" direction=\"in\"/>"
            "<arg type=\"o\" direction=\"out\"/></method>"
            "<method name=\"BindShortcuts\"><arg type=\"o\" direction=\"in\"/>"
            "<arg type=\"a(sa{sv})\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"a{sv}\" direction=\"in\"/><arg type=\"o\" direction=\"out\"/></method>"
            "<signal name=\"Activated\"><arg type=\"o\"/><arg type=\"s\"/><arg type=\"t\"/>"
            "<arg type=\"a{sv}\"/></signal>"
            "<property name=\"version\" type=\"u\" access=\"read\"/>"
            "</interface>");
    }

    // Returns false for anything but method calls and for foreign interfaces; other unmatched
    // calls get an error and count as handled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) {
            return false;
        }
        // Keeps the connection so ReadCommand can emit signals later; before the first call
        // arrives, "activate" lines are ignored.
        m_bus = std::make_unique<QDBusConnection>(connection);
        if (message.interface() == QStringLiteral("org.freedesktop.DBus.Properties") &&
            message.member() == QStringLiteral("Get")) {
            // Any property but GlobalShortcuts.version gets InvalidArgs. Version 1 is sent only
            // when AnswerInMode returns true.
            if (message.arguments().value(0).toString() != kInterface ||
                message.arguments().value(1).toString() != QStringLiteral("version")) {
                connection.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), "No such property"));
            } else if (AnswerInMode(m_mode, message, connection,
                                    QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                    QStringLiteral("No such interface"))) {
                connection.send(
                    message.createReply(QVariant::fromValue(QDBusVariant(QVariant(1u)))));
            }
            return true;
        }
        if (message.interface() != kInterface) {
            return false;
        }
        // The caller's unique name loses its first character and has its dots turned into
        // underscores, so ":1.42" becomes "1_42" and is safe to use in an object path.
        const QString sender = QString(message.service()).remove(0, 1).replace('.', '_');
        if (message.member() == QStringLiteral("CreateSession") &&
            message.signature() == QStringLiteral("a{sv}")) {
            const QVariantMap options = Map(message.arguments().at(0));
            const QString token = options.value(QStringLiteral("session_handle_token")).toString();
            PrintStandInLine("session " + token.toUtf8());
            // The session path is kPath/session/SENDER/TOKEN, which is why the client's handle
            // ends in the token it chose.
            m_session = kPath + QStringLiteral("/session/") + sender + '/' + token;
            Answer(message, connection, sender, options, 0,
                   {{QStringLiteral("session_handle"), m_session}});
            return true;
        }
        if (message.member() == QStringLiteral("BindShortcuts") &&
            message.signature() == QStringLiteral("oa(sa{sv})sa{sv}")) {
            const QString session = message.arguments().at(0).value<QDBusObjectPath>().path();
            PrintStandInLine("bind " + session.toUtf8());
            QList<PortalShortcut> shortcuts;
            // Decoded through the PortalShortcut marshalling that RegisterPortalShortcutTypes set
            // up.
            message.arguments().at(1).value<QDBusArgument>() >> shortcuts;
            QList<PortalShortcut> given;
            for (const PortalShortcut& shortcut : shortcuts) {
                const QString trigger =
                    shortcut.properties.value(QStringLiteral("preferred_trigger")).toString();
                // The description is base64-encoded so that the line stays four space-separated
                // fields.
                PrintStandInLine("shortcut " + shortcut.name.toUtf8() + ' ' + trigger.toUtf8() +
                                 ' ' +
                                 shortcut.properties.value(QStringLiteral("description"))
                                     .toString()
                                     .toUtf8()
                                     .toBase64());
                // Echoes each description and adds the trigger_description "Press TRIGGER", which
                // the client keeps as the bound text.
                given.append({shortcut.name,
                              {{QStringLiteral("description"),
                                shortcut.properties.value(QStringLiteral("description"))},
                               {QStringLiteral("trigger_description"),
                                QStringLiteral("Press ") + trigger}}});
            }
            // The fourth argument holds the options with handle_token; the Response code is 1 when
            // declining and 0 otherwise.
            Answer(message, connection, sender, Map(message.arguments().at(3)), m_decline ? 1 : 0,
                   {{QStringLiteral("shortcuts"), QVariant::fromValue(given)}});
            return true;
        }
        // A method of the interface with an unknown name or a different signature gets an error
        // reply.
        connection.send(message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), "Unexpected call"));
        return true;
    }

private:
    // An a{sv} argument may arrive as a raw QDBusArgument that must be streamed out; otherwise it
    // already converts to a map.
    static QVariantMap Map(const QVariant& value) {
        if (value.canConvert<QDBusArgument>()) {
            QVariantMap map;
            value.value<QDBusArgument>() >> map;
            return map;
        }
        return value.toMap();
    }

    // The request object's path in the reply, then its Response.
    void Answer(const QDBusMessage& message, const QDBusConnection& connection,
                const QString& sender, const QVariantMap& options, uint code,
                const QVariantMap& results) {
        // Nothing more is sent when AnswerInMode says to stop, nor in Refuse mode even when it
        // says to go on.
        if (!AnswerInMode(m_mode, message, connection,
                          QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                          QStringLiteral("Refused")) ||
            m_mode == StandInMode::Refuse) {
            return;
        }
        // The request path follows the same SENDER form as the session path. Its last part is the
        // caller's handle_token, so the caller can predict it.
        const QString request = kPath + QStringLiteral("/request/") + sender + '/' +
                                options.value(QStringLiteral("handle_token")).toString();
        // The reply with the request path goes first, and the Response follows, sent only to the
        // caller.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response = QDBusMessage::createTargetedSignal(
            message.service(), request, QStringLiteral("org.freedesktop.portal.Request"),
            QStringLiteral("Response"));
        response << code << results;
        connection.send(response);
    }

    void ReadCommand() {
        char buffer[256];
        // A result of 0 or less means the input ended or failed; the notifier is then disabled, so
        // it stops firing.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            m_input->setEnabled(false);
            return;
        }
        // Input may end mid-line: each complete line is handled, and the rest waits in m_pending
        // for the next read.
        m_pending += QByteArray(buffer, int(n));
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            // The signal names the last session made and carries the fixed timestamp 1234 with
            // empty options; mid(9) strips "activate ".
            if (line.startsWith("activate ") && m_bus) {
                QDBusMessage signal =
                    QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Activated"));
                signal << QVariant::fromValue(QDBusObjectPath(m_session))
                       << QString::fromUtf8(line.mid(9)) << qulonglong(1234) << QVariantMap();
                m_bus->send(signal);
                PrintStandInLine("activated " + line.mid(9));
            }
        }
    }

    StandInMode m_mode;
    bool m_decline = false;
    QString m_session;
    std::unique_ptr<QDBusConnection> m_bus;
    std::unique_ptr<QSocketNotifier> m_input;
    QByteArray m_pending;
};

}  // namespace

int main(int argc, char** argv) {
    // RunStandIn gets the object path, the bus name to own and a factory that builds a Portal for
    // the chosen mode.
    return RunStandIn(argc, argv, kPath, QStringLiteral("org.freedesktop.portal.Desktop"),
                      [](StandInMode mode) { return std::make_unique<Portal>(mode); });
}
