/*
 * Drives syncing of the open document. Timers and calls start a sync, which runs the engine on a
 * SnapshotMerge copy and, when the engine asks to save the document, merges the result back into
 * the open document. Only one sync runs at a time: a request during a sync sets m_again, and
 * another sync starts soon after the current one finishes. The sync state is loaded from the store
 * once per document and calendar before it is used. Conflict copies are found by their two UIDs
 * and resolved at once, or queued until the running sync ends.
 */
#include "sync/synccontroller.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "model/alarmdoc.h"
#include "model/clock.h"
#include "sync/recordbinding.h"
#include "sync/snapshotmerge.h"

SyncController::SyncController(QNetworkAccessManager& network, const Clock& clock,
                               SyncStateStore store, QObject* parent)
    : QObject(parent), m_clock(clock), m_store(std::move(store)), m_engine(network, clock) {
    // Single shot, because each edit restarts it: with the default interval, a sync starts two
    // seconds after the last edit.
    m_soon.setSingleShot(true);
    // Defaults: 2 seconds after a change, and every 60 seconds.
    SetIntervals(2000, 60000);
    connect(&m_soon, &QTimer::timeout, this, &SyncController::Start);
    connect(&m_period, &QTimer::timeout, this, &SyncController::Start);
    connect(&m_engine, &SyncEngine::changed, this, &SyncController::changed);
    connect(&m_engine, &SyncEngine::finished, this, &SyncController::Finished);
    connect(&m_engine, &SyncEngine::progress, this, [this](int sent, int total) {
        m_status.sent = sent;
        m_status.toSend = total;
        emit progress(m_status);
    });
}

SyncController::~SyncController() = default;

void SyncController::SetIntervals(int afterChangeMs, int periodMs) {
    m_soon.setInterval(afterChangeMs);
    m_period.setInterval(periodMs);
}

bool SyncController::Ready() const {
    return m_doc != nullptr && !m_path.isEmpty() && !m_account.address.isEmpty();
}

void SyncController::SetDocument(CAlarmDoc* doc, const QString& path,
                                 std::function<bool(QString* error)> saveDocument) {
    m_doc = doc;
    m_path = path;
    m_saveDocument = std::move(saveDocument);
    // Another document has its own stored state, so that state is loaded again before the next
    // sync.
    m_stateLoaded = false;
    m_status.lastSynced = DateTime::MakeInvalid();
    if (Ready()) {
        m_period.start();
        SyncNow();
    } else {
        m_period.stop();
        SetStatus(State::Off);
    }
}

void SyncController::SetAccount(const SyncAccount& account) {
    // Only another address or calendar needs another state; a new password keeps the loaded one.
    const bool otherCalendar =
        account.address != m_account.address || account.calendar != m_account.calendar;
    m_account = account;
    if (otherCalendar) {
        m_stateLoaded = false;
    }
    if (Ready()) {
        // A new password is tried at once.
        m_status.state = State::Idle;
        m_period.start();
        SyncNow();
    } else {
        m_period.stop();
        SetStatus(State::Off);
    }
}

void SyncController::DocumentChanged() {
    // m_merging keeps the merge's own edits from scheduling another sync. After a failed sign-in,
    // no sync is scheduled until the account changes.
    if (!m_merging && Ready() && m_status.state != State::SignInFailed) {
        m_soon.start();
    }
}

void SyncController::SyncNow() {
    // The pending timer is stopped so the same request does not start a second sync.
    m_soon.stop();
    Start();
}

void SyncController::NotePostponed(size_t index, const DateTime& from, const DateTime& until) {
    if (!Ready() || !LoadState() || index >= m_doc->GetAlarmCount()) {
        return;
    }
    // Remember gives the reminder a UID even if the state does not know it yet.
    const ItemUids uids = RecordBinding::Remember(*m_doc, m_state);
    m_state.NoteSnooze(uids.reminders[index], from.ToIso(), until.ToIso());
    m_store.Save(m_path, m_state, nullptr);
    DocumentChanged();
}

bool SyncController::LoadState() {
    if (m_stateLoaded) {
        return true;
    }
    QString error;
    if (!m_store.Load(m_path, m_state, &error)) {
        // Syncing without what was kept would send everything again.
        SetStatus(State::Failed, error);
        return false;
    }
    m_stateLoaded = true;
    return true;
}

