/*
 * Drives the portal's asynchronous handshake: a Properties.Get of the interface's version, then
 * CreateSession, then BindShortcuts. The last two are each answered by a Response signal on a
 * request object whose path is built from the connection's unique name and a handle token. m_state
 * moves from Idle to Asking to Binding, then to one end state through Finish, which emits the
 * matching signal only once. Once the session exists, Activated signals for it are mapped back to
 * GlobalHotkeys ids by shortcut name.
 */
#include "platform/hotkeys/globalshortcutsportal.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QRandomGenerator>

#include "platform/hotkeys/globalhotkeys.h"
#include "platform/hotkeys/portalshortcut.h"

const char* const GlobalShortcutsPortal::kService = "org.freedesktop.portal.Desktop";
const char* const GlobalShortcutsPortal::kPath = "/org/freedesktop/portal/desktop";
const char* const GlobalShortcutsPortal::kInterface = "org.freedesktop.portal.GlobalShortcuts";

namespace {

const char kRequestInterface[] = "org.freedesktop.portal.Request";

}  // namespace

// Each row becomes one Shortcut with trigger "CTRL+SHIFT+" plus the key, e.g. "CTRL+SHIFT+minus"
// for turn-off; without `describe` the description is just the name.
QList<GlobalShortcutsPortal::Shortcut> GlobalShortcutsPortal::ProgramShortcuts(
    const std::function<QString(const QString&)>& describe) {
    // The X11 keys of the program, Ctrl+Shift with a key, in the notation of
    // the shortcuts the desktops share (xkb key names).
    const struct {
        int id;
        const char* name;
        const char* key;
    } table[] = {
        {GlobalHotkeys::kShowClock, "show-clock", "q"},
        {GlobalHotkeys::kQuickPaste1, "quick-paste-1", "1"},
        {GlobalHotkeys::kQuickPaste2, "quick-paste-2", "2"},
        {GlobalHotkeys::kQuickPaste3, "quick-paste-3", "3"},
        {GlobalHotkeys::kTurnOff, "turn-off", "minus"},
        {GlobalHotkeys::kShowHide, "show-hide", "a"},
        {GlobalHotkeys::kChangeWallpaper, "change-wallpaper", "w"},
    };
    QList<Shortcut> shortcuts;
    for (const auto& row : table) {
        const QString name = QString::fromLatin1(row.name);
        shortcuts.append({row.id, name, QStringLiteral("CTRL+SHIFT+") + QLatin1String(row.key),
                          describe ? describe(name) : name});
    }
    return shortcuts;
}

GlobalShortcutsPortal::GlobalShortcutsPortal(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    RegisterPortalShortcutTypes();
}

// A random number below 2^30 followed by the per-object counter, so two tokens from one object
// always differ in their counter part.
QString GlobalShortcutsPortal::NextToken() {
    return QStringLiteral("zorvane%1_%2")
        .arg(QRandomGenerator::global()->bounded(1u << 30))
        .arg(++m_tokens);
}

void GlobalShortcutsPortal::Start(const QList<Shortcut>& shortcuts) {
    // Any state but Idle returns here, so Start after an earlier finish does nothing as well.
    if (m_state != State::Idle) {
        return;
    }
    m_shortcuts = shortcuts;
    // m_state is still Idle here, so Finish emits unavailable synchronously, inside Start.
    if (!m_bus.isConnected()) {
        Finish(State::Unavailable, QStringLiteral("The session bus is not available"));
        return;
    }
    m_state = State::Asking;
    // The interface's version says whether the portal offers it at all: a
    // portal without it answers with an error.
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(kInterface) << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                // deleteLater, since the watcher is still emitting the signal that runs this
                // lambda.
                call->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *call;
                if (reply.isError()) {
                    Finish(State::Unavailable, reply.error().message());
                    return;
                }
                // A value that is not a number converts to 0 and counts as no interface.
                if (reply.value().variant().toUInt() < 1) {
                    Finish(State::Unavailable,
                           QStringLiteral("The desktop's portal offers no global shortcuts"));
                    return;
                }
                CreateSession();
            });
}

// QtDBus hears signals of other programs only through slots named as text.
void GlobalShortcutsPortal::ExpectResponse(const QString& token) {
    // The portal makes the request object at a path made from our unique
    // name and the token.
    QString sender = m_bus.baseService();
    // A unique name such as ":1.42" loses its colon and has dots turned into underscores, giving
    // "1_42".
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    // Drops the listener for the previous request, so a late CreateSession Response can never be
    // read as the BindShortcuts one.
    if (!m_requestPath.isEmpty()) {
        m_bus.disconnect(QString::fromLatin1(kService), m_requestPath,
                         QString::fromLatin1(kRequestInterface), QStringLiteral("Response"), this,
                         SLOT(OnResponse(uint, QVariantMap)));
    }
    m_requestPath =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    m_bus.connect(QString::fromLatin1(kService), m_requestPath,
                  QString::fromLatin1(kRequestInterface), QStringLiteral("Response"), this,
                  SLOT(OnResponse(uint, QVariantMap)));
}

