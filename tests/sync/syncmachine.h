#pragma once

#include <QNetworkAccessManager>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "model/alarmdoc.h"
#include "model/manualclock.h"
#include "sync/syncengine.h"
#include "sync/syncstatestore.h"

// One computer with one document: the document file and its sync state in
// a folder of their own, a clock the test sets, and the sync engine the
// program uses, run to its end.
class SyncMachine {
public:
    explicit SyncMachine(const DateTime& now);

    CAlarmDoc& doc() { return *m_doc; }
    ManualClock& clock() { return m_clock; }
    SyncState& state() { return m_state; }
    QString DocumentPath() const { return m_dir.filePath(QStringLiteral("reminders.alr")); }
    QString StateFolder() const { return m_dir.filePath(QStringLiteral("state")); }

    // One sync; the outcome (a failure when it does not end in time).
    SyncOutcome Sync(const SyncEngine::Account& account, int timeoutMs = 10000);
    // Reads the document and its state back from their files, as after a
    // restart.
    void Restart();

    void AddReminder(const std::string& text, const DateTime& time);
    void AddNote(const std::string& text, const DateTime& date);
    // The reminder with that text, or null.
    CAlarmLine* Find(const std::string& text);
    // The same, when the test cannot go on without it: throws when it is
    // missing.
    CAlarmLine* Reminder(const std::string& text);
    // Every record's text, reminders then notes, each list sorted.
    std::vector<std::string> Texts() const;
    // The UID the state keeps for the reminder with that text.
    std::string UidOf(const std::string& text);

private:
    QTemporaryDir m_dir;
    ManualClock m_clock;
    std::unique_ptr<CAlarmDoc> m_doc;
    SyncState m_state;
    SyncStateStore m_store;
    QNetworkAccessManager m_network;
};
