#include "app/core/programcore.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

#include "alarm/alarmengine.h"
#include "alarm/dialogs/postponedlg.h"
#include "alarm/dialogs/turnoffcontroller.h"
#include "alarm/postponefromnow.h"
#include "app/afteractionperformer.h"
#include "app/appsettings.h"
#include "app/commandids.h"
#include "app/core/alarmnotificationrelay.h"
#include "app/core/calendarexchange.h"
#include "app/core/calendarsynclink.h"
#include "app/core/currentscreen.h"
#include "app/core/desktopalarmhost.h"
#include "app/core/desktopkeys.h"
#include "app/core/documentkeeper.h"
#include "app/core/documentsession.h"
#include "app/core/missedreminderwatch.h"
#include "app/core/notifierlist.h"
#include "app/core/pulserest.h"
#include "app/musiccontrol.h"
#include "app/osdsettings.h"
#include "app/quickpaste.h"
#include "app/screenpixelmap.h"
#include "app/textplaceholders.h"
#include "app/tray/systemtray.h"
#include "app/tray/trayhostwatch.h"
#include "app/wallpapersettings.h"
#include "app/windowplacement.h"
#include "clock/clockstatic.h"
#include "clock/textstatic.h"
#include "desktop/desktopskins.h"
#include "desktop/wallpaperchanger.h"
#include "model/alarmdoc.h"
#include "model/localzone.h"
#include "platform/desktopnotifications.h"
#include "platform/linuxprogramlauncher.h"
#include "platform/mprisplayer.h"
#include "platform/sound/loadedalarmsound.h"
#include "platform/speechlibrary.h"
#include "platform/wallpapersetter.h"
#include "platform/x11/desktopwallpaper.h"
#include "strings/stringtable.h"
#include "sync/loadedpasswordstore.h"

namespace {

// Returns the allocator's free pages to the system.
void ReleaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

constexpr int kClockWidth = 400;
constexpr int kClockHeight = 30;

}  // namespace

ProgramCore::ProgramCore(Parts parts, QObject* parent)
    : QObject(parent),
      m_settings(parts.settings),
      m_doc(parts.doc),
      m_session(parts.session),
      m_clock(parts.clock),
      m_skins(parts.skins),
      m_afterActions(parts.afterActions),
      m_privateLibraries(std::move(parts.privateLibraries)),
      m_keeper(std::make_unique<DocumentKeeper>(m_doc, m_session, parts.recoveryFile)) {
    BuildDesktopParts();

    m_engine = std::make_unique<AlarmEngine>(m_doc, m_clock, *m_host);

    // The dialog acts on the reminders it was opened for and on no others.
    m_turnOff = std::make_unique<TurnOffController>(
        m_clock, [this] { return m_engine->ShowingReminders(); },
        [this](const std::vector<ShowingReminder>& which, bool execute, int32_t seconds) {
            return StopAlarms(which, execute, seconds);
        },
        nullptr);
    m_turnOff->SetTextSource([](const QString& key) {
        return StringTable::Instance().Dialog(QStringLiteral("postpone"), key);
    });
    m_notificationRelay = std::make_unique<AlarmNotificationRelay>(
        *m_notifications, [this] { return m_engine->ShowingReminders(); },
        [this](const std::vector<ShowingReminder>& which, int32_t seconds) {
            return StopAlarmsFromNow(which, seconds);
        });
    connect(m_notifiers.get(), &NotifierList::turnOffRequested, this, &ProgramCore::OnTurnOff);
    connect(m_notifiers.get(), &NotifierList::dismissRequested, this,
            [this] { StopAlarms(m_engine->ShowingReminders(), false, 0); });

    m_passwords = std::make_unique<LoadedPasswordStore>();

    // Reminders missed while asleep or off, the sleep lock and the wake-up.
    m_missed = std::make_unique<MissedReminderWatch>(
        MissedReminderWatch::Parts{m_doc, m_session, *m_engine, m_clock},
        MissedReminderWatch::Backends::System());
    m_missed->SetClockArea([this] { return ClockArea(); });
    // Alarms nobody answered wait in "Missed reminders": the tray says so.
    connect(m_missed.get(), &MissedReminderWatch::waitingChanged, this, [this] {
        const int count = m_missed->NotAnsweredCount();
        m_tray->SetWaiting(
            count, StringTable::Instance()
                       .Dialog(QStringLiteral("missedReminders"), QStringLiteral("trayNote"))
                       .arg(count));
    });

    m_keys = std::make_unique<DesktopKeys>(m_commands,
                                           [this](const QString& error) { ShowError(error); });

    connect(&m_pulse, &SecondPulse::pulse, this, &ProgramCore::OnPulse);
    // A window that takes the keyboard means the user is at work: the
    // pulse stops resting, and the next tick sees what they opened.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { m_pulse.Wake(); });

    m_calendar = std::make_unique<CalendarExchange>(m_doc);
    m_doc.SetUpdateListener([this] {
        m_pulse.Wake();
        emit documentUpdated();
    });
    connect(&m_session, &DocumentSession::documentChanged, this, [this] {
        m_pulse.Wake();
        RestoreRecordExtras();
    });
    connect(&m_session, &DocumentSession::written, this, &ProgramCore::SaveRecordExtras);
    RestoreRecordExtras();
    LinkCalendarSync();
}

