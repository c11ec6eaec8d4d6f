#pragma once

#include <QDBusConnection>
#include <QMetaType>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;
class QTimer;

// Checks, without blocking, whether a media player program can be used: finds
// the program (a path, or a name looked up on PATH), starts it when it is not
// on the session bus yet, and waits a bounded time for its MPRIS name
// (org.mpris.MediaPlayer2.<name>, or any ".instance..." of it) to appear and
// answer a ping. The outcome comes once per Start() through finished(), never
// from inside Start() itself.
//
// A player started here is left running: the user asked for it.
class PlayerProbe : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        Answers,     // the player is on the bus and answers
        NotFound,    // no such program (or none given)
        NotStarted,  // the program exists but could not be started
        BadName,     // the program's name cannot be part of a bus name
        NoAnswer,    // started (or on the bus) but silent until the timeout
        NoBus,       // the session bus cannot be reached
    };

    struct Result {
        Outcome outcome = Outcome::NotFound;
        QString program;       // as given
        QString path;          // the program file found; empty when none
        QString service;       // the MPRIS name waited for; empty for a bad name
        bool started = false;  // this check started the program
        qint64 pid = 0;        // its process id when it did
    };

    static constexpr int kDefaultTimeoutMs = 10000;

    explicit PlayerProbe(QDBusConnection bus, QObject* parent = nullptr);
    ~PlayerProbe() override;

    // How long a started player is given to appear and to answer.
    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int Timeout() const { return m_timeoutMs; }

    // Begins checking `program`; a check still running is dropped without
    // an outcome.
    void Start(const QString& program);
    bool IsRunning() const { return m_running; }

signals:
    void finished(const PlayerProbe::Result& result);

private:
    void Finish(Outcome outcome);
    // Finishes on the next turn of the event loop, so Start() never reports.
    void FinishLater(Outcome outcome);
    void OnNames(QDBusPendingCallWatcher* call);
    void OnRegistered(const QString& name);
    void Ping(const QString& name);
    void Launch();
    bool IsPlayerName(const QString& name) const;
    void Drop();

    QDBusConnection m_bus;
    int m_timeoutMs = kDefaultTimeoutMs;
    Result m_result;
    bool m_running = false;
    bool m_pinging = false;
    quint64 m_generation = 0;  // tells replies of a dropped check from the current one
    QDBusServiceWatcher* m_watcher = nullptr;
    QTimer* m_timer = nullptr;
};

Q_DECLARE_METATYPE(PlayerProbe::Result)
