/*
 * Opens and tracks the main window's dialogs. Each kind is held in a guarded pointer, so a second
 * request raises the open dialog, and each one deletes itself when closed. The settings dialog
 * edits a shared copy of the settings; on accept, that copy is applied to the core, the document,
 * the skin, the autostart entry and the stored password. The account page's requests go out
 * through this object's signals to the core's sync link, and the answers reach the page only while
 * it is open. Sync conflicts are queued and asked one dialog at a time.
 */
#include "app/frame/framedialogs.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <tuple>

#include "app/appsettings.h"
#include "app/config/setaccountdlgbar.h"
#include "app/config/setcommondlgbar.h"
#include "app/config/settingscopy.h"
#include "app/config/settingsdlg.h"
#include "app/core/calendarsynclink.h"
#include "app/core/desktopalarmhost.h"
#include "app/core/missedreminderwatch.h"
#include "app/core/programcore.h"
#include "app/syncui/conflictdlg.h"
#include "app/tools/stopwatchdlg.h"
#include "app/tools/symbolsdlg.h"
#include "app/tray/syncstatustext.h"
#include "desktop/desktopskins.h"
#include "model/alarmdoc.h"
#include "model/clock.h"
#include "platform/passwordstore.h"
#include "strings/stringtable.h"

namespace {

// Brings a dialog that is open already to the front; false when none is.
template <typename Dialog>
bool RaiseOpen(const QPointer<Dialog>& dialog) {
    // A QPointer reads null once its dialog has been deleted, which WA_DeleteOnClose does after
    // the dialog closes.
    if (!dialog) {
        return false;
    }
    dialog->raise();
    dialog->activateWindow();
    return true;
}

}  // namespace

FrameDialogs::FrameDialogs(QWidget& window, ProgramCore& core, const PluginList& plugins,
                           AutostartEntry autostart, std::function<void(const QString&)> applySkin)
    : QObject(&window),
      m_window(window),
      m_core(core),
      m_plugins(plugins),
      m_applySkin(std::move(applySkin)),
      m_autostart(std::move(autostart)) {
    // A refusal that arrives while no settings dialog is open is not kept here; OnConfiguration
    // reads the current state from the core instead.
    connect(&m_core.Missed(), &MissedReminderWatch::wakeRefused, this, [this] {
        if (m_settings) {
            m_settings->GeneralPage()->SetWakeRefused(true);
        }
    });
    // The account page's requests are the core's to answer; the page shows
    // the answers while it is open.
    CalendarSyncLink& sync = m_core.Sync();
    // Forwarded signal to signal, so the page never calls the sync link itself.
    connect(this, &FrameDialogs::syncNowRequested, &sync, &CalendarSyncLink::SyncNowWith);
    connect(this, &FrameDialogs::calendarListRequested, &sync, &CalendarSyncLink::ListCalendars);
    // The answer also ends the busy state the page entered when it asked.
    connect(&sync, &CalendarSyncLink::requestAnswered, this, [this](const QString& result) {
        if (m_settings) {
            m_settings->AccountPage()->SetLastResult(result);
            m_settings->AccountPage()->SetBusy(false);
        }
    });
    connect(&sync, &CalendarSyncLink::calendarsListed, this,
            [this](const QList<FoundCalendar>& calendars) {
                if (!m_settings) {
                    return;
                }
                // Only each calendar's address, as text, and its name reach the page.
                QList<CalendarChoice> choices;
                for (const FoundCalendar& calendar : calendars) {
                    choices.append({calendar.url.toString(), calendar.name});
                }
                m_settings->AccountPage()->SetCalendars(choices);
            });
    connect(&sync, &CalendarSyncLink::conflictFound, this, &FrameDialogs::OnConflict);
}

void FrameDialogs::OnConflict(const SyncChange::Conflict& conflict) {
    // Queued first; a conflict that arrives while another is being asked waits until that dialog
    // finishes.
    m_conflicts.push_back(conflict);
    if (!m_conflict) {
        AskNextConflict();
    }
}