void ProgramCore::LinkCalendarSync() {
    m_sync = std::make_unique<CalendarSyncLink>(
        CalendarSyncLink::Parts{m_settings,
                                m_doc,
                                m_session,
                                *m_passwords,
                                m_clock,
                                [this](QString* error) { return m_keeper->WriteNow(error); },
                                {}});
    m_sync->SetShowingStop(
        [this](const std::vector<size_t>& reminders) { StopTurnedOffElsewhere(reminders); });
    m_sync->SetAnswered([this](size_t reminder, const DateTime& when) {
        m_missed->AnsweredElsewhere(reminder, when);
    });
    connect(m_keeper.get(), &DocumentKeeper::modified, m_sync.get(),
            &CalendarSyncLink::DocumentModified);
    connect(&m_session, &DocumentSession::documentChanged, m_sync.get(),
            &CalendarSyncLink::DocumentReplaced);
    connect(m_missed.get(), &MissedReminderWatch::wokeUp, m_sync.get(),
            [this] { m_sync->SyncNow(); });
    // Put off from the missed list, as from the alarm: a snooze of that
    // occurrence, never a new start of the series.
    connect(m_missed.get(), &MissedReminderWatch::reminderPostponed, m_sync.get(),
            &CalendarSyncLink::NotePostponed);
    connect(m_sync.get(), &CalendarSyncLink::statusChanged, this, [this](const SyncStatus& status) {
        m_host->SetSyncStatus(status);
        // The tray tip tells it at once.
        m_engine->RefreshDay();
    });
}

void ProgramCore::StopTurnedOffElsewhere(const std::vector<size_t>& reminders) {
    std::vector<ShowingReminder> which;
    for (const ShowingReminder& showing : m_engine->ShowingReminders()) {
        for (const size_t index : reminders) {
            if (index < m_doc.GetAlarmCount() && showing.alarm == m_doc.AlarmAt(index)) {
                which.push_back(showing);
            }
        }
    }
    // Its exit action ran where it was turned off.
    StopAlarms(which, false, 0);
}

PasswordStore& ProgramCore::Passwords() const {
    return *m_passwords;
}

ProgramCore::~ProgramCore() {
    ShutDown();
    m_doc.SetUpdateListener({});
}

