#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// The program's seven global keys through the desktop's
// org.freedesktop.portal.GlobalShortcuts portal, for Wayland sessions where
// no program may grab keys itself. The desktop binds them, lets the user
// choose other keys in its own settings, and tells the program when one is
// pressed; `hotkeyPressed` then carries the same ids as GlobalHotkeys.
//
// Everything is asynchronous, so a slow or absent portal never holds up the
// program: Start() asks the portal for its version, creates a session and
// binds the keys, and ends in one of bound(), unavailable() (no portal, or
// one without the interface) or failed() (the portal or the user refused).
class GlobalShortcutsPortal : public QObject {
    Q_OBJECT

public:
    static const char* const kService;
    static const char* const kPath;
    static const char* const kInterface;

    struct Shortcut {
        int id;               // GlobalHotkeys' id
        QString name;         // the portal's id of the shortcut
        QString trigger;      // the key we would like, in the portal's notation
        QString description;  // what it does, in the interface language
    };

    enum class State { Idle, Asking, Binding, Bound, Unavailable, Failed };

    // The seven keys in GlobalHotkeys' order; `describe` gives each one's
    // description from its name.
    static QList<Shortcut> ProgramShortcuts(const std::function<QString(const QString&)>& describe);

    explicit GlobalShortcutsPortal(QDBusConnection bus, QObject* parent = nullptr);

    // Binds `shortcuts`; once per object.
    void Start(const QList<Shortcut>& shortcuts);

    State CurrentState() const { return m_state; }
    // The portal's session, once created.
    const QString& SessionHandle() const { return m_session; }
    // The keys the desktop reports bound, "name=trigger" in its own words.
    const QStringList& BoundTriggers() const { return m_triggers; }

signals:
    void bound();
    void unavailable(const QString& reason);
    void failed(const QString& reason);
    void hotkeyPressed(int id);

private slots:
    void OnResponse(uint code, const QVariantMap& results);
    void OnActivated(const QDBusObjectPath& session, const QString& name, qulonglong timestamp,
                     const QVariantMap& options);

private:
    // A method call to the portal's shortcuts interface.
    static QDBusMessage PortalCall(const QString& method);
    // Sends a request whose answer comes as a Response signal.
    void SendRequest(const QDBusMessage& call);
    void CreateSession();
    void BindShortcuts();
    // Listens for the Response of the request that a call with handle_token
    // `token` makes, before the call, so no answer is missed.
    void ExpectResponse(const QString& token);
    void Finish(State state, const QString& reason);
    QString NextToken();

    QDBusConnection m_bus;
    QList<Shortcut> m_shortcuts;
    State m_state = State::Idle;
    QString m_requestPath;  // the request whose Response is awaited
    QString m_session;
    QStringList m_triggers;
    int m_tokens = 0;
};
