#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/calendaraccount.h"
#include "app/tray/syncstatus.h"
#include "model/datetime.h"
#include "sync/calendarlocator.h"
#include "sync/synccontroller.h"

class AppSettings;
class CAlarmDoc;
class Clock;
class DavClient;
class DocumentSession;
class PasswordStore;
class QNetworkAccessManager;

// Keeps the open document in sync with the calendar account of the settings
// while the program runs. Without an account there is nothing: no network,
// no timer, nothing that wakes the program. With one, a SyncController is
// given the document (again whenever another is opened), the account and its
// password as the password store gives it (asked without waiting, never kept
// anywhere else), and is told of every change, of each wake-up from sleep and
// of each postponement. It also answers the account page: a "Sync now" with
// the account and password typed there, and the list of the server's
// calendars.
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
    void SetShowingStop(SyncController::ShowingStop stop);
    // Acknowledgements received are handed to `answered` (see
    // SyncController::SetAnswered).
    void SetAnswered(SyncController::Answered answered);

    // The two versions of a conflict reported, and the user's answer.
    std::optional<SyncController::ConflictSides> Sides(const SyncChange::Conflict& conflict);
    bool ResolveConflict(const SyncChange::Conflict& conflict, bool keepMine);

    bool HasAccount() const;
    // The controller while an account is set; null otherwise.
    SyncController* Controller() const { return m_controller.get(); }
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
    void calendarsListed(const QList<CalendarLocator::Calendar>& calendars);

private:
    SyncController& MakeController();
    void Stop();
    // The account and password go to the controller (a sync starts).
    void UseAccount(const CalendarAccount& account, const QString& password);
    void GiveDocument();
    void OnStatus(const SyncController::Status& status);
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
    SyncController::ShowingStop m_showingStop;
    SyncController::Answered m_answered;

    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<SyncController> m_controller;
    std::unique_ptr<DavClient> m_listClient;
    std::unique_ptr<CalendarLocator> m_locator;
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
