#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/calendaraccount.h"
#include "app/tray/syncstatus.h"
#include "model/datetime.h"
#include "sync/calendarlisting.h"
#include "sync/documentsync.h"
#include "sync/loadedsyncmodule.h"

class AppSettings;
class CAlarmDoc;
class Clock;
class DocumentSession;
class PasswordStore;

// Keeps the open document in sync with the calendar account of the settings
// while the program runs. Without an account there is nothing: no network,
// no timer, nothing that wakes the program. With one, a SyncController is
// given the document (again whenever another is opened), the account and its
// password as the password store gives it (asked without waiting, never kept
// anywhere else), and is told of every change, of each wake-up from sleep and
// of each postponement. It also answers the account page: a "Sync now" with
// the account and password typed there, and the list of the server's
// calendars. The sync itself is in the sync module (LoadedSyncModule),
// loaded with the first account or the first request of the page; one that
// cannot be loaded is a failed sync that says why.
class CalendarSyncLink : public QObject {
    Q_OBJECT

public:
    struct Parts {
        AppSettings& settings;
        CAlarmDoc& doc;
        DocumentSession& session;
        PasswordStore& passwords;
        const Clock& clock;
        // Writes the document to its file after a sync changed it; false,
        // with the reason, when the file does not hold it.
        std::function<bool(QString* error)> saveDocument;
        // Where the documents' sync state is kept; empty: beside the settings.
        QString stateFolder;
        // The sync module's file, found as LoadedSyncModule finds it.
        std::string moduleFile = LoadedSyncModule::kDefaultFile;
    };

    explicit CalendarSyncLink(Parts parts, QObject* parent = nullptr);
    ~CalendarSyncLink() override;

    // How long after a change a sync starts, how often one runs, and each
    // request's time limit (tests shorten them).
    void SetIntervals(int afterChangeMs, int periodMs);
    void SetTimeout(int ms);

    // The account of the settings (and its stored password) from now on;
    // none: the sync stops and everything it had goes.
    void ApplyAccount();
    // The program is ending: the sync stops for good.
    void Close();
    // Another document (or the same one under another name) is open.
    void DocumentReplaced();
    // The document changed here.
    void DocumentModified();
    // The machine woke up, or the user asked: a sync at once. Asked by the
    // user after a failed sign-in, the password is read again first.
    void SyncNow(bool userAsked = false);
    // A sync now with `account` as typed on the account page and `password`
    // (empty: the stored one); answered with requestAnswered().
    void SyncNowWith(const CalendarAccount& account, const QString& password);
    // The calendars of `account`; answered with calendarsListed() (empty on
    // failure) and requestAnswered().
    void ListCalendars(const CalendarAccount& account, const QString& password);
    // The reminder at `index` was postponed from `from` to `until`.
    void NotePostponed(size_t index, const DateTime& from, const DateTime& until);
    // Records showing an alarm that another machine turned off are handed
    // to `stop` (see SyncController::SetShowingStop).
    void SetShowingStop(DocumentSync::ShowingStop stop);
    // Acknowledgements received are handed to `answered` (see
    // SyncController::SetAnswered).
    void SetAnswered(DocumentSync::Answered answered);

    // The two versions of a conflict reported, and the user's answer.
    std::optional<DocumentSync::ConflictSides> Sides(const SyncChange::Conflict& conflict);
    bool ResolveConflict(const SyncChange::Conflict& conflict, bool keepMine);

    bool HasAccount() const;
    // The sync while an account is set (and the module could be loaded);
    // null otherwise.
    DocumentSync* Controller() const { return m_controller.get(); }
    // Whether the sync module has been loaded.
    bool ModuleLoaded() const { return m_module.IsLoaded(); }
    // What the tray tip tells.
    const SyncStatus& TrayStatus() const { return m_trayStatus; }
    // The line the account page shows for the last sync or listing.
    QString LastResultText() const;

signals:
    // TrayStatus() changed.
    void statusChanged(const SyncStatus& status);
    // A sync kept both versions of a record; the user chooses.
    void conflictFound(const SyncChange::Conflict& conflict);
    // A request of the account page was answered: the line to show.
    void requestAnswered(const QString& result);
    void calendarsListed(const QList<FoundCalendar>& calendars);

private:
    // The sync, made with the first account; null when the module cannot
    // be loaded, which the status then tells.
    DocumentSync* MakeController();
    // The module could not be loaded: a failed sync, and why.
    void ModuleFailed(const std::string& error);
    void Stop();
    // The account and password go to the controller (a sync starts).
    void UseAccount(const CalendarAccount& account, const QString& password);
    void GiveDocument();
    void OnStatus(const DocumentSync::Status& status);
    // Runs `then` with `password`, or with the stored one when it is empty.
    void WithPassword(const CalendarAccount& account, const QString& password,
                      std::function<void(const QString&)> then);

    AppSettings& m_settings;
    CAlarmDoc& m_doc;
    DocumentSession& m_session;
    PasswordStore& m_passwords;
    const Clock& m_clock;
    std::function<bool(QString*)> m_saveDocument;
    QString m_stateFolder;
    int m_afterChangeMs = 2000;
    int m_periodMs = 60000;
    int m_timeoutMs = 0;
    DocumentSync::ShowingStop m_showingStop;
    DocumentSync::Answered m_answered;

    LoadedSyncModule m_module;
    std::unique_ptr<DocumentSync> m_controller;
    std::unique_ptr<CalendarListing> m_listing;
    // Each account applied counts one up: a password read for an earlier one
    // that arrives late is not used.
    quint64 m_generation = 0;
    // The account page asked for a sync, answered when it ends.
    bool m_pageWaits = false;
    // The account the controller syncs with differs from the settings' (the
    // page's own), to go back to after that sync.
    bool m_borrowed = false;
    bool m_closed = false;
    // Within the controller's statusChanged.
    bool m_inStatus = false;
    // Conflicts the sync under way found.
    std::vector<SyncChange::Conflict> m_conflicts;
    SyncStatus m_trayStatus;
    QString m_lastResult;
};
