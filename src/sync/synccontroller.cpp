#include "sync/synccontroller.h"

#include "model/alarmdoc.h"
#include "model/clock.h"
#include "sync/recordbinding.h"
#include "sync/snapshotmerge.h"

SyncController::SyncController(QNetworkAccessManager& network, const Clock& clock,
                               SyncStateStore store, QObject* parent)
    : QObject(parent), m_clock(clock), m_store(std::move(store)), m_engine(network, clock) {
    m_soon.setSingleShot(true);
    SetIntervals(2000, 60000);
    connect(&m_soon, &QTimer::timeout, this, &SyncController::Start);
    connect(&m_period, &QTimer::timeout, this, &SyncController::Start);
    connect(&m_engine, &SyncEngine::changed, this, &SyncController::changed);
    connect(&m_engine, &SyncEngine::finished, this, &SyncController::Finished);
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

void SyncController::SetAccount(const SyncEngine::Account& account) {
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
    if (!m_merging && Ready() && m_status.state != State::SignInFailed) {
        m_soon.start();
    }
}

void SyncController::SyncNow() {
    m_soon.stop();
    Start();
}

void SyncController::NotePostponed(size_t index, const DateTime& from, const DateTime& until) {
    if (!Ready() || !LoadState() || index >= m_doc->GetAlarmCount()) {
        return;
    }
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
    if (m_engine.IsRunning()) {
        m_again = true;
        return;
    }
    if (!LoadState()) {
        return;
    }
    m_again = false;
    m_merge = std::make_unique<SnapshotMerge>(*m_doc, m_state, m_clock);
    SyncEngine::Session session;
    session.doc = &m_merge->Copy();
    session.state = &m_state;
    session.saveDocument = [this](QString* error) {
        m_merging = true;
        const bool changed = m_merge->MergeInto(*m_doc, m_state);
        m_merging = false;
        if (!changed) {
            return true;
        }
        m_doc->UpdateAllViews();
        return m_saveDocument ? m_saveDocument(error) : true;
    };
    session.saveState = [this](QString* error) { return m_store.Save(m_path, m_state, error); };
    SetStatus(State::Syncing);
    m_engine.Start(m_account, session);
}

void SyncController::Finished(const SyncOutcome& outcome) {
    m_merge.reset();
    m_status.waiting = outcome.waiting;
    using Kind = SyncFailure::Kind;
    switch (outcome.failure.kind) {
        case Kind::None:
            m_status.lastSynced = m_clock.Now();
            SetStatus(State::Idle);
            break;
        case Kind::SignInFailed:
            SetStatus(State::SignInFailed, outcome.failure.message);
            emit signInFailed();
            return;
        case Kind::Unreachable:
            SetStatus(State::Offline, outcome.failure.message);
            break;
        default:
            SetStatus(State::Failed, outcome.failure.message);
            break;
    }
    if (m_again) {
        m_soon.start();
    }
}

void SyncController::SetStatus(State state, const QString& message) {
    m_status.state = state;
    m_status.message = message;
    if (m_stateLoaded) {
        m_status.waiting = static_cast<int>(m_state.queue.size());
    }
    emit statusChanged(m_status);
}