void ProgramCore::BuildDesktopParts() {
    const ScreenInfo screen = CurrentScreenInfo();
    m_tray = std::make_unique<CSystemTray>(m_clock);
    m_tray->SetTooltipText(QStringLiteral("Будильник"));
    m_tray->SetMenuDefaultItem(1);
    connect(m_tray.get(), &CSystemTray::commandTriggered, &m_commands, &CommandTable::Run);
    connect(m_tray->Menu(), &QMenu::aboutToShow, this, [this] { UpdateTrayMenu(); });
    WatchTrayHost();

    m_notifications = std::make_unique<DesktopNotifications>(QDBusConnection::sessionBus());
    m_notifiers = std::make_unique<NotifierList>(m_skins);

    m_wallpaperSetter = MakeSessionWallpaperSetter();
    m_wallpaper = std::make_unique<WallpaperChanger>(screen.width, screen.height,
                                                     QDir::currentPath().toStdString(), m_clock,
                                                     m_wallpaperSetter.get());
    m_wallpaper->SetSettingsStore([this] { return WallpaperSettings::FromSettings(m_settings); },
                                  [this](const CWallpaperContext& context) {
                                      WallpaperSettings::ToSettings(context, m_settings);
                                  });
    m_wallpaper->SetDocument(&m_doc);
    m_wallpaper->SetSkins(&m_skins);

    m_player = std::make_unique<MprisPlayer>(QDBusConnection::sessionBus(),
                                             [this] { return m_settings.PlayerProgram; });
    // When no player answers, the program plays the alarm's file itself,
    // with the sound system loaded then.
    m_sound = std::make_unique<LoadedAlarmSound>(m_privateLibraries.toStdString());
    m_music = std::make_unique<MusicControl>(*m_player, m_settings, m_sound.get());
    m_music->SetFailureSink([this](const std::string& file) { m_host->ShowSoundFailure(file); });
    m_speech =
        std::make_unique<SpeechLibrary>(m_settings.Language, m_privateLibraries.toStdString());
    m_launcher = std::make_unique<LinuxProgramLauncher>();

    m_host = std::make_unique<DesktopAlarmHost>(
        DesktopAlarmHost::Parts{m_settings, m_clock, *m_tray, *m_notifiers, *m_wallpaper, *m_music,
                                *m_speech, *m_launcher},
        [this](const std::string& message) { ShowError(QString::fromStdString(message)); },
        [this](int32_t code) { m_afterActions.Perform(code); });
    m_host->SetClockArea([this] { return ClockArea(); });
}

QRect ProgramCore::ClockArea() const {
    return m_clockWindow && m_settings.isClockVisible && m_clockWindow->isVisible()
               ? m_clockWindow->geometry()
               : QRect();
}

void ProgramCore::WatchTrayHost() {
    m_trayWatch = new TrayHostWatch(QDBusConnection::sessionBus(), {}, this);
    connect(m_trayWatch, &TrayHostWatch::availabilityChanged, this, &ProgramCore::OnTrayHost);
    // A panel that comes back after a restart has forgotten our icon.
    connect(m_trayWatch, &TrayHostWatch::watcherRegistered, m_tray.get(), &CSystemTray::Recreate);
    OnTrayHost(m_trayWatch->IsAvailable());
}

void ProgramCore::OnTrayHost(bool available) {
    if (!m_tray->HasIcon()) {
        // The icon is made for the kind of tray there is when it is first
        // made: panels of status notifier items activate it with one click.
        m_tray->SetSingleClickActivates(m_trayWatch->HasStatusNotifierHost());
    }
    m_tray->OnHostAvailability(available);
}

void ProgramCore::UpdateTrayMenu() {
    for (QAction* action : m_tray->Menu()->actions()) {
        const int id = action->data().toInt();
        if (id == kCmdShowHide) {
            // Checked while the window shows: the entry offers the other way.
            action->setText(
                StringTable::Instance().Get(m_commands.IsChecked(id) ? kStrHide : kStrShow));
        } else if (m_commands.IsCheckable(id)) {
            action->setCheckable(true);
            action->setChecked(m_commands.IsChecked(id));
        }
    }
}

