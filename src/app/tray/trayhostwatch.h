#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <functional>

struct xcb_connection_t;

// Tells whether the desktop has a tray to show the program's icon in, and
// when that changes: a status notifier host (a panel registered with
// org.kde.StatusNotifierWatcher on the session bus) or an XEmbed system tray
// (the owner of the X selection _NET_SYSTEM_TRAY_S<screen>).
//
// Qt is not asked: it settles once per process, when its first tray icon is
// made, which kind of tray it serves, so the icon must not be made before a
// tray is there, nor its availability asked of Qt, or a panel that starts
// after the program would never show the icon.
//
// While no tray is there, and while only an XEmbed tray is, it looks again
// every kPollMs; a status notifier watcher coming or going is heard at once.
class TrayHostWatch : public QObject {
    Q_OBJECT

public:
    using Probe = std::function<bool()>;

    static constexpr int kPollMs = 2000;
    static const char* const kWatcherService;

    // `xembed` tells whether an XEmbed tray is there; XEmbedTrayOnDisplay()
    // when not given.
    explicit TrayHostWatch(QDBusConnection bus, Probe xembed = {}, QObject* parent = nullptr);

    bool IsAvailable() const { return m_available; }
    bool HasStatusNotifierHost() const { return m_statusNotifier; }
    bool HasXEmbedTray() const { return m_xembed; }
    // Whether it looks again every kPollMs.
    bool IsPolling() const { return m_poll.isActive(); }
    // Looks again now; emits availabilityChanged() when the answer changed.
    void Recheck();

    // The XEmbed tray of the X server the program shows its windows on;
    // false when that is not an X server.
    static bool XEmbedTrayOnDisplay();
    // Whether the tray selection of `screen` has an owner, through `connection`.
    static bool XEmbedTrayOwned(xcb_connection_t* connection, int screen);

signals:
    void availabilityChanged(bool available);
    // A status notifier watcher appeared (a panel started or restarted): an
    // icon shown before must be put back.
    void watcherRegistered();

private:
    bool AskStatusNotifierHost();
    void UpdatePolling();

    QDBusConnection m_bus;
    Probe m_probeXEmbed;
    QTimer m_poll;
    bool m_statusNotifier = false;
    bool m_xembed = false;
    bool m_available = false;
};
