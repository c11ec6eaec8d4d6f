/*
 * Shows one alarm notification at a time through the freedesktop notification service on D-Bus,
 * and reports the action buttons pressed in it. Show stores the request and sends it at once when
 * the server's markup support is known, or else after a GetCapabilities reply. Each Notify carries
 * m_id as the id to replace. m_generation numbers the sends, so a reply to an older send, or one
 * that arrives after Close, is recognized; m_wanted says whether a notification should be on
 * screen. Signals from the server are matched against m_id, since they arrive for every program's
 * notifications.
 */
#include "platform/desktopnotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kCallTimeoutMs = 5000;
}  // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    // Without a connection no signal is subscribed, and Show does nothing.
    if (!m_bus.isConnected()) {
        return;
    }
    // QtDBus subscribes to signals only by slot signature.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(OnActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(OnClosed(uint, uint)));
}

DesktopNotifications::~DesktopNotifications() {
    // An alarm's notification does not outlive the program.
    Close();
}

void DesktopNotifications::Show(const QString& appName, const QString& summary, const QString& body,
                                const QList<Action>& actions) {
    if (!m_bus.isConnected()) {
        return;
    }
    // A later Show before the send replaces this request, so only the latest is sent.
    m_request = Request{appName, summary, body, actions};
    m_wanted = true;
    if (m_markup.has_value()) {
        Send();
    } else {
        AskCapabilities();
    }
}

void DesktopNotifications::AskCapabilities() {
    // Only one call is in flight at a time; its reply sends whatever request is pending by then.
    if (m_asking) {
        return;
    }
    m_asking = true;
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                             QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* reply) {
                reply->deleteLater();
                m_asking = false;
                const QDBusPendingReply<QStringList> caps = *reply;
                // A server that did not answer is asked again next time; this
                // time the text goes as it stands.
                if (!caps.isError()) {
                    m_markup = caps.value().contains(QStringLiteral("body-markup"));
                }
                // A Close in between clears both the request and m_wanted, so nothing is sent.
                if (m_request && m_wanted) {
                    Send();
                }
            });
}

void DesktopNotifications::Send() {
    if (!m_request) {
        return;
    }
    // The request is taken out, so a second Send, such as a capability reply after a direct send,
    // finds nothing to repeat.
    const Request request = std::move(*m_request);
    m_request.reset();
    QStringList actions;
    for (const Action& action : request.actions) {
        // The spec's flat list: a key, then its label, for each action.
        actions << action.key << action.label;
    }
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(kCritical)},
        {QStringLiteral("category"), QStringLiteral("x-zorvane.alarm")},
    };
    // Arguments in order: app name, id to replace (0 for a new one), icon, summary, body, actions,
    // hints, and an expiry of 0, which the notification spec reads as never expiring. When the
    // server renders body markup, the body is HTML-escaped so that < and & show as written.
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Replacing the shown notification keeps one on screen, not a stack.
    call << request.appName << m_id << QStringLiteral("zorvane") << request.summary
         << (m_markup.value_or(false) ? request.body.toHtmlEscaped() : request.body) << actions
         << hints << 0;
    // Each send gets a new number, and OnNotified keeps only the id from the reply to the latest
    // one.
    const quint64 generation = ++m_generation;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* reply) { OnNotified(reply, generation); });
}

void DesktopNotifications::OnNotified(QDBusPendingCallWatcher* call, quint64 generation) {
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    // On error m_id keeps the previous id, so the next send still replaces that notification.
    if (reply.isError()) {
        return;
    }
    // A replacement keeps the id it replaced, so an id equal to m_id is the notification a newer
    // send still uses, and it is left on screen.
    const uint id = reply.value();
    if (generation != m_generation || !m_wanted) {
        // Closed or replaced while on its way.
        if (id != m_id) {
            CloseId(id);
        }
        return;
    }
    m_id = id;
}

void DesktopNotifications::Close() {
    m_request.reset();
    if (!m_wanted) {
        return;
    }
    m_wanted = false;
    // Makes any Notify reply still on its way stale, so OnNotified closes whatever it brings.
    ++m_generation;
    if (m_id != 0) {
        CloseId(m_id);
        m_id = 0;
    }
}

void DesktopNotifications::CloseId(uint id) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    // The reply is not watched; a failure to close goes unnoticed.
    m_bus.asyncCall(call, kCallTimeoutMs);
}

void DesktopNotifications::OnActionInvoked(uint id, const QString& key) {
    // After Close, m_wanted is false, so a click that arrives late is not reported.
    if (m_wanted && id != 0 && id == m_id) {
        emit actionInvoked(key);
    }
}

// The second argument, the reason for closing, is not used. Once m_wanted is cleared here, Close
// finds nothing left to close.
void DesktopNotifications::OnClosed(uint id, uint) {
    if (id != 0 && id == m_id) {
        // Gone from the screen: a later one starts afresh, not as a replacement.
        m_wanted = false;
        m_id = 0;
    }
}
