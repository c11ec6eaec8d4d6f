/*
 * Controls a media player over MPRIS on the session's D-Bus with blocking calls. It finds the
 * player by a bus name derived from the program path the caller supplies. Every public operation
 * first calls Resolve, which looks up the name's current owner, forgets what was learned when the
 * owner changed, and refuses a player that once timed out until it answers a short ping. Playlist
 * operations follow one of three routes, chosen once per owner by Kind: the MPRIS TrackList
 * interface, Audacious's own calls, or, for players with neither, a list of addresses kept in this
 * object whose chosen position is opened by the next Play. After a track is added or an address
 * opened, callers can poll Settling until the player has taken the change in or two seconds pass.
 */
#include "platform/mprisplayer.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <utility>

namespace {
const QString kMprisPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kTrackListInterface = QStringLiteral("org.mpris.MediaPlayer2.TrackList");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
const QString kAudaciousService = QStringLiteral("org.atheme.audacious");
const QString kAudaciousPath = QStringLiteral("/org/atheme/audacious");

// Bounds every blocking call, so one unanswered call holds the program up for at most two seconds.
constexpr int kCallTimeoutMs = 2000;
// How long a player is given to take in a file added or an address opened.
constexpr int kSettleTimeoutMs = 2000;
// A player that hung once must answer quickly to be used again.
constexpr int kPingTimeoutMs = 500;

bool IsReply(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage;
}

QVariant FirstArgument(const QDBusMessage& reply) {
    // An error, a timeout or a reply without arguments all give an invalid QVariant, which
    // converts to an empty string, zero or false.
    return IsReply(reply) && !reply.arguments().isEmpty() ? reply.arguments().first() : QVariant();
}

// Player values arrive as 64-bit counts. Example: 3,000,000,000,000 µs divided by 1000 is
// 3,000,000,000 ms, above INT_MAX, so INT_MAX is returned.
int ClampToInt(qlonglong value) {
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Addresses compare in one spelling: percent-encoded where needed.
QString NormalUri(const QString& uri) {
    return QUrl(uri).toString(QUrl::FullyEncoded);
}

QString UriOfFile(const std::string& path) {
    const QString text = QString::fromStdString(path);
    const QUrl url(text);
    if (url.isValid() && url.scheme().size() > 1) {  // not a drive letter
        return url.toString(QUrl::FullyEncoded);
    }
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath()).toString(QUrl::FullyEncoded);
}
}  // namespace

MprisPlayer::MprisPlayer(QDBusConnection bus, std::function<std::string()> program)
    : m_bus(std::move(bus)), m_program(std::move(program)) {}

// Example: "/usr/bin/vlc" gives "org.mpris.MediaPlayer2.vlc" and "C:\Programs\foo.exe" gives
// "org.mpris.MediaPlayer2.foo". "my player" fails the pattern because of its blank, so the result
// is empty, which Resolve treats as no player.
QString MprisPlayer::ServiceNameFor(const std::string& program) {
    QString name = QString::fromStdString(program);
    // With neither separator both searches give -1, so mid(0) keeps the whole text.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    name = name.mid(slash + 1);
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) {
        name.chop(4);
    }
    // One element of a bus name: letters, digits, '_' and '-', not led by a digit.
    static const QRegularExpression element(QStringLiteral("^[A-Za-z_-][A-Za-z0-9_-]*$"));
    if (!element.match(name).hasMatch()) {
        return {};
    }
    return kMprisPrefix + name;
}

// Calls the bus daemon itself, not a player, blocking up to kCallTimeoutMs.
QDBusMessage MprisPlayer::CallBus(const QString& method, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(args);
    return m_bus.call(call, QDBus::Block, kCallTimeoutMs);
}

