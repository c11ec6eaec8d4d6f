#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <functional>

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
// Nothing is asked on a timer: a status notifier watcher coming or going, a
// host registering with it or leaving it, and an XEmbed tray starting or
// ending are each told by the bus or the X server. Only a watcher that does
// not answer in time is asked again, every kRetryMs, kAskTries times at most.
class TrayHostWatch : public QObject {
    Q_OBJECT

public:
    using Probe = std::function<bool()>;

    static constexpr int kRetryMs = 2000;
    static constexpr int kAskTries = 5;
    static const char* const kWatcherService;

    // `xembed` tells whether an XEmbed tray is there; when not given, an
    // XEmbedTrayWatch on the X display the program shows its windows on
    // tells it, and tells of each change.
    explicit TrayHostWatch(QDBusConnection bus, Probe xembed = {}, QObject* parent = nullptr);

    bool IsAvailable() const { return m_available; }
    bool HasStatusNotifierHost() const { return m_statusNotifier; }
    bool HasXEmbedTray() const { return m_xembed; }
    // Whether a watcher that did not answer is to be asked again.
    bool IsRetrying() const { return m_retry.isActive(); }

public slots:
    // Looks again now; emits availabilityChanged() when the answer changed.
    void Recheck();

signals:
    void availabilityChanged(bool available);
    // A status notifier watcher appeared (a panel started or restarted): an
    // icon shown before must be put back.
    void watcherRegistered();

private:
    enum class Answer { Yes, No, None };
    Answer AskStatusNotifierHost();

    QDBusConnection m_bus;
    Probe m_probeXEmbed;
    QTimer m_retry;
    int m_tries = 0;
    bool m_statusNotifier = false;
    bool m_xembed = false;
    bool m_available = false;
};
