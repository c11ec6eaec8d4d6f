#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QDBusPendingCallWatcher;

// Notifications through the desktop's notification server
// (org.freedesktop.Notifications on the session bus): one at a time, of
// critical urgency, staying until closed, with buttons whose presses come
// back through actionInvoked(). Nothing here waits for the server; without
// one, nothing shows and nothing is reported.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    struct Action {
        QString key;    // what actionInvoked() gives back
        QString label;  // the button's text
    };

    // Urgency levels of the protocol; alarms are critical.
    static constexpr unsigned char kCritical = 2;

    explicit DesktopNotifications(QDBusConnection bus, QObject* parent = nullptr);
    ~DesktopNotifications() override;

    // Shows a notification in place of the one shown before. `body` is plain
    // text; it is escaped for servers that read markup.
    void Show(const QString& appName, const QString& summary, const QString& body,
              const QList<Action>& actions);
    // Closes the notification shown or on its way, if any.
    void Close();
    // A notification was sent and is neither closed nor replaced.
    bool IsShown() const { return m_wanted; }
    // The server's id of the notification shown; 0 until it has answered.
    uint Id() const { return m_id; }

signals:
    void actionInvoked(const QString& key);

private slots:
    // QtDBus delivers the server's signals to slots named by signature.
    void OnActionInvoked(uint id, const QString& key);
    void OnClosed(uint id, uint reason);

private:
    struct Request {
        QString appName;
        QString summary;
        QString body;
        QList<Action> actions;
    };

    void AskCapabilities();
    void Send();
    void OnNotified(QDBusPendingCallWatcher* call, quint64 generation);
    void CloseId(uint id);

    QDBusConnection m_bus;
    std::optional<bool> m_markup;  // the server reads markup; unknown until asked
    bool m_asking = false;
    std::optional<Request> m_request;  // waits for the server's capabilities
    bool m_wanted = false;
    uint m_id = 0;
    quint64 m_generation = 0;  // tells an answer for a replaced notification apart
};