bool MprisPlayer::Resolve() {
    // The program is asked for on every call, so choosing another program takes effect at the next
    // operation.
    const QString service = ServiceNameFor(m_program ? m_program() : std::string());
    if (service.isEmpty() || !m_bus.isConnected()) {
        m_owner.clear();
        return false;
    }
    // The owner is the player's unique connection name, which differs for each process; comparing
    // it with m_owner is how a restarted player is noticed.
    QString owner = FirstArgument(CallBus(QStringLiteral("GetNameOwner"), {service})).toString();
    if (owner.isEmpty()) {
        // Players that may run more than once add ".instance<pid>".
        const QStringList names =
            FirstArgument(CallBus(QStringLiteral("ListNames"), {})).toStringList();
        const QString instance = service + QStringLiteral(".instance");
        for (const QString& name : names) {
            // The first instance name that has an owner is used, in the order ListNames gives.
            if (name.startsWith(instance)) {
                owner = FirstArgument(CallBus(QStringLiteral("GetNameOwner"), {name})).toString();
                if (!owner.isEmpty()) {
                    break;
                }
            }
        }
    }
    if (owner.isEmpty()) {
        m_owner.clear();
        return false;
    }
    if (owner != m_owner) {
        // Another player process: what was learned about the last one is void.
        m_owner = owner;
        m_kind = ListKind::Unknown;
        m_uris.clear();
        m_pending = -1;
        SettleDone();
    }
    // A player that once gave NoReply is used again only after answering a Ping within
    // kPingTimeoutMs; until then Resolve fails and every operation treats the player as absent.
    if (m_owner == m_stalledOwner) {
        QDBusMessage ping = QDBusMessage::createMethodCall(
            m_owner, kMprisPath, QStringLiteral("org.freedesktop.DBus.Peer"),
            QStringLiteral("Ping"));
        if (!IsReply(m_bus.call(ping, QDBus::Block, kPingTimeoutMs))) {
            return false;
        }
        m_stalledOwner.clear();
    }
    return true;
}

QDBusMessage MprisPlayer::CallPlayer(const QString& service, const QString& path,
                                     const QString& interface, const QString& method,
                                     const QVariantList& args) {
    // Nothing is sent to a stalled owner. The empty message returned is not a reply, so
    // FirstArgument gives an invalid value.
    if (service.isEmpty() || m_owner.isEmpty() || m_owner == m_stalledOwner) {
        return {};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(args);
    QDBusMessage reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    // Only the NoReply error marks the owner as stalled; other errors, such as an unknown method,
    // leave it in use.
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply")) {
        m_stalledOwner = m_owner;
    }
    return reply;
}

QDBusMessage MprisPlayer::CallMpris(const QString& interface, const QString& method,
                                    const QVariantList& args) {
    return CallPlayer(m_owner, kMprisPath, interface, method, args);
}

QDBusMessage MprisPlayer::CallAudacious(const QString& method, const QVariantList& args) {
    // Sent to m_owner on Audacious's own path and interface; Kind picks this route only when
    // m_owner also owns the Audacious service name.
    return CallPlayer(m_owner, kAudaciousPath, kAudaciousService, method, args);
}

