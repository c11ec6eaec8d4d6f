#include "app/tray/trayhostwatch.h"

#include <xcb/xcb.h>
#include <QByteArray>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A panel's watcher answers at once; a hung one must not hold the interface.
constexpr int kAskTimeoutMs = 500;

// The screen an X display name selects (":0.1" is screen 1).
int ScreenOfDisplay(const QByteArray& display) {
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon + 1);
    return colon >= 0 && dot > colon ? std::atoi(display.constData() + dot + 1) : 0;
}

}  // namespace

const char* const TrayHostWatch::kWatcherService = "org.kde.StatusNotifierWatcher";

TrayHostWatch::TrayHostWatch(QDBusConnection bus, Probe xembed, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_probeXEmbed(std::move(xembed)) {
    if (!m_probeXEmbed) {
        m_probeXEmbed = &TrayHostWatch::XEmbedTrayOnDisplay;
    }
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &TrayHostWatch::Recheck);
    if (m_bus.isConnected()) {
        auto* watcher = new QDBusServiceWatcher(
            QString::fromLatin1(kWatcherService), m_bus,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
            this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            Recheck();
            emit watcherRegistered();
        });
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &TrayHostWatch::Recheck);
    }
    m_statusNotifier = AskStatusNotifierHost();
    m_xembed = m_probeXEmbed();
    m_available = m_statusNotifier || m_xembed;
    UpdatePolling();
}

bool TrayHostWatch::AskStatusNotifierHost() {
    if (!m_bus.isConnected()) {
        return false;
    }
    const QString service = QString::fromLatin1(kWatcherService);
    // Asked only when the watcher is there: a call to a missing name could
    // start a service on demand.
    if (!m_bus.interface()->isServiceRegistered(service)) {
        return false;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << service << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kAskTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return false;
    }
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

void TrayHostWatch::Recheck() {
    m_statusNotifier = AskStatusNotifierHost();
    m_xembed = m_probeXEmbed();
    const bool available = m_statusNotifier || m_xembed;
    UpdatePolling();
    if (available != m_available) {
        m_available = available;
        emit availabilityChanged(available);
    }
}

void TrayHostWatch::UpdatePolling() {
    // A panel's watcher says when it goes; an XEmbed tray does not.
    const bool poll = !m_statusNotifier;
    if (poll && !m_poll.isActive()) {
        m_poll.start();
    } else if (!poll) {
        m_poll.stop();
    }
}

bool TrayHostWatch::XEmbedTrayOnDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        return false;
    }
    return XEmbedTrayOwned(x11->connection(), ScreenOfDisplay(qgetenv("DISPLAY")));
}

bool TrayHostWatch::XEmbedTrayOwned(xcb_connection_t* connection, int screen) {
    if (!connection || xcb_connection_has_error(connection)) {
        return false;
    }
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
    // Looked up only: an atom nobody made yet has no owner either.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()),
            nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return false;
    }
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}
