#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>

#include "app/calendaraccount.h"
#include "app/config/settingsdlg.h"
#include "app/syncui/conflictdlg.h"
#include "app/tools/stopwatchdlg.h"
#include "app/tools/symbolsdlg.h"
#include "platform/autostartentry.h"
#include "sync/syncoutcome.h"

class PluginList;
class ProgramCore;
class QWidget;
struct CSettingsCopy;

// The main window's own dialogs: Tools > Configuration, Tools > Stopwatch,
// Tools > Special symbols, Help > About, and the choice between two versions
// of a reminder a calendar sync found changed on both sides. Each opens once at a time, modal
// to the window but without a loop of its own, so the tick goes on.
class FrameDialogs : public QObject {
    Q_OBJECT

public:
    // `applySkin` loads the skin of a path into the window.
    FrameDialogs(QWidget& window, ProgramCore& core, const PluginList& plugins,
                 AutostartEntry autostart, std::function<void(const QString&)> applySkin);

    void OnConfiguration();
    void OnStopwatch();
    void OnSpecialSymbols();
    void OnAbout();

    // The open dialogs, or null.
    CSettingsDlg* Settings() const { return m_settings.data(); }
    CStopWatchDlg* Stopwatch() const { return m_stopwatch.data(); }
    CSpecialSymDlg* Symbols() const { return m_symbols.data(); }
    // The conflict of a calendar sync being asked about, or null.
    CConflictDlg* Conflict() const { return m_conflict.data(); }

signals:
    // The Calendar account page's requests, with the account as typed there
    // and the password typed (empty: the stored one is meant). Whoever
    // answers gives the outcome to Settings()->AccountPage().
    void syncNowRequested(const CalendarAccount& account, const QString& password);
    void calendarListRequested(const CalendarAccount& account, const QString& password);

private:
    // The configuration dialog was closed with OK: its values reach the
    // settings and the document, and the skin and the on-screen windows take
    // their new look at once.
    void ApplyConfiguration(const CSettingsCopy& copy);
    // The account page shows how the sync stands and where the password is,
    // and passes its requests on.
    void ConnectAccountPage(CSetAccountDlgBar& page);
    // A password typed goes to the password store under the account's name;
    // a password kept under a name the account no longer has follows it.
    void KeepAccountPassword(const CalendarAccount& before, const CSettingsCopy& copy);
    // A conflict a sync found is asked about, one at a time, without holding
    // up the tick; the user's choice goes back to the sync.
    void OnConflict(const SyncChange::Conflict& conflict);
    void AskNextConflict();

    QWidget& m_window;
    ProgramCore& m_core;
    const PluginList& m_plugins;
    std::function<void(const QString&)> m_applySkin;
    AutostartEntry m_autostart;
    QPointer<CSettingsDlg> m_settings;
    QPointer<CStopWatchDlg> m_stopwatch;
    QPointer<CSpecialSymDlg> m_symbols;
    QPointer<CConflictDlg> m_conflict;
    std::deque<SyncChange::Conflict> m_conflicts;
};
