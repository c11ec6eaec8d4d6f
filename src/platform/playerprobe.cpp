/*
 * Checks asynchronously whether the configured player program can be reached over MPRIS, and
 * reports exactly one finished signal per Start. Start resolves the program's path and bus name
 * and checks the bus. It then watches for the name to register and lists the names already on the
 * bus. A matching name from either source gets a Peer Ping. If no such name is there, the program
 * is launched in the background and the probe waits for it to register. A single timer bounds the
 * whole probe. A generation counter makes any callback from a dropped or restarted probe do
 * nothing.
 */
#include "platform/playerprobe.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <utility>

#include "platform/mprisplayer.h"

namespace {
const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
}  // namespace

PlayerProbe::PlayerProbe(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // The single-shot timer bounds the listing, the launch and the ping together; when it fires
    // first, the result is NoAnswer.
    connect(m_timer, &QTimer::timeout, this, [this] { Finish(Outcome::NoAnswer); });
}

PlayerProbe::~PlayerProbe() = default;

void PlayerProbe::Drop() {
    // Replies and deferred finishes carry the generation they started under, so bumping it here
    // turns all of them into no-ops.
    ++m_generation;
    m_running = false;
    m_pinging = false;
    m_timer->stop();
    if (m_watcher != nullptr) {
        // Disconnecting first means a registration still queued cannot reach OnRegistered before
        // the watcher is deleted.
        m_watcher->disconnect(this);
        m_watcher->deleteLater();
        m_watcher = nullptr;
    }
}

void PlayerProbe::Finish(Outcome outcome) {
    // Once dropped, later arrivals such as the timer or a reply cannot report a second outcome.
    if (!m_running) {
        return;
    }
    // Drop runs before the signal, so a handler may call Start again at once; the local copy keeps
    // the emitted result intact when Start resets m_result.
    Result result = m_result;
    result.outcome = outcome;
    Drop();
    emit finished(result);
}

void PlayerProbe::FinishLater(Outcome outcome) {
    const quint64 generation = m_generation;
    // Deferring means finished is never emitted from inside Start; a Start or Drop in between
    // changes the generation and cancels this finish.
    QTimer::singleShot(0, this, [this, generation, outcome] {
        if (generation == m_generation) {
            Finish(outcome);
        }
    });
}

void PlayerProbe::Start(const QString& program) {
    Drop();
    m_running = true;
    m_result = Result();
    m_result.program = program;

    // The program as the player is started: a path as it stands, a bare
    // name from PATH.
    if (program.contains(u'/')) {
        const QFileInfo file(program);
        // A path containing '/' counts only when it names an existing file; a relative one is made
        // absolute.
        if (file.isFile()) {
            m_result.path = file.absoluteFilePath();
        }
    } else if (!program.isEmpty()) {
        m_result.path = QStandardPaths::findExecutable(program);
    }
    if (m_result.path.isEmpty()) {
        FinishLater(Outcome::NotFound);
        return;
    }
    // The bus name comes from the program as it was given, not from the resolved path.
    m_result.service = MprisPlayer::ServiceNameFor(program.toStdString());
    if (m_result.service.isEmpty()) {
        FinishLater(Outcome::BadName);
        return;
    }
    if (!m_bus.isConnected()) {
        FinishLater(Outcome::NoBus);
        return;
    }

    // Watch first, then look, so a player that appears in between is seen.
    m_watcher = new QDBusServiceWatcher(m_result.service + u'*', m_bus,
                                        QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &PlayerProbe::OnRegistered);
    // Starting the timer before listing makes it cover the launch and the ping as well.
    m_timer->start(m_timeoutMs);

    const QDBusMessage listNames = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(listNames, m_timeoutMs), this);
    const quint64 generation = m_generation;
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* reply) {
                reply->deleteLater();
                if (generation == m_generation) {
                    OnNames(reply);
                }
            });
}

// With service "org.mpris.MediaPlayer2.player", both that name and
// "org.mpris.MediaPlayer2.player.instance4321" match, but "org.mpris.MediaPlayer2.player.other"
// does not.
bool PlayerProbe::IsPlayerName(const QString& name) const {
    // The name a player takes, or the one of a player that may run more than
    // once; the watcher's namespace holds others too.
    return name == m_result.service ||
           name.startsWith(m_result.service + QStringLiteral(".instance"));
}

void PlayerProbe::OnNames(QDBusPendingCallWatcher* call) {
    const QDBusPendingReply<QStringList> reply = *call;
    // A failed listing is reported as the bus being unavailable.
    if (reply.isError()) {
        Finish(Outcome::NoBus);
        return;
    }
    if (m_pinging) {
        return;  // the watcher saw it first
    }
    // Only the first matching name is pinged; when none matches, the player is not running and is
    // started.
    for (const QString& name : reply.value()) {
        if (IsPlayerName(name)) {
            Ping(name);
            return;
        }
    }
    Launch();
}

// A successful launch does not finish the probe: the outcome then comes from the watcher's
// registration and ping, or from the timer.
void PlayerProbe::Launch() {
    qint64 pid = 0;
    // Without its window, as the alarms start it: the check is not a show.
    if (!QProcess::startDetached(m_result.path,
                                 MprisPlayer::BackgroundArguments(m_result.path.toStdString()),
                                 QString(), &pid)) {
        Finish(Outcome::NotStarted);
        return;
    }
    m_result.started = true;
    m_result.pid = pid;
}

void PlayerProbe::OnRegistered(const QString& name) {
    // m_pinging ensures that at most one ping is sent per probe, even if the listing and the
    // watcher both see the name.
    if (m_running && !m_pinging && IsPlayerName(name)) {
        Ping(name);
    }
}

void PlayerProbe::Ping(const QString& name) {
    // Holding the name is not yet answering: a hung player keeps its name.
    m_pinging = true;
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        name, kMprisPath, QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    // The ping may use only what is left of the overall bound, and at least 1 ms; for example,
    // with m_timeoutMs at 5000 and 3200 ms gone, it waits 1800 ms.
    const int remaining = m_timer->isActive() ? m_timer->remainingTime() : m_timeoutMs;
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(ping, qMax(1, remaining)), this);
    const quint64 generation = m_generation;
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* reply) {
                reply->deleteLater();
                if (generation == m_generation) {
                    // Any error reply, a timeout included, counts as no answer.
                    Finish(reply->isError() ? Outcome::NoAnswer : Outcome::Answers);
                }
            });
}