void ProgramCore::SetDialogParent(QWidget* parent) {
    m_session.SetDialogParent(parent);
    m_calendar->SetDialogParent(parent);
    m_missed->SetDialogParent(parent);
    m_keeper->SetDialogParent(parent);
    m_keys->SetDialogParent(parent);
}

void ProgramCore::Start() {
    if (m_started) {
        return;
    }
    m_started = true;
    ShowClock(m_settings.isClockVisible);
    m_keys->Register();
    m_pulse.Start();
    m_engine->RefreshDay();
    m_tray->ShowIcon();
    m_notifiers->CreateNotifiers();
    m_missed->Start();
    m_sync->ApplyAccount();
    // Start-up reads the document, the skins and the fonts and leaves freed
    // memory in the allocator's arenas; the program then idles for hours, so
    // it goes back to the system once the start is done.
    QTimer::singleShot(0, this, [] { ReleaseFreedMemory(); });
}

void ProgramCore::RestoreRecordExtras() {
    QString error;
    m_extras.Restore(m_session.Path(), m_doc, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "zorvane: %s\n", qPrintable(error));
    }
}

void ProgramCore::SaveRecordExtras() {
    QString error;
    if (!m_extras.Save(m_session.Path(), m_doc, &error)) {
        std::fprintf(stderr, "zorvane: %s\n", qPrintable(error));
    }
}

void ProgramCore::StoreWindowPositions() {
    // Kept in the screen's pixels, so they hold at any scale.
    const ScreenPixelMap screens = ScreenPixelMap::Current();
    if (m_clockWindow) {
        const QPoint at = screens.ToStored(m_clockWindow->pos());
        m_settings.ClockPositionX = at.x();
        m_settings.ClockPositionY = at.y();
    }
    if (CTextStatic* text = m_host->TextWindow()) {
        const QPoint at = screens.ToStored(text->pos());
        m_settings.TextPositionX = at.x();
        m_settings.TextPositionY = at.y();
    }
}

void ProgramCore::ShutDown() {
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    // Whatever the way out, the user's last change is on disk; a calendar
    // still being read is not added.
    m_keeper->Flush();
    m_calendar->CancelImport();
    m_pulse.Stop();
    StoreWindowPositions();
    m_tray->RemoveIcon();
    m_notifiers->DestroyAll();
    m_keys->Unregister();
    if (m_clockWindow) {
        m_clockWindow->hide();
    }
    m_host->HideAlarmText();
    m_missed->Stop();
    m_sync->Close();
}

const QStringList& ProgramCore::HotkeyErrors() const {
    return m_keys->Errors();
}

void ProgramCore::ShowClock(bool visible) {
    m_pulse.Wake();
    if (!m_clockWindow && !visible) {
        // Made when first shown: a hidden clock would only hold its fonts.
        m_settings.isClockVisible = false;
        UpdatePulseRate();
        return;
    }
    if (!m_clockWindow) {
        const QPoint stored = ScreenPixelMap::Current().ToLogical(
            QPoint(m_settings.ClockPositionX, m_settings.ClockPositionY));
        const WindowPlacement at =
            WindowPlacement::ForClock(stored.x(), stored.y(), CurrentScreenInfo());
        m_clockWindow = std::make_unique<CClockStatic>(m_clock);
        m_clockWindow->SetExpander([this](const std::string& format) {
            return ExpandFormat(format, m_doc, m_clock.Now(), m_music.get());
        });
        m_clockWindow->SetFormat(QString::fromStdString(m_settings.ClockFormat));
        ApplyOsdLook(*m_clockWindow, ClockLookOf(m_settings));
        // No window owns it: the clock stays on screen while the main window
        // is hidden in the tray.
        m_clockWindow->Create(nullptr, QStringLiteral("AlarmClock"),
                              QRect(at.left, at.top, kClockWidth, kClockHeight));
    }
    m_settings.isClockVisible = visible;
    if (visible) {
        // The clock's countdown never runs out: it stays until hidden here.
        m_clockWindow->Show(0xFFFFFFFFu);
        m_clockWindow->OnClockTimer();
    } else {
        m_clockWindow->Hide();
    }
    UpdatePulseRate();
}

