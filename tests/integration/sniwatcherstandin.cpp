// A stand-in for the tray host of a desktop: owns org.kde.StatusNotifierWatcher
// on the bus given on the command line and answers at /StatusNotifierWatcher
// what a panel's watcher answers, so that Qt exports the program's tray icon
// as a StatusNotifierItem. It prints "ready" once it owns the name, then one
// line per registration: "item NAME SENDER" (NAME as the caller gave it) or
// "host NAME SENDER".
//
//   zrv_sni_watcher_standin ADDRESS [--refuse | --silent] [--hostless]
//
// --refuse answers every call with an error; --silent never answers.
// --hostless starts without a host: IsStatusNotifierHostRegistered is false
// until a panel calls RegisterStatusNotifierHost.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

#include "standin.h"

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Answers calls on the watcher path for a tray host, keeping every registration in memory, so Get
// and GetAll later report what earlier Register calls added.
class Watcher final : public QDBusVirtualObject {
public:
    // With --hostless, m_host starts false and only a RegisterStatusNotifierHost call sets it;
    // otherwise a host counts as registered from the start.
    Watcher(StandInMode mode, bool hostless) : m_mode(mode), m_host(!hostless) {}

    // The path argument is ignored: the same interface description is returned for whatever path
    // is introspected.
    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\">"
            "<arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<method name=\"RegisterStatusNotifierHost\">"
            "<arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "<signal name=\"StatusNotifierItemRegistered\"><arg type=\"s\"/></signal>"
            "<signal name=\"StatusNotifierItemUnregistered\"><arg type=\"s\"/></signal>"
            "<signal name=\"StatusNotifierHostRegistered\"/>"
            "<signal name=\"StatusNotifierHostUnregistered\"/>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Returning false leaves signals, replies and unknown methods to QtDBus itself, so only
        // the five known calls below are answered here.
        if (message.type() != QDBusMessage::MethodCallMessage) {
            return false;
        }
        const bool known =
            (message.interface() == kWatcher &&
             QStringList{"RegisterStatusNotifierItem", "RegisterStatusNotifierHost"}.contains(
                 message.member())) ||
            (message.interface() == kProperties &&
             QStringList{"Get", "GetAll", "Set"}.contains(message.member()));
        if (!known) {
            return false;
        }
        // When AnswerInMode returns false, the call counts as handled and nothing more is sent
        // from here; the error name and text are the ones passed for a refusing mode.
        if (!AnswerInMode(m_mode, message, connection,
                          QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                          QStringLiteral("The tray host refuses"))) {
            return true;
        }
        if (message.interface() == kProperties) {
            AnswerProperties(message, connection);
        } else {
            Register(message, connection);
        }
        return true;
    }

private:
    // Built fresh on each call, so a Get right after a registration already sees the new item or
    // host; ProtocolVersion is always reported as 0.
    QVariantMap Properties() const {
        return {{QStringLiteral("RegisteredStatusNotifierItems"), m_items},
                {QStringLiteral("IsStatusNotifierHostRegistered"), m_host},
                {QStringLiteral("ProtocolVersion"), 0}};
    }

    // Set is refused before its arguments are looked at, so every property stays read-only
    // whatever the caller sends.
    void AnswerProperties(const QDBusMessage& message, const QDBusConnection& connection) {
        const QList<QVariant> args = message.arguments();
        if (message.member() == QStringLiteral("Set")) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                QStringLiteral("The watcher's properties are read-only")));
            return;
        }
        // Get and GetAll carry the interface name first; any other interface, or none, gets
        // UnknownInterface.
        if (args.isEmpty() || args.at(0).toString() != kWatcher) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                QStringLiteral("No such interface")));
            return;
        }
        const QVariantMap all = Properties();
        if (message.member() == QStringLiteral("GetAll")) {
            // GetAll replies with the whole map, so the reply carries a dictionary of variants.
            connection.send(message.createReply(QVariant::fromValue(all)));
            return;
        }
        // A missing second argument becomes an empty name, which no property has, so the caller
        // gets UnknownProperty rather than a crash.
        const QString name = args.value(1).toString();
        if (!all.contains(name)) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                QStringLiteral("No such property")));
            return;
        }
        // The value is wrapped in QDBusVariant so that Get's reply is a variant, as the Properties
        // interface expects; for example, Get(watcher, "ProtocolVersion") answers a variant
        // holding 0.
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(all.value(name)))));
    }

    void Register(const QDBusMessage& message, const QDBusConnection& connection) {
        // A missing argument gives an empty name, which is still recorded and printed.
        const QString name = message.arguments().value(0).toString();
        const bool item = message.member() == QStringLiteral("RegisterStatusNotifierItem");
        // The caller is answered before its registration is recorded, printed or announced.
        connection.send(message.createReply());
        if (item) {
            // Names are appended without checking for duplicates, so an item registered twice
            // appears twice in RegisteredStatusNotifierItems.
            m_items << name;
        } else {
            m_host = true;
        }
        // For example, an item named foo registered by :1.7 prints the line "item foo :1.7".
        PrintStandInLine(
            ((item ? "item " : "host ") + name + QLatin1Char(' ') + message.service()).toUtf8());
        QDBusMessage signal =
            QDBusMessage::createSignal(kWatcherPath, kWatcher,
                                       item ? QStringLiteral("StatusNotifierItemRegistered")
                                            : QStringLiteral("StatusNotifierHostRegistered"));
        // Only the item signal carries the name; the host signal has no arguments, matching the
        // introspection above.
        if (item) {
            signal << name;
        }
        connection.send(signal);
    }

    StandInMode m_mode;
    bool m_host;
    QStringList m_items;
};

}  // namespace

int main(int argc, char** argv) {
    // The --hostless flag is read from the application's arguments when the factory builds the
    // watcher, not from argv here.
    return RunStandIn(argc, argv, kWatcherPath, kWatcher, [](StandInMode mode) {
        return std::make_unique<Watcher>(
            mode, QCoreApplication::arguments().contains(QStringLiteral("--hostless")));
    });
}
