/*
 * Reports whether the desktop has a tray, from two sources: a status notifier host asked over
 * D-Bus and an XEmbed probe. Recheck() is where both are read, the results stored and
 * availabilityChanged() emitted when the combined answer flips. The constructor routes every
 * trigger to Recheck(): the watcher service coming or going, host registration signals, the XEmbed
 * watch's ownerChanged and the single-shot retry timer. It then calls Recheck() once so the state
 * is set before anyone reads it.
 */
#include "app/tray/trayhostwatch.h"

#include <QByteArray>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <utility>

#include "app/tray/xembedtraywatch.h"

namespace {

const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A panel's watcher answers at once; a hung one must not hold the interface.
constexpr int kAskTimeoutMs = 500;

}  // namespace

const char* const TrayHostWatch::kWatcherService = "org.kde.StatusNotifierWatcher";

TrayHostWatch::TrayHostWatch(QDBusConnection bus, Probe xembed, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_probeXEmbed(std::move(xembed)) {
    // A probe passed in is used as it is, and then no X connection is opened.
    if (!m_probeXEmbed) {
        // Only where the program's windows are on an X server.
        auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (x11 && x11->connection()) {
            // The tray watch is a child of this object, so the raw pointer captured in the probe
            // stays valid for as long as the probe can be called.
            auto* tray = new XEmbedTrayWatch(qgetenv("DISPLAY"), this);
            connect(tray, &XEmbedTrayWatch::ownerChanged, this, &TrayHostWatch::Recheck);
            m_probeXEmbed = [tray] { return tray->IsOwned(); };
        } else {
            // Without an X connection, an XEmbed tray never counts towards availability.
            m_probeXEmbed = [] { return false; };
        }
    }
    // Single-shot, so each retry happens only when Recheck() starts the timer again.
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &TrayHostWatch::Recheck);
    // On a disconnected bus nothing is watched, and AskStatusNotifierHost() answers No.
    if (m_bus.isConnected()) {
        const QString service = QString::fromLatin1(kWatcherService);
        auto* watcher = new QDBusServiceWatcher(
            service, m_bus,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
            this);
        // A new watcher resets the try count so it gets a full set of retries. Recheck() runs
        // before the signal so that listeners already see the new HasStatusNotifierHost().
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            m_tries = 0;
            Recheck();
            emit watcherRegistered();
        });
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &TrayHostWatch::Recheck);
        // A panel that registers its host with a watcher already there, or
        // leaves it.
        for (const char* change :
             {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
            // QDBusConnection::connect takes a slot by its string signature, which is why
            // Recheck() is declared as a slot.
            m_bus.connect(service, kWatcherPath, service, QString::fromLatin1(change), this,
                          SLOT(Recheck()));
        }
    }
    Recheck();
}

// Yes or No is a real answer. None means the watcher is registered but did not reply within
// kAskTimeoutMs, and only None leads to a retry.
TrayHostWatch::Answer TrayHostWatch::AskStatusNotifierHost() {
    if (!m_bus.isConnected()) {
        return Answer::No;
    }
    const QString service = QString::fromLatin1(kWatcherService);
    // Asked only when the watcher is there: a call to a missing name could
    // start a service on demand.
    if (!m_bus.interface()->isServiceRegistered(service)) {
        return Answer::No;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << service << QStringLiteral("IsStatusNotifierHostRegistered");
    // Blocks the calling thread for up to kAskTimeoutMs.
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kAskTimeoutMs);
    // QtDBus reports a call that timed out with this error name.
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply")) {
        return Answer::None;
    }
    // Any other error, or a reply without arguments, counts as no host and is not retried.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return Answer::No;
    }
    // Properties.Get wraps the value in a variant, which is unwrapped before toBool().
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool() ? Answer::Yes
                                                                                   : Answer::No;
}

void TrayHostWatch::Recheck() {
    const Answer answer = AskStatusNotifierHost();
    m_statusNotifier = answer == Answer::Yes;
    m_xembed = m_probeXEmbed();
    // Asked again a few times, then left to the next event of the bus.
    if (answer == Answer::None && m_tries < kAskTries) {
        ++m_tries;
        m_retry.start();
    } else {
        m_retry.stop();
        // After the last failed retry, m_tries stays at the limit. Later bus events then recheck
        // once each without new retries, until a real answer comes or the watcher registers again.
        if (answer != Answer::None) {
            m_tries = 0;
        }
    }
    const bool available = m_statusNotifier || m_xembed;
    // Emits only on a change, so repeated rechecks with the same result stay silent.
    if (available != m_available) {
        m_available = available;
        emit availabilityChanged(available);
    }
}