void SyncController::Start() {
    if (!Ready() || m_status.state == State::SignInFailed) {
        return;
    }
    // A request during a sync is remembered and started after Finished.
    if (m_engine.IsRunning()) {
        m_again = true;
        return;
    }
    if (!LoadState()) {
        return;
    }
    m_again = false;
    // A fresh copy for each sync, taken from the document as it is now.
    m_merge = std::make_unique<SnapshotMerge>(*m_doc, m_state, m_clock);
    SyncEngine::Session session;
    session.doc = &m_merge->Copy();
    session.state = &m_state;
    // The merge happens when the engine asks to save. The user's file is written only when the
    // open document changed.
    session.saveDocument = [this](QString* error) {
        m_merging = true;
        std::vector<size_t> stopped;
        const bool changed =
            m_merge->MergeInto(*m_doc, m_state, m_showingStop ? &stopped : nullptr);
        m_merging = false;
        if (changed) {
            m_doc->UpdateAllViews();
            if (!stopped.empty()) {
                m_showingStop(stopped);
            }
        }
        TellAnswered();
        // With no change, or with no save function, this reports success.
        return changed && m_saveDocument ? m_saveDocument(error) : true;
    };
    session.saveState = [this](QString* error) { return m_store.Save(m_path, m_state, error); };
    m_received.clear();
    // Answers are collected only while a handler is set.
    if (m_answered) {
        session.answered = [this](const std::string& uid, const DateTime& when) {
            m_received.emplace_back(uid, when);
        };
    }
    SetStatus(State::Syncing);
    m_engine.Start(m_account, session);
}

void SyncController::TellAnswered() {
    if (m_received.empty() || !m_answered) {
        return;
    }
    // UIDs are taken after the merge, so answers refer to places in the open document. An answer
    // whose UID is not one of its reminders is dropped.
    const ItemUids uids = RecordBinding::Remember(*m_doc, m_state);
    std::unordered_map<std::string, size_t> places;
    for (size_t i = 0; i < uids.reminders.size(); ++i) {
        places.emplace(uids.reminders[i], i);
    }
    // Clearing after the move leaves m_received surely empty.
    const auto received = std::move(m_received);
    m_received.clear();
    for (const auto& [uid, when] : received) {
        if (const auto at = places.find(uid); at != places.end()) {
            m_answered(at->second, when);
        }
    }
}

void SyncController::Finished(const SyncOutcome& outcome) {
    // Those read with nothing to change in the document are told here.
    TellAnswered();
    // The copy is released; the next Start makes a new one.
    m_merge.reset();
    m_status.sent = 0;
    m_status.toSend = 0;
    m_status.waiting = outcome.waiting;
    m_status.failure = outcome.failure.kind;
    using Kind = SyncFailure::Kind;
    switch (outcome.failure.kind) {
        case Kind::None:
            m_status.lastSynced = m_clock.Now();
            SetStatus(State::Idle);
            break;
        case Kind::SignInFailed:
            SetStatus(State::SignInFailed, outcome.failure.message);
            // A failed sign-in returns before the m_again check, so no retry is scheduled.
            ResolveWaiting();
            emit signInFailed();
            return;
        case Kind::Unreachable:
            SetStatus(State::Offline, outcome.failure.message);
            break;
        default:
            SetStatus(State::Failed, outcome.failure.message);
            break;
    }
    ResolveWaiting();
    if (m_again) {
        m_soon.start();
    }
}

void SyncController::ResolveWaiting() {
    // The list is taken out and left empty before each queued resolution is carried out.
    const auto waiting = std::exchange(m_resolutions, {});
    for (const auto& [conflict, keepMine] : waiting) {
        Resolve(conflict, keepMine);
    }
}

std::optional<SyncController::ConflictPlaces> SyncController::Locate(
    const SyncChange::Conflict& conflict) {
    // Locating needs the stored state, so without a loaded state nothing is found.
    if (m_doc == nullptr || m_path.isEmpty() || !LoadState()) {
        return std::nullopt;
    }
    const RecordBinding::Result bound = RecordBinding::Bind(*m_doc, m_state);
    const auto find = [](const std::vector<std::string>& uids,
                         const std::string& uid) -> std::optional<size_t> {
        const auto it = std::find(uids.begin(), uids.end(), uid);
        return it == uids.end() ? std::nullopt : std::optional<size_t>(size_t(it - uids.begin()));
    };
    for (const bool reminders : {true, false}) {
        const auto& uids = reminders ? bound.uids.reminders : bound.uids.notes;
        const auto kept = find(uids, conflict.keptUid);
        const auto copy = find(uids, conflict.copyUid);
        // Both UIDs must be records of the same kind.
        if (kept && copy) {
            return ConflictPlaces{reminders, *kept, *copy};
        }
    }
    return std::nullopt;
}