void FrameDialogs::AskNextConflict() {
    while (!m_conflicts.empty()) {
        // Copied before pop_front, which destroys the front element.
        const SyncChange::Conflict conflict = m_conflicts.front();
        m_conflicts.pop_front();
        // Answered meanwhile (the copy deleted, say): nothing to ask.
        const auto sides = m_core.Sync().Sides(conflict);
        if (!sides) {
            continue;
        }
        // Parented to the window and deleted on close; m_conflict tracks it so that OnConflict
        // does not open a second dialog while this one is up.
        auto* dialog = new CConflictDlg({sides->mineText, sides->mineTime},
                                        {sides->theirsText, sides->theirsTime}, &m_window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        m_conflict = dialog;
        // Only a choice resolves the conflict; closing the dialog any other way leaves it
        // unresolved.
        connect(dialog, &CConflictDlg::chosen, this, [this, conflict](CConflictDlg::Choice choice) {
            m_core.Sync().ResolveConflict(conflict, choice == CConflictDlg::Choice::kKeepMine);
        });
        // "Decide later" keeps both; the next conflict is asked then.
        connect(dialog, &QDialog::finished, this,
                [this] { QTimer::singleShot(0, this, &FrameDialogs::AskNextConflict); });
        // Not modal: the tick and the window go on while it is up.
        dialog->setWindowModality(Qt::NonModal);
        dialog->show();
        // Returns after opening one dialog; the rest of the queue is asked from the event loop
        // once that dialog finishes.
        return;
    }
}

void FrameDialogs::OnConfiguration() {
    if (RaiseOpen(m_settings)) {
        return;
    }
    ProgramCore& core = m_core;
    // Shared so that the accept handler, which runs after this method has returned, still reaches
    // the edited copy.
    auto copy = std::make_shared<CSettingsCopy>();
    copy->FillFrom(core.Settings(), core.Document());
    // Read once, so that the accept handler creates or removes the autostart entry only when the
    // user changed the choice.
    const bool launchedAtLogin = m_autostart.Exists();
    copy->LaunchAtLogin = launchedAtLogin;
    auto* dialog = new CSettingsDlg({core.GetClock(), core.Skins(), m_plugins}, *copy, &m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_settings = dialog;
    // Only acceptance applies the copy; a cancelled dialog leaves the settings as they were.
    connect(dialog, &QDialog::accepted, this, [this, copy, launchedAtLogin] {
        ApplyConfiguration(*copy);
        if (copy->LaunchAtLogin != launchedAtLogin) {
            QString error;
            const bool done =
                copy->LaunchAtLogin ? m_autostart.Create(&error) : m_autostart.Remove(&error);
            if (!done) {
                m_core.ShowError(error);
            }
        }
    });
    // Filled from the core's current state, because the wakeRefused connection reaches only a
    // dialog that is already open.
    dialog->GeneralPage()->SetWakeRefused(core.Missed().WakeRefused());
    ConnectAccountPage(*dialog->AccountPage());
    // Modal to the frame, but without a loop of its own: the tick goes on.
    dialog->open();
}

void FrameDialogs::ConnectAccountPage(CSetAccountDlgBar& page) {
    const CalendarAccount& account = m_core.Settings().SyncAccount;
    // With no account set, neither the last result nor the password's place is filled in.
    if (account.IsSet()) {
        page.SetLastResult(SyncStatusText(m_core.Host().GetSyncStatus(), m_core.GetClock().Now()));
        QPointer<CSetAccountDlgBar> shown(&page);
        // The read answers later through a callback, by which time the page may be gone; the
        // QPointer check skips the update then.
        m_core.Passwords().Read(account.PasswordKey(), [shown](const PasswordStore::Lookup& found) {
            if (shown) {
                shown->SetPasswordPlace(found.place);
            }
        });
    }
    // The page waits until the answer comes (requestAnswered).
    QPointer<CSetAccountDlgBar> shown(&page);
    const auto busy = [shown] {
        if (shown) {
            shown->SetBusy(true);
        }
    };
    // Both requests mark the page busy as they are forwarded; requestAnswered clears it.
    connect(&page, &CSetAccountDlgBar::syncNowRequested, this, busy);
    connect(&page, &CSetAccountDlgBar::calendarListRequested, this, busy);
    connect(&page, &CSetAccountDlgBar::syncNowRequested, this, &FrameDialogs::syncNowRequested);
    connect(&page, &CSetAccountDlgBar::calendarListRequested, this,
            &FrameDialogs::calendarListRequested);
}

void FrameDialogs::KeepAccountPassword(const CalendarAccount& before, const CSettingsCopy& copy) {
    PasswordStore* passwords = &m_core.Passwords();
    const CalendarAccount& after = copy.Account;
    const QString oldKey = before.IsSet() ? before.PasswordKey() : QString();
    const QString newKey = after.IsSet() ? after.PasswordKey() : QString();
    const auto ignoreWrite = [](PasswordStore::Place, const QString&) {};
    // A newly typed password is stored under the new key, but only when an account is still set.
    if (copy.NewPassword && !newKey.isEmpty()) {
        passwords->Write(newKey, *copy.NewPassword, ignoreWrite);
    }
    // Nothing more is needed when there was no old key or the key did not change.
    if (oldKey.isEmpty() || oldKey == newKey) {
        return;
    }
    // The old password is dropped outright when the account was cleared or a new password replaced
    // it.
    if (newKey.isEmpty() || copy.NewPassword) {
        passwords->Remove(oldKey, [] {});
        return;
    }
    // The same password under the new name (a user or address corrected),
    // then none under the old one.
    passwords->Read(oldKey,
                    [passwords, oldKey, newKey, ignoreWrite](const PasswordStore::Lookup& found) {
                        // Only a password that was actually found is copied; the old key is
                        // removed either way.
                        if (found.place != PasswordStore::Place::kNowhere) {
                            passwords->Write(newKey, found.password, ignoreWrite);
                        }
                        passwords->Remove(oldKey, [] {});
                    });
}

void FrameDialogs::ApplyConfiguration(const CSettingsCopy& copy) {
    ProgramCore& core = m_core;
    // Copied by value before CopyTo overwrites the settings, so the old password key is still
    // known.
    const CalendarAccount accountBefore = core.Settings().SyncAccount;
    copy.CopyTo(core.Settings());
    KeepAccountPassword(accountBefore, copy);
    // Not a change the user has to save: these values travel with the document.
    CAlarmDoc& doc = core.Document();
    const auto values = [&doc] {
        return std::make_tuple(doc.m_strDateFormat, doc.m_QuickStrings, doc.m_dtCountdown.ToIso());
    };
    const auto before = values();
    copy.CopyTo(doc);
    // The skin path is read after CopyTo, so the skin the user just chose is the one applied.
    core.Skins().MarkDefaults();
    m_applySkin(QString::fromStdString(core.Settings().SkinPath));
    // True only when the date format, the quick strings or the countdown changed; for example,
    // changing just the skin passes false.
    core.ApplySettings(values() != before);
}

void FrameDialogs::OnStopwatch() {
    if (RaiseOpen(m_stopwatch)) {
        return;
    }
    // Follows the same pattern as the settings dialog: a second request raised the open one above
    // instead of reaching here.
    auto* dialog = new CStopWatchDlg(&m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_stopwatch = dialog;
    // open() shows the dialog window-modal and returns at once.
    dialog->open();
}

void FrameDialogs::OnSpecialSymbols() {
    if (RaiseOpen(m_symbols)) {
        return;
    }
    auto* dialog = new CSpecialSymDlg(&m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_symbols = dialog;
    dialog->open();
}

void FrameDialogs::OnAbout() {
    const StringTable& strings = StringTable::Instance();
    // Opened without a loop of its own: a screen reader's press on the menu
    // item gets its answer at once, and the frame keeps ticking.
    auto* box = new QMessageBox(QMessageBox::Information,
                                strings.Dialog(QStringLiteral("about"), QStringLiteral("title")),
                                strings.Dialog(QStringLiteral("about"), QStringLiteral("text"))
                                    .arg(QCoreApplication::applicationVersion()),
                                QMessageBox::Ok, &m_window);
    box->setObjectName(QStringLiteral("aboutBox"));
    // The box takes the main window's icon at 64 by 64 pixels.
    box->setIconPixmap(m_window.windowIcon().pixmap(64, 64));
    // Not tracked in a member: each About request opens a new box, deleted when it closes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