QDBusMessage GlobalShortcutsPortal::PortalCall(const QString& method) {
    return QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                          QString::fromLatin1(kInterface), method);
}

void GlobalShortcutsPortal::SendRequest(const QDBusMessage& call) {
    // The answer comes as a Response signal; a call the portal refuses ends here.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* pending) {
                pending->deleteLater();
                // A successful reply is ignored: the returned request handle is not read, only the
                // path ExpectResponse built.
                if (pending->isError()) {
                    Finish(State::Failed, pending->error().message());
                }
            });
}

void GlobalShortcutsPortal::CreateSession() {
    const QString token = NextToken();
    // Listening starts before the call goes out, so the Response cannot arrive unheard.
    ExpectResponse(token);
    QDBusMessage call = PortalCall(QStringLiteral("CreateSession"));
    // handle_token names the request whose path ExpectResponse watches; session_handle_token names
    // the session itself.
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), NextToken()}};
    SendRequest(call);
}

void GlobalShortcutsPortal::BindShortcuts() {
    // Set before the call so that OnResponse reads the next Response as the binding's answer.
    m_state = State::Binding;
    QList<PortalShortcut> shortcuts;
    for (const Shortcut& shortcut : m_shortcuts) {
        shortcuts.append({shortcut.name,
                          {{QStringLiteral("description"), shortcut.description},
                           {QStringLiteral("preferred_trigger"), shortcut.trigger}}});
    }
    const QString token = NextToken();
    ExpectResponse(token);
    QDBusMessage call = PortalCall(QStringLiteral("BindShortcuts"));
    // Arguments in order: the session path, the shortcut list, an empty parent window, the
    // options.
    call << QVariant::fromValue(QDBusObjectPath(m_session))
         << QVariant::fromValue(shortcuts)
         // The program has no window of its own to stand over the portal's
         // dialog: the desktop places it.
         << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    SendRequest(call);
}

void GlobalShortcutsPortal::OnResponse(uint code, const QVariantMap& results) {
    // Responses that come in Idle or after an end state are dropped.
    if (m_state != State::Asking && m_state != State::Binding) {
        return;
    }
    // Code 1 gives the declined message; any other nonzero code gives the binding failure message.
    if (code != 0) {
        Finish(State::Failed, code == 1 ? QStringLiteral("The global shortcuts were declined")
                                        : QStringLiteral("The desktop could not bind the global "
                                                         "shortcuts"));
        return;
    }
    if (m_state == State::Asking) {
        // Made through the session_handle_token; the portal gives it as a
        // string, some as an object path.
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        m_session = handle.userType() == qMetaTypeId<QDBusObjectPath>()
                        ? handle.value<QDBusObjectPath>().path()
                        : handle.toString();
        if (m_session.isEmpty()) {
            Finish(State::Failed, QStringLiteral("The portal made no session"));
            return;
        }
        // Activated is subscribed only once a session is known; OnActivated still checks the
        // session path.
        m_bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                      QString::fromLatin1(kInterface), QStringLiteral("Activated"), this,
                      SLOT(OnActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        BindShortcuts();
        return;
    }
    const QVariant given = results.value(QStringLiteral("shortcuts"));
    // The list arrives as an undecoded QDBusArgument; each entry becomes e.g. "show-clock=" plus
    // its trigger_description. Without a list m_triggers stays empty, yet the state is still
    // Bound.
    if (given.canConvert<QDBusArgument>()) {
        QList<PortalShortcut> shortcuts;
        given.value<QDBusArgument>() >> shortcuts;
        for (const PortalShortcut& shortcut : shortcuts) {
            m_triggers
                << shortcut.name + QLatin1Char('=') +
                       shortcut.properties.value(QStringLiteral("trigger_description")).toString();
        }
    }
    Finish(State::Bound, QString());
}

void GlobalShortcutsPortal::OnActivated(const QDBusObjectPath& session, const QString& name,
                                        qulonglong, const QVariantMap&) {
    // Activations of other sessions on the bus, and names not in m_shortcuts, are ignored.
    if (session.path() != m_session) {
        return;
    }
    for (const Shortcut& shortcut : m_shortcuts) {
        if (shortcut.name == name) {
            emit hotkeyPressed(shortcut.id);
            return;
        }
    }
}

void GlobalShortcutsPortal::Finish(State state, const QString& reason) {
    // End states stick: the first Finish wins, so a call error that comes after a failed Response
    // does not emit a second signal.
    if (m_state == State::Bound || m_state == State::Unavailable || m_state == State::Failed) {
        return;
    }
    m_state = state;
    switch (state) {
        case State::Bound:
            emit bound();
            break;
        case State::Unavailable:
            emit unavailable(reason);
            break;
        // Failed lands here, as would any non-end state passed in.
        default:
            emit failed(reason);
            break;
    }
}