std::optional<SyncController::ConflictSides> SyncController::Sides(
    const SyncChange::Conflict& conflict) {
    const auto places = Locate(conflict);
    if (!places) {
        return std::nullopt;
    }
    if (places->reminders) {
        const CAlarmLine& kept = *m_doc->AlarmAt(places->kept);
        const CAlarmLine& copy = *m_doc->AlarmAt(places->copy);
        // The copy's text and moment come first, then the kept record's.
        return ConflictSides{copy.m_strText, copy.m_dtTime, kept.m_strText, kept.m_dtTime};
    }
    const CDayInfo& kept = *m_doc->DayAt(places->kept);
    const CDayInfo& copy = *m_doc->DayAt(places->copy);
    return ConflictSides{copy.m_strText, copy.m_dtDate, kept.m_strText, kept.m_dtDate};
}

bool SyncController::ResolveConflict(const SyncChange::Conflict& conflict, bool keepMine) {
    // Checked now so that a queued resolution is known to refer to a conflict present now. Resolve
    // locates it again, because the sync may move records.
    if (!Locate(conflict)) {
        return false;
    }
    if (m_engine.IsRunning()) {
        m_resolutions.emplace_back(conflict, keepMine);
        return true;
    }
    return Resolve(conflict, keepMine);
}

bool SyncController::Resolve(const SyncChange::Conflict& conflict, bool keepMine) {
    const auto places = Locate(conflict);
    if (!places) {
        return false;
    }
    std::string mine;
    if (places->reminders) {
        // The copy's version is written over the kept record, whose rang moment stays.
        if (keepMine) {
            CAlarmLine& kept = *m_doc->AlarmAt(places->kept);
            const DateTime rang = kept.GetRang();
            m_doc->SetAlarm(*m_doc->AlarmAt(places->copy), places->kept);
            kept.SetRang(rang);
            mine = RecordBinding::Fingerprint(kept);
        }
        // The copy is removed either way. Without keepMine, the kept record keeps the server's
        // version.
        m_doc->RemoveAlarm(places->copy);
    } else {
        if (keepMine) {
            m_doc->SetDay(*m_doc->DayAt(places->copy), places->kept);
            mine = RecordBinding::Fingerprint(*m_doc->DayAt(places->kept));
        }
        m_doc->RemoveDay(places->copy);
    }
    SyncItem* kept = m_state.ItemByUid(conflict.keptUid);
    SyncItem* copy = m_state.ItemByUid(conflict.copyUid);
    if (keepMine && kept != nullptr && copy != nullptr) {
        // The record is the kept item, now holding this computer's version:
        // it goes out under the server's UID, over the server's version,
        // and the copy's item, whose record is gone, is dropped or deleted.
        kept->local = mine;
        // Removing the copy shifts the kept record down when the copy stood before it: kept at 5
        // and copy at 2 leave the kept record at 4.
        kept->index = places->kept - (places->copy < places->kept ? 1 : 0);
        // An empty fingerprint can no longer equal a record's fingerprint or share its fields.
        copy->local.clear();
        // The kept UID is queued to be sent with the next sync.
        m_state.Enqueue({kept->uid, SyncQueueEntry::Op::Put, {}});
        m_store.Save(m_path, m_state, nullptr);
    }
    // An edit like the user's: written, and sent with the next sync.
    m_doc->SetModifiedFlag();
    m_doc->UpdateAllViews();
    DocumentChanged();
    return true;
}

void SyncController::SetStatus(State state, const QString& message) {
    m_status.state = state;
    m_status.message = message;
    // The waiting count is taken only from a state that has been loaded.
    if (m_stateLoaded) {
        m_status.waiting = static_cast<int>(m_state.queue.size());
    }
    emit statusChanged(m_status);
}