void ProgramCore::SetLanguage(int language) {
    m_settings.Language = language;
    StringTable::Instance().SetLanguage(language);
    m_speech->SetLanguage(language);
    // The tray tip's date follows the language.
    m_engine->RefreshDay();
}

void ProgramCore::ApplySettings(bool documentValuesChanged) {
    m_pulse.Wake();
    m_doc.SetDefaultShowSeconds(m_settings.ShowTime);
    m_engine->SetShowTime(m_settings.ShowTime);
    m_engine->RefreshDay();
    if (documentValuesChanged) {
        m_keeper->KeepValues();
    }
    // The account, or its password, may have changed.
    if (m_started) {
        m_sync->ApplyAccount();
    }
    if (m_clockWindow) {
        ApplyOsdLook(*m_clockWindow, ClockLookOf(m_settings));
        m_clockWindow->SetFormat(QString::fromStdString(m_settings.ClockFormat));
        UpdatePulseRate();
        m_clockWindow->Refresh();
    }
    if (CTextStatic* text = m_host->TextWindow()) {
        ApplyOsdLook(*text, TextLookOf(m_settings));
        text->Refresh();
    }
}

bool ProgramCore::StopAlarms(const std::vector<ShowingReminder>& which, bool executeExitAction,
                             int32_t postponeSeconds) {
    // A postponement goes to the calendar as a snooze of the occurrence.
    std::vector<std::pair<size_t, DateTime>> postponed;
    if (postponeSeconds != 0) {
        for (size_t i = 0; i < m_doc.GetAlarmCount(); ++i) {
            for (const ShowingReminder& showing : which) {
                if (showing.alarm == m_doc.AlarmAt(i)) {
                    postponed.emplace_back(i, m_doc.AlarmAt(i)->m_dtTime);
                    break;
                }
            }
        }
    }
    if (!m_engine->StopAlarms(which, executeExitAction, postponeSeconds)) {
        return false;
    }
    for (const auto& [index, from] : postponed) {
        const DateTime& until = m_doc.AlarmAt(index)->m_dtTime;
        if (!until.SameAs(from)) {
            m_sync->NotePostponed(index, from, until);
        }
    }
    // Turned off or moved on: the reminders' stored state or time changed,
    // which the document keeps like any other change.
    m_doc.SetModifiedFlag();
    m_doc.UpdateAllViews();
    return true;
}

bool ProgramCore::StopAlarmsFromNow(const std::vector<ShowingReminder>& which,
                                    int32_t postponeSeconds) {
    if (postponeSeconds == 0) {
        return StopAlarms(which, false, 0);
    }
    // Each window start moves on by what brings it to now and the delay.
    bool stopped = false;
    for (const PostponeFromNow::Part& part :
         PostponeFromNow::Split(which, m_clock.Now(), postponeSeconds)) {
        stopped = StopAlarms(part.reminders, false, part.seconds) || stopped;
    }
    return stopped;
}

bool ProgramCore::StopShowingAlarms(int32_t postponeSeconds) {
    return StopAlarmsFromNow(m_engine->ShowingReminders(), postponeSeconds);
}

void ProgramCore::OnTurnOff() {
    if (m_engine->IsAlarmShowing()) {
        m_turnOff->OnTurnOff();
    }
}

bool ProgramCore::PasteQuickText(int index) {
    const QuickPasteText text = PasteQuickStringText(m_doc, index, m_music.get());
    if (!text.ok) {
        return false;
    }
    QApplication::clipboard()->setText(QString::fromStdString(text.text));
    // Only a window of this program that has the keyboard gets the paste;
    // in another program the user pastes the text there.
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        line->paste();
    } else if (auto* edit = qobject_cast<QTextEdit*>(focus)) {
        edit->paste();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        plain->paste();
    }
    return true;
}

