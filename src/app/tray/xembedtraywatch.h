#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <memory>

struct xcb_connection_t;
class QSocketNotifier;

// Whether an XEmbed system tray owns the selection _NET_SYSTEM_TRAY_S<screen>
// of an X display, and when that changes, as the X server tells it rather
// than by asking again and again: a tray that starts announces itself to
// every client with a MANAGER message on the root window, and the window
// that owns the selection is destroyed when the tray ends. It keeps a
// connection of its own, so it wakes the program for those events only.
class XEmbedTrayWatch : public QObject {
    Q_OBJECT

public:
    // `display` as $DISPLAY names it; one that cannot be reached has no tray.
    explicit XEmbedTrayWatch(const QByteArray& display, QObject* parent = nullptr);
    ~XEmbedTrayWatch() override;

    bool IsOwned() const { return m_owner != 0; }

signals:
    void ownerChanged(bool owned);

private:
    // Finds the selection's owner and watches its window for its end.
    void Follow();
    void ReadEvents();

    xcb_connection_t* m_connection = nullptr;
    int m_screen = 0;
    uint32_t m_selection = 0;
    uint32_t m_manager = 0;
    uint32_t m_owner = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
