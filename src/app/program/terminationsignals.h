#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (logging out, `kill`, Ctrl+C) turned into a
// signal of the event loop that runs, whichever it is: the main loop or the
// loop of a box that is open. One object owns the handlers of the process;
// they go back to the defaults when it is destroyed.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the handlers could not be set (another object owns them, or
    // the system refused).
    bool IsInstalled() const { return m_notifier != nullptr; }

signals:
    // `number` is the signal that came (SIGTERM, SIGHUP or SIGINT).
    void received(int number);

private:
    void OnReadable();

    QSocketNotifier* m_notifier = nullptr;
};
