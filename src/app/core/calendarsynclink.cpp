#include "app/core/calendarsynclink.h"

#include <QPointer>
#include <QScopedValueRollback>

#include <utility>

#include "app/appsettings.h"
#include "app/core/documentsession.h"
#include "app/core/syncresulttext.h"
#include "model/clock.h"
#include "platform/passwordstore.h"
#include "strings/stringtable.h"
#include "sync/syncmodule.h"

namespace {

// The engine's account: the calendar by its name, as the locator finds it;
// without one chosen, the program's own calendar (made when missing).
SyncAccount EngineAccount(const CalendarAccount& account, const QString& password) {
    const QString name = QString::fromStdString(account.calendarName);
    return {QString::fromStdString(account.address), QString::fromStdString(account.user), password,
            account.calendarUrl.empty() || name.isEmpty()
                ? QString::fromLatin1(kDefaultCalendarName)
                : name};
}

}  // namespace

CalendarSyncLink::CalendarSyncLink(Parts parts, QObject* parent)
    : QObject(parent),
      m_settings(parts.settings),
      m_doc(parts.doc),
      m_session(parts.session),
      m_passwords(parts.passwords),
      m_clock(parts.clock),
      m_saveDocument(std::move(parts.saveDocument)),
      m_stateFolder(std::move(parts.stateFolder)),
      m_module({}, std::move(parts.moduleFile)) {}

CalendarSyncLink::~CalendarSyncLink() = default;

void CalendarSyncLink::SetIntervals(int afterChangeMs, int periodMs) {
    m_afterChangeMs = afterChangeMs;
    m_periodMs = periodMs;
    if (m_controller) {
        m_controller->SetIntervals(afterChangeMs, periodMs);
    }
}

void CalendarSyncLink::SetTimeout(int ms) {
    m_timeoutMs = ms;
    if (m_controller) {
        m_controller->SetTimeout(ms);
    }
}

void CalendarSyncLink::SetShowingStop(DocumentSync::ShowingStop stop) {
    m_showingStop = std::move(stop);
    if (m_controller) {
        m_controller->SetShowingStop(m_showingStop);
    }
}

void CalendarSyncLink::SetAnswered(DocumentSync::Answered answered) {
    m_answered = std::move(answered);
    if (m_controller) {
        m_controller->SetAnswered(m_answered);
    }
}

bool CalendarSyncLink::HasAccount() const {
    return m_settings.SyncAccount.IsSet();
}

DocumentSync* CalendarSyncLink::MakeController() {
    if (m_controller) {
        return m_controller.get();
    }
    // Made with the first account: a program without one has not loaded the
    // module and has no network manager, no controller and no timer.
    std::string error;
    const SyncModuleEntries* module = m_module.Entries(error);
    if (module == nullptr) {
        ModuleFailed(error);
        return nullptr;
    }
    // A sync let go from within its own events may still tell something
    // before it goes; the link may have gone before it.
    QPointer<CalendarSyncLink> self(this);
    const auto tell = [self](const DocumentSync::Status& status) {
        if (self) {
            self->OnStatus(status);
        }
    };
    DocumentSync::Events events{tell, tell, [self](const SyncChange& change) {
                                    // Asked about once the sync has brought
                                    // both versions into the document.
                                    if (self && change.kind == SyncChange::Kind::Conflict &&
                                        !change.conflict.copyUid.empty()) {
                                        self->m_conflicts.push_back(change.conflict);
                                    }
                                }};
    m_controller = module->makeSync(m_clock, m_stateFolder, std::move(events));
    m_controller->SetIntervals(m_afterChangeMs, m_periodMs);
    if (m_timeoutMs > 0) {
        m_controller->SetTimeout(m_timeoutMs);
    }
    m_controller->SetShowingStop(m_showingStop);
    m_controller->SetAnswered(m_answered);
    GiveDocument();
    return m_controller.get();
}

void CalendarSyncLink::ModuleFailed(const std::string& error) {
    DocumentSync::Status status;
    status.state = DocumentSync::State::Failed;
    status.failure = SyncFailure::Kind::Unavailable;
    status.message = QString::fromStdString(error);
    OnStatus(status);
}

void CalendarSyncLink::Stop() {
    ++m_generation;
    m_borrowed = false;
    m_listing.reset();
    if (!m_controller) {
        if (!(m_trayStatus == SyncStatus{})) {
            // The failure of a module that could not be loaded is told no more.
            m_trayStatus = {};
            emit statusChanged(m_trayStatus);
        }
        return;
    }
    // A request of the page waiting for this sync is told it ended.
    if (m_pageWaits) {
        m_pageWaits = false;
        emit requestAnswered(LastResultText());
    }
    if (m_inStatus) {
        // Not deleted from inside one of its own signals; its sync has ended.
        m_controller.release()->DeleteLater();
    } else {
        // At once otherwise: a sync under way must not outlive the document.
        m_controller.reset();
    }
    m_trayStatus = {};
    emit statusChanged(m_trayStatus);
}

void CalendarSyncLink::Close() {
    m_closed = true;
    Stop();
}

void CalendarSyncLink::ApplyAccount() {
    const CalendarAccount account = m_settings.SyncAccount;
    if (m_closed || !account.IsSet()) {
        Stop();
        return;
    }
    const quint64 generation = ++m_generation;
    m_borrowed = false;
    QPointer<CalendarSyncLink> self(this);
    m_passwords.Read(account.PasswordKey(),
                     [self, generation, account](const PasswordStore::Lookup& found) {
                         if (self && self->m_generation == generation) {
                             self->UseAccount(account, found.password);
                         }
                     });
}

void CalendarSyncLink::UseAccount(const CalendarAccount& account, const QString& password) {
    // Starts a sync at once (a new password is tried at once too).
    if (DocumentSync* controller = MakeController()) {
        controller->SetAccount(EngineAccount(account, password));
    }
}