void ProgramCore::ShowError(const QString& message) {
    auto* box = new QMessageBox(
        QMessageBox::Critical,
        StringTable::Instance().Dialog(QStringLiteral("frame"), QStringLiteral("error")), message,
        QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("ErrorBox"));
    // Not modal to the loop: the tick and the alarms go on while it is up.
    box->open();
}

void ProgramCore::OnPulse(bool wholeSecond) {
    if (wholeSecond) {
        OnTick();
    }
    // The tick may have ended the program (an after-alarm action): the
    // clock stays as the end left it.
    if (m_shutDown) {
        return;
    }
    if (m_clockWindow && m_settings.isClockVisible) {
        m_clockWindow->OnClockTimer();
    }
    if (wholeSecond) {
        RestPulse();
    }
}

void ProgramCore::RestPulse() {
    PulseRest rest;
    rest.now = m_clock.Now();
    rest.nextBusyTick = m_engine->NextBusyTick();
    rest.clockShown = m_clockWindow && m_settings.isClockVisible;
    rest.clockChangesOnlyOnMinutes = m_clockWindow && m_clockWindow->ChangesOnlyOnWholeMinutes();
    rest.wallpaperChanging = m_settings.WallpaperEnabled;
    rest.spokenStepMinutes = m_settings.IsSayTime ? m_settings.SayTimeRange : 0;
    rest.retryEachMinute = m_missed->WakeFailed();
    // A window of ours, a dialog or a menu: the user is at work. (The tray's
    // own window, where the tray is an X11 embedding, does not count.)
    rest.windowOpen = (m_windowOpen && m_windowOpen()) ||
                      QApplication::activeModalWidget() != nullptr ||
                      QApplication::activePopupWidget() != nullptr;
    m_restSeconds = m_pulse.Rest(RealSeconds(rest.Seconds()));
}

int64_t ProgramCore::RealSeconds(int64_t localSeconds) {
    if (localSeconds <= 1) {
        return localSeconds;
    }
    // The rest is counted in local time; where the clocks go forward before
    // it ends, as many fewer real seconds pass (going back, the wake-up only
    // comes early, and rests again).
    const std::time_t now = std::time(nullptr);
    const int32_t shift =
        LocalZone::At(now + localSeconds).utcOffset - LocalZone::At(now).utcOffset;
    return shift > 0 ? std::max<int64_t>(localSeconds - shift, 1) : localSeconds;
}

void ProgramCore::UpdatePulseRate() {
    m_pulse.SetHalfSeconds(m_clockWindow && m_settings.isClockVisible &&
                           m_clockWindow->NeedsHalfSeconds());
}

void ProgramCore::OnTick() {
    m_engine->SetShowTime(m_settings.ShowTime);
    m_engine->OnTimer();
    m_missed->OnTick(m_restSeconds);
    const std::vector<MissedReminder> unanswered = m_engine->TakeUnanswered();
    if (!unanswered.empty()) {
        m_missed->ReportUnanswered(unanswered);
    }
    m_tray->SetAlarmDefault(m_engine->IsAlarmShowing());
    m_turnOff->OnAlarmsChanged();
    // A reminder that waited behind one turned off starts while the alarm
    // goes on: the desktop's notification names it too.
    const bool started = m_engine->AlarmStarts() != m_alarmStarts;
    m_alarmStarts = m_engine->AlarmStarts();
    if (started) {
        // The moment it rang is kept with the document.
        SaveRecordExtras();
    }
    if (m_engine->IsAlarmShowing() != m_alarmWasShowing || (started && m_alarmWasShowing)) {
        m_alarmWasShowing = m_engine->IsAlarmShowing();
        m_notificationRelay->OnAlarmShowing(m_alarmWasShowing, m_settings.DesktopNotification);
    }
    emit ticked();
}