QVariant MprisPlayer::Property(const QString& interface, const QString& name) {
    const QVariant value =
        FirstArgument(CallMpris(kPropertiesInterface, QStringLiteral("Get"), {interface, name}));
    // Properties.Get returns the value wrapped in a variant, unwrapped here; an invalid value
    // passes through unchanged.
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

QVariantMap MprisPlayer::Metadata() {
    const QVariant value = Property(kPlayerInterface, QStringLiteral("Metadata"));
    // The dictionary may still be in marshalled D-Bus form, which qdbus_cast turns into a map; a
    // value already converted is taken as a map directly.
    if (value.canConvert<QDBusArgument>()) {
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    }
    return value.toMap();
}

MprisPlayer::ListKind MprisPlayer::Kind() {
    // Decided once per owner; Resolve resets it to Unknown when the owner changes.
    if (m_kind != ListKind::Unknown) {
        return m_kind;
    }
    ListKind kind = ListKind::Uris;
    // A player offering TrackList takes that route, even when it also owns the Audacious name.
    if (Property(kRootInterface, QStringLiteral("HasTrackList")).toBool()) {
        kind = ListKind::TrackList;
    } else if (FirstArgument(CallBus(QStringLiteral("GetNameOwner"), {kAudaciousService}))
                   .toString() == m_owner) {
        // Audacious has no track list over MPRIS but its own playlist calls.
        kind = ListKind::Audacious;
    }
    // A player that did not answer may have a list after all: ask again later.
    if (m_owner != m_stalledOwner) {
        m_kind = kind;
    }
    return kind;
}

QStringList MprisPlayer::TrackIds() {
    const QVariant value = Property(kTrackListInterface, QStringLiteral("Tracks"));
    QStringList ids;
    // A failed Get gives no QDBusArgument, so the list is empty.
    if (value.canConvert<QDBusArgument>()) {
        const auto paths = qdbus_cast<QList<QDBusObjectPath>>(value.value<QDBusArgument>());
        for (const QDBusObjectPath& path : paths) {
            ids.append(path.path());
        }
    }
    return ids;
}

QString MprisPlayer::TrackIdAt(int index) {
    const QStringList ids = TrackIds();
    // An index outside the list gives an empty id, which SetListPos and RemoveEntry treat as
    // nothing to do.
    return index >= 0 && index < ids.size() ? ids[index] : QString();
}

int MprisPlayer::AudaciousLength() {
    // A missing or negative length counts as 0.
    return std::max(0, FirstArgument(CallAudacious(QStringLiteral("Length"))).toInt());
}

QString MprisPlayer::CurrentUri() {
    const QString url = Metadata().value(QStringLiteral("xesam:url")).toString();
    return url.isEmpty() ? QString() : NormalUri(url);
}

// Adds the address playing now to the private list when it is not there yet. Example: list [a, b]
// with c playing becomes [a, b, c] and gives 2. Nothing playing gives -1 and leaves the list as it
// was.
int MprisPlayer::CurrentUriIndex() {
    const QString uri = CurrentUri();
    if (uri.isEmpty()) {
        return -1;
    }
    qsizetype index = m_uris.indexOf(uri);
    if (index < 0) {
        m_uris.append(uri);
        index = m_uris.size() - 1;
    }
    return static_cast<int>(index);
}

bool MprisPlayer::Exists() {
    return Resolve();
}

// The name is matched exactly after its directory is stripped, so "vlc.exe" or "VLC" get no extra
// arguments.
QStringList MprisPlayer::BackgroundArguments(const std::string& program) {
    QString name = QString::fromStdString(program);
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    if (name == QStringLiteral("audacious")) {
        // Plays without any window; the desktop's media controls still reach it.
        return {QStringLiteral("--headless")};
    }
    if (name == QStringLiteral("mpv")) {
        // Without a file mpv would end at once; idle it waits for one, windowless.
        return {QStringLiteral("--idle=yes"), QStringLiteral("--force-window=no"),
                QStringLiteral("--no-terminal")};
    }
    if (name == QStringLiteral("vlc")) {
        return {QStringLiteral("--qt-start-minimized")};
    }
    return {};
}

// Does not wait for the player's bus name to appear, so Exists may stay false for a while after a
// true result.
bool MprisPlayer::Launch(const std::string& program) {
    if (program.empty()) {
        return false;
    }
    // Started directly, no shell. Without the start-up token the program may
    // have been given by the desktop, the window manager treats the player
    // as something the user did not ask for and leaves the focus where it is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(BackgroundArguments(program));
    process.setProcessEnvironment(environment);
    // The player reads nothing from this program's standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

// Returns true while a wait set by SettleUntilListLongerThan or SettleUntilCurrent is still open;
// every poll costs blocking calls. The wait ends on the deadline, a missing player, a new owner,
// the condition being met, or a stall.
bool MprisPlayer::Settling() {
    if (m_settle == SettleKind::None) {
        return false;
    }
    if (m_settleDeadline.hasExpired() || !Resolve()) {
        SettleDone();
        return false;
    }
    if (m_settle == SettleKind::None) {
        return false;  // another player process: nothing of ours to wait for
    }
    // Example: AddFile saw 5 entries, so the wait ends once the player reports 6 or more.
    const bool done = m_settle == SettleKind::ListLonger ? GetListLength() > m_settleLength
                                                         : CurrentUri() == m_settleUri;
    // A player that stopped answering has taken in all it will.
    if (done || m_owner == m_stalledOwner) {
        SettleDone();
        return false;
    }
    return true;
}

// Only one wait is kept: a new one replaces the last and restarts the two-second deadline.
void MprisPlayer::SettleUntilListLongerThan(int length) {
    m_settle = SettleKind::ListLonger;
    m_settleLength = length;
    m_settleDeadline.setRemainingTime(kSettleTimeoutMs);
}

void MprisPlayer::SettleUntilCurrent(const QString& uri) {
    m_settle = SettleKind::Current;
    m_settleUri = uri;
    m_settleDeadline.setRemainingTime(kSettleTimeoutMs);
}

// m_settleLength is left as it is; it is read only while a ListLonger wait is open.
void MprisPlayer::SettleDone() {
    m_settle = SettleKind::None;
    m_settleUri.clear();
}

// Anything but "Playing" or "Paused", including no answer, counts as stopped.
int MprisPlayer::GetPlayState() {
    if (!Resolve()) {
        return Stopped;
    }
    const QString status = Property(kPlayerInterface, QStringLiteral("PlaybackStatus")).toString();
    if (status == QStringLiteral("Playing")) {
        return Playing;
    }
    if (status == QStringLiteral("Paused")) {
        return Paused;
    }
    return Stopped;
}

int MprisPlayer::GetPositionMs() {
    if (!Resolve()) {
        return 0;
    }
    // MPRIS positions are microseconds: 90,500,000 becomes 90,500 ms.
    return ClampToInt(Property(kPlayerInterface, QStringLiteral("Position")).toLongLong() / 1000);
}

int MprisPlayer::GetTrackLengthSeconds() {
    if (!Resolve()) {
        return 0;
    }
    // The length is also in microseconds, truncated to whole seconds: 215,900,000 becomes 215.
    return ClampToInt(Metadata().value(QStringLiteral("mpris:length")).toLongLong() / 1000000);
}

std::string MprisPlayer::GetTitle() {
    if (!Resolve()) {
        return {};
    }
    const QVariantMap meta = Metadata();
    const QString title = meta.value(QStringLiteral("xesam:title")).toString();
    const QVariant artists = meta.value(QStringLiteral("xesam:artist"));
    // The list of artists is a string list; a few players send one string.
    const QString artist = artists.canConvert<QStringList>()
                               ? artists.toStringList().join(QStringLiteral(", "))
                               : artists.toString();
    if (artist.isEmpty()) {
        return title.toStdString();
    }
    if (title.isEmpty()) {
        return artist.toStdString();
    }
    // Example: artists ["A", "B"] and title "T" give "A, B - T".
    return (artist + QStringLiteral(" - ") + title).toStdString();
}

void MprisPlayer::JumpToMs(int ms) {
    if (!Resolve()) {
        return;
    }
    // Widened to 64 bits before multiplying: 3,000,000 ms becomes 3,000,000,000 µs, which would
    // not fit in an int.
    const qlonglong target = qlonglong(ms) * 1000;
    const QVariant id = Metadata().value(QStringLiteral("mpris:trackid"));
    // The track id should be an object path; a plain string is accepted as well.
    QString path =
        id.canConvert<QDBusObjectPath>() ? id.value<QDBusObjectPath>().path() : QString();
    if (path.isEmpty() && id.typeId() == QMetaType::QString) {
        path = id.toString();
    }
    // SetPosition needs a real track id; the NoTrack path stands for no track.
    if (!path.isEmpty() && path != kNoTrack) {
        CallMpris(kPlayerInterface, QStringLiteral("SetPosition"),
                  {QVariant::fromValue(QDBusObjectPath(path)), QVariant::fromValue(target)});
        return;
    }
    // Without a track id only a relative seek is possible.
    const qlonglong now = Property(kPlayerInterface, QStringLiteral("Position")).toLongLong();
    CallMpris(kPlayerInterface, QStringLiteral("Seek"), {QVariant::fromValue(target - now)});
}

int MprisPlayer::GetListLength() {
    if (!Resolve()) {
        return 0;
    }
    switch (Kind()) {
        case ListKind::TrackList:
            return static_cast<int>(TrackIds().size());
        case ListKind::Audacious:
            return AudaciousLength();
        default:
            // For the private list, the track playing now is counted, being added first if it was
            // not yet in the list.
            CurrentUriIndex();
            return static_cast<int>(m_uris.size());
    }
}

int MprisPlayer::GetListPos() {
    if (!Resolve()) {
        return -1;
    }
    switch (Kind()) {
        case ListKind::TrackList: {
            const QVariant id = Metadata().value(QStringLiteral("mpris:trackid"));
            // indexOf gives -1 when the current id is missing from the list or there is no id.
            return static_cast<int>(TrackIds().indexOf(id.value<QDBusObjectPath>().path()));
        }
        case ListKind::Audacious: {
            const QVariant pos = FirstArgument(CallAudacious(QStringLiteral("Position")));
            // No answer, or a value above INT_MAX, gives -1.
            return pos.isValid() && pos.toUInt() <= INT_MAX ? static_cast<int>(pos.toUInt()) : -1;
        }
        default:
            // A position chosen with SetListPos and not yet played is reported before the track
            // playing now.
            return m_pending >= 0 ? m_pending : CurrentUriIndex();
    }
}

void MprisPlayer::SetListPos(int index) {
    if (!Resolve() || index < 0) {
        return;
    }
    switch (Kind()) {
        case ListKind::TrackList: {
            if (const QString id = TrackIdAt(index); !id.isEmpty()) {
                // The state is read before GoTo, so the Stop that follows applies only to a player
                // that was stopped beforehand.
                const int state = GetPlayState();
                CallMpris(kTrackListInterface, QStringLiteral("GoTo"),
                          {QVariant::fromValue(QDBusObjectPath(id))});
                // Moving in the list does not start a stopped player.
                if (state == Stopped) {
                    Stop();
                }
            }
            break;
        }
        case ListKind::Audacious:
            // Audacious keeps a stopped player stopped by itself.
            if (index < AudaciousLength()) {
                CallAudacious(QStringLiteral("Jump"), {QVariant::fromValue(uint(index))});
            }
            break;
        default:
            // Like a playlist position: taken up by the next Play.
            if (index < m_uris.size()) {
                // Nothing is sent to the player here; Play opens the chosen address.
                m_pending = index;
            }
            break;
    }
}

void MprisPlayer::AddFile(const std::string& path) {
    if (!Resolve()) {
        return;
    }
    const QString uri = UriOfFile(path);
    // The private list needs no count before adding; the other routes ask the player so the wait
    // that follows can see the list grow.
    const int before = Kind() == ListKind::Uris ? 0 : GetListLength();
    switch (Kind()) {
        case ListKind::TrackList: {
            const QStringList ids = TrackIds();
            // AddTrack inserts after the given id, so the new entry goes last; with an empty list
            // the NoTrack path puts it at the start, and false keeps it from becoming current.
            const QString after = ids.isEmpty() ? kNoTrack : ids.last();
            CallMpris(kTrackListInterface, QStringLiteral("AddTrack"),
                      {uri, QVariant::fromValue(QDBusObjectPath(after)), false});
            // A player may take the new entry in after answering the call; the
            // list position chosen next must count it, or the alarm starts the
            // wrong track.
            SettleUntilListLongerThan(before);
            break;
        }
        case ListKind::Audacious:
            CallAudacious(QStringLiteral("AddUrl"), {uri});
            SettleUntilListLongerThan(before);
            break;
        default:
            // The track playing now is the place to come back to.
            CurrentUriIndex();
            m_uris.append(uri);
            break;
    }
}

void MprisPlayer::RemoveEntry(int index) {
    if (!Resolve() || index < 0) {
        return;
    }
    switch (Kind()) {
        case ListKind::TrackList:
            if (const QString id = TrackIdAt(index); !id.isEmpty()) {
                CallMpris(kTrackListInterface, QStringLiteral("RemoveTrack"),
                          {QVariant::fromValue(QDBusObjectPath(id))});
            }
            break;
        case ListKind::Audacious:
            if (index < AudaciousLength()) {
                CallAudacious(QStringLiteral("Delete"), {QVariant::fromValue(uint(index))});
            }
            break;
        default:
            // Only this program's own list of addresses: nothing of the player's.
            if (index < m_uris.size()) {
                m_uris.removeAt(index);
            }
            break;
    }
}

void MprisPlayer::Stop() {
    if (Resolve()) {
        CallMpris(kPlayerInterface, QStringLiteral("Stop"));
    }
}

void MprisPlayer::Play() {
    if (!Resolve()) {
        return;
    }
    // Only the private-list route has a chosen position to take up here.
    if (Kind() == ListKind::Uris && m_pending >= 0 && m_pending < m_uris.size()) {
        const QString uri = m_uris[m_pending];
        // The choice is cleared before opening, so it is used once whether or not the open
        // succeeds.
        m_pending = -1;
        // A player already on that address, playing or paused, gets a plain Play instead of
        // reloading it.
        if (GetPlayState() == Stopped || CurrentUri() != uri) {
            CallMpris(kPlayerInterface, QStringLiteral("OpenUri"), {uri});
            // The player loads the address in its own time; a jump right
            // after needs the new track to be current.
            SettleUntilCurrent(uri);
            return;
        }
    }
    CallMpris(kPlayerInterface, QStringLiteral("Play"));
}

void MprisPlayer::Close() {
    if (Resolve()) {
        // Sent only to a resolved player; the reply is not looked at.
        CallMpris(kRootInterface, QStringLiteral("Quit"));
    }
}