void CalendarSyncLink::GiveDocument() {
    if (!m_controller) {
        return;
    }
    m_controller->SetDocument(&m_doc, m_session.Path(), m_saveDocument);
}

void CalendarSyncLink::DocumentReplaced() {
    GiveDocument();
}

void CalendarSyncLink::DocumentModified() {
    if (m_controller) {
        m_controller->DocumentChanged();
    }
}

void CalendarSyncLink::SyncNow(bool userAsked) {
    if (!m_controller) {
        if (userAsked && !m_closed && HasAccount()) {
            // The module could not be loaded (or the password is still being
            // read): tried again, and told again.
            ApplyAccount();
        }
        return;
    }
    if (userAsked && m_controller->status().state == DocumentSync::State::SignInFailed) {
        // The password may have been put right in the keyring meanwhile.
        ApplyAccount();
        return;
    }
    m_controller->SyncNow();
}

void CalendarSyncLink::NotePostponed(size_t index, const DateTime& from, const DateTime& until) {
    if (m_controller) {
        m_controller->NotePostponed(index, from, until);
    }
}

void CalendarSyncLink::WithPassword(const CalendarAccount& account, const QString& password,
                                    std::function<void(const QString&)> then) {
    if (!password.isEmpty()) {
        then(password);
        return;
    }
    QPointer<CalendarSyncLink> self(this);
    m_passwords.Read(account.PasswordKey(),
                     [self, then = std::move(then)](const PasswordStore::Lookup& found) {
                         if (self) {
                             then(found.password);
                         }
                     });
}

void CalendarSyncLink::SyncNowWith(const CalendarAccount& account, const QString& password) {
    if (m_closed || !account.IsSet()) {
        emit requestAnswered(LastResultText());
        return;
    }
    const quint64 generation = ++m_generation;
    WithPassword(account, password, [this, generation, account](const QString& found) {
        if (m_generation != generation) {
            return;
        }
        m_pageWaits = true;
        m_borrowed = !(account == m_settings.SyncAccount);
        DocumentSync* controller = MakeController();
        if (controller == nullptr) {
            // Told and answered (ModuleFailed).
            return;
        }
        // Starts the sync, whether the account changed or not.
        controller->SetAccount(EngineAccount(account, found));
        if (controller->status().state == DocumentSync::State::Off) {
            // Only a document with a file is synced.
            m_pageWaits = false;
            m_lastResult = StringTable::Instance().Dialog(QStringLiteral("syncFailure"),
                                                          QStringLiteral("noDocumentFile"));
            emit requestAnswered(m_lastResult);
        }
    });
}

void CalendarSyncLink::ListCalendars(const CalendarAccount& account, const QString& password) {
    if (m_closed) {
        return;
    }
    WithPassword(account, password, [this, account](const QString& found) {
        // One listing at a time: a new request replaces the one under way.
        m_listing.reset();
        std::string error;
        const SyncModuleEntries* module = m_module.Entries(error);
        if (module == nullptr) {
            m_lastResult =
                SyncFailureText(SyncFailure::Kind::Unavailable, QString::fromStdString(error));
            emit calendarsListed({});
            emit requestAnswered(m_lastResult);
            return;
        }
        const auto listed = [this](const QList<FoundCalendar>& calendars) {
            m_lastResult =
                calendars.isEmpty()
                    ? StringTable::Instance().Dialog(QStringLiteral("syncFailure"),
                                                     QStringLiteral("noCalendars"))
                    : StringTable::Instance()
                          .Dialog(QStringLiteral("syncFailure"), QStringLiteral("calendarsFound"))
                          .arg(calendars.size());
            emit calendarsListed(calendars);
            emit requestAnswered(m_lastResult);
        };
        const auto failed = [this](const SyncFailure& failure) {
            m_lastResult = SyncFailureText(failure.kind);
            emit calendarsListed({});
            emit requestAnswered(m_lastResult);
        };
        // Deleted with this link, or by the next request: then nothing more
        // is told.
        m_listing =
            module->listCalendars({QString::fromStdString(account.address),
                                   QString::fromStdString(account.user), found, m_timeoutMs},
                                  listed, failed);
    });
}

std::optional<DocumentSync::ConflictSides> CalendarSyncLink::Sides(
    const SyncChange::Conflict& conflict) {
    return m_controller ? m_controller->Sides(conflict) : std::nullopt;
}

bool CalendarSyncLink::ResolveConflict(const SyncChange::Conflict& conflict, bool keepMine) {
    return m_controller && m_controller->ResolveConflict(conflict, keepMine);
}

QString CalendarSyncLink::LastResultText() const {
    return m_lastResult;
}

void CalendarSyncLink::OnStatus(const DocumentSync::Status& status) {
    using State = DocumentSync::State;
    const QScopedValueRollback<bool> inStatus(m_inStatus, true);
    const SyncStatus tray = TraySyncStatus(status, m_trayStatus);
    if (status.state != State::Syncing && status.state != State::Off) {
        m_lastResult = SyncResultText(status, m_clock.Now());
    }
    if (!(tray == m_trayStatus)) {
        m_trayStatus = tray;
        emit statusChanged(m_trayStatus);
    }
    if (status.state == State::Syncing || status.state == State::Off) {
        return;
    }
    for (const SyncChange::Conflict& conflict : std::exchange(m_conflicts, {})) {
        emit conflictFound(conflict);
    }
    if (m_pageWaits) {
        m_pageWaits = false;
        emit requestAnswered(m_lastResult);
    }
    if (m_borrowed) {
        // The page's account served that sync; the settings' one is used
        // again (or none).
        m_borrowed = false;
        ApplyAccount();
    }
}
