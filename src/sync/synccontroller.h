#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/datetime.h"
#include "sync/documentsync.h"
#include "sync/syncengine.h"
#include "sync/syncstatestore.h"

class CAlarmDoc;
class Clock;
class QNetworkAccessManager;
class SnapshotMerge;

// Keeps the open document in sync with its calendar while the program runs:
// a sync soon after each local change (changes close together make one), once
// a period (a minute), at wake-up and on demand; never two at once. A sync
// works on a copy of the document (SnapshotMerge), so the user edits on
// meanwhile. What the program shows comes from status(): when it last synced,
// how many changes wait, and whether the sign-in failed (then a new password
// must come through SetAccount before it tries again).
class SyncController : public QObject, public DocumentSync {
    Q_OBJECT
public:
    SyncController(QNetworkAccessManager& network, const Clock& clock, SyncStateStore store,
                   QObject* parent = nullptr);
    ~SyncController() override;

    // The open document, named by `path` (its state is kept by that name),
    // and how the program writes it; null or an empty path: none.
    void SetDocument(CAlarmDoc* doc, const QString& path,
                     std::function<bool(QString* error)> saveDocument) override;
    // An empty address turns sync off.
    void SetAccount(const SyncAccount& account) override;
    void SetTimeout(int ms) override { m_engine.SetTimeout(ms); }
    // How long after a change a sync starts, and how often one runs.
    void SetIntervals(int afterChangeMs, int periodMs) override;

    // The document changed here.
    void DocumentChanged() override;
    // The computer woke up, or the user asked: a sync at once.
    void SyncNow() override;
    // The reminder at `index` of the document, due at `from`, was postponed
    // to `until`: it is sent as a snooze of that occurrence.
    void NotePostponed(size_t index, const DateTime& from, const DateTime& until) override;

    const Status& status() const override { return m_status; }

    // A record showing its alarm here that the server says was turned off
    // elsewhere is left showing by the merge and handed to `stop`, so the
    // program ends it the way a turn-off here does (sound, text, popups).
    // Without it, the record simply takes the server's state.
    void SetShowingStop(ShowingStop stop) override { m_showingStop = std::move(stop); }
    // Every acknowledgement a sync brings, once the document holds what it
    // received: whatever of that reminder waits for an answer here (a
    // missed window) was answered on the other machine.
    void SetAnswered(Answered answered) override { m_answered = std::move(answered); }

    // The versions of a conflict a sync reported; none when its records are
    // no longer both in the document.
    std::optional<ConflictSides> Sides(const SyncChange::Conflict& conflict) override;
    // The user's answer to a conflict: keeping this computer's version puts
    // the copy's fields over the record that kept the server's (sent with
    // If-Match, so it replaces the server's version); either way the copy
    // goes. While a sync runs it waits for its end. False when the records
    // are no longer both in the document.
    bool ResolveConflict(const SyncChange::Conflict& conflict, bool keepMine) override;
    void DeleteLater() override { deleteLater(); }

signals:
    void statusChanged(const SyncController::Status& status);
    // A sync under way sent another change (the status's sent of toSend).
    void progress(const SyncController::Status& status);
    // Each change a sync makes on either side (conflicts among them).
    void changed(const SyncChange& change);
    void signInFailed();

private:
    bool Ready() const;
    void Start();
    void Finished(const SyncOutcome& outcome);
    void SetStatus(State state, const QString& message = {});
    bool LoadState();
    // Where the kept record and its copy stand in the document now.
    struct ConflictPlaces {
        bool reminders = true;
        size_t kept = 0;
        size_t copy = 0;
    };
    std::optional<ConflictPlaces> Locate(const SyncChange::Conflict& conflict);
    bool Resolve(const SyncChange::Conflict& conflict, bool keepMine);
    void ResolveWaiting();
    void TellAnswered();

    const Clock& m_clock;
    SyncStateStore m_store;
    SyncEngine m_engine;
    CAlarmDoc* m_doc = nullptr;
    QString m_path;
    std::function<bool(QString*)> m_saveDocument;
    SyncAccount m_account;
    SyncState m_state;
    bool m_stateLoaded = false;
    std::unique_ptr<SnapshotMerge> m_merge;
    // A sync was asked for while one ran.
    bool m_again = false;
    // The document is being changed by a merge, not by the user.
    bool m_merging = false;
    ShowingStop m_showingStop;
    Answered m_answered;
    // Acknowledgements received in the sync under way, by UID.
    std::vector<std::pair<std::string, DateTime>> m_received;
    // Answers to conflicts given while a sync ran.
    std::vector<std::pair<SyncChange::Conflict, bool>> m_resolutions;
    QTimer m_soon;
    QTimer m_period;
    Status m_status;
};
