#include "app/frame/mainframe.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QUrl>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>

#include "alarm/alarmengine.h"
#include "alarm/dialogs/postponedlg.h"
#include "alarm/dialogs/turnoffcontroller.h"
#include "alarm/lists/listcommandrules.h"
#include "alarm/lists/listsdlg.h"
#include "app/afteractionperformer.h"
#include "app/appsettings.h"
#include "app/commandids.h"
#include "app/config/setcommondlgbar.h"
#include "app/config/settingscopy.h"
#include "app/config/settingsdlg.h"
#include "app/frame/alarmapp.h"
#include "app/frame/calendarexchange.h"
#include "app/frame/currentscreen.h"
#include "app/frame/desktopalarmhost.h"
#include "app/frame/documentsession.h"
#include "app/frame/framepanes.h"
#include "app/frame/frametitle.h"
#include "app/frame/menubuilder.h"
#include "app/frame/missedreminderwatch.h"
#include "app/frame/notifierlist.h"
#include "app/frame/pulserest.h"
#include "app/frame/recentfilemenu.h"
#include "app/musiccontrol.h"
#include "app/osdsettings.h"
#include "app/quickpaste.h"
#include "app/textplaceholders.h"
#include "app/tray/systemtray.h"
#include "app/tray/trayhostwatch.h"
#include "app/wallpapersettings.h"
#include "app/windowplacement.h"
#include "clock/clockstatic.h"
#include "desktop/desktopskins.h"
#include "desktop/wallpaperchanger.h"
#include "platform/autostartentry.h"
#include "platform/desktopnotifications.h"
#include "platform/hotkeys/globalhotkeys.h"
#include "platform/hotkeys/globalshortcutsportal.h"
#include "platform/linuxprogramlauncher.h"
#include "platform/mprisplayer.h"
#include "platform/sessionkind.h"
#include "platform/sound/loadedalarmsound.h"
#include "platform/speechlibrary.h"
#include "platform/wallpapersetter.h"
#include "platform/x11/desktopwallpaper.h"
#include "skin/profile.h"
#include "strings/stringtable.h"
#include "view/alarmview.h"

namespace {

// Returns the allocator's free pages to the system.
void ReleaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

constexpr int kBaseWidth = 380;
constexpr int kBaseHeight = 230;
constexpr int kTallMenuHeight = 240;
constexpr int kTallMenuBar = 19;
constexpr int kClockWidth = 400;
constexpr int kClockHeight = 30;

QString FrameText(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("frame"), QString::fromLatin1(key));
}

// The buttons of an alarm's desktop notification.
constexpr char kNotificationTurnOff[] = "turnoff";
constexpr char kNotificationPostpone[] = "postpone5";
constexpr int kNotificationPostponeSeconds = 5 * 60;

bool IsDocumentUrl(const QUrl& url) {
    return url.isLocalFile() &&
           url.toLocalFile().endsWith(QStringLiteral(".alr"), Qt::CaseInsensitive);
}

}  // namespace

CMainFrame::CMainFrame(CAlarmApp& app)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      m_app(app),
      m_settings(app.Settings()),
      m_doc(app.Document()) {
    setObjectName(QStringLiteral("Zorvane2"));
    // The program's icon in every size it has, as the program gives it to all
    // its windows; a frame made without it (in tests) takes the large one.
    setWindowIcon(QApplication::windowIcon().isNull() ? QIcon(QStringLiteral(":/icons/zorvane.png"))
                                                      : QApplication::windowIcon());
    setAcceptDrops(true);

    m_view = new CAlarmView(m_doc, app.GetClock(), this);
    m_view->setObjectName(QStringLiteral("AlarmView"));
    setCentralWidget(m_view);
    m_view->OnInitialUpdate();

    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->showMessage(FrameText("ready"));
    statusBar()->hide();

    ReloadMenu();
    m_panes = std::make_unique<FramePanes>(*m_view, [this] { return m_lists.get(); });
    AddAccelerators();

    const ScreenInfo screen = CurrentScreenInfo();
    const int width = std::min(kBaseWidth * screen.dpiX / 96, screen.width);
    const int baseHeight =
        menuBar()->sizeHint().height() >= kTallMenuBar ? kTallMenuHeight : kBaseHeight;
    const int height = baseHeight * screen.dpiY / 96;
    setFixedSize(width, height);
    // The frame is placed whole on the screen at its real size, title bar and
    // borders included (the window manager's own are not known before it is
    // shown: the style's stand in for them).
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const WindowPlacement at =
        WindowPlacement::ForMainFrame(m_settings.MainPositionX, m_settings.MainPositionY,
                                      width + 2 * border, height + titleBar + border, screen);
    move(at.left, at.top);

    const Clock& clock = app.GetClock();
    m_tray = std::make_unique<CSystemTray>(clock);
    // What the tray's tip says (today and its notes) is the window's
    // description for a screen reader, which never sees the tray's tip.
    connect(m_tray.get(), &CSystemTray::tooltipChanged, this, &QWidget::setAccessibleDescription);
    m_tray->SetTooltipText(QStringLiteral("Будильник"));
    m_tray->SetMenuDefaultItem(1);
    connect(m_tray.get(), &CSystemTray::commandTriggered, this, &CMainFrame::OnCommand);
    connect(m_tray->Menu(), &QMenu::aboutToShow, this, &CMainFrame::UpdateTrayMenu);
    WatchTrayHost();

    m_notifications = std::make_unique<DesktopNotifications>(QDBusConnection::sessionBus());
    connect(m_notifications.get(), &DesktopNotifications::actionInvoked, this,
            &CMainFrame::OnNotificationAction);

    m_notifiers = std::make_unique<NotifierList>(app.Skins());
    connect(m_notifiers.get(), &NotifierList::turnOffRequested, this, &CMainFrame::OnTurnOff);
    connect(m_notifiers.get(), &NotifierList::dismissRequested, this,
            [this] { m_engine->StopAlarms(false, 0); });

    m_wallpaperSetter = MakeSessionWallpaperSetter();
    m_wallpaper = std::make_unique<WallpaperChanger>(screen.width, screen.height,
                                                     QDir::currentPath().toStdString(), clock,
                                                     m_wallpaperSetter.get());
    m_wallpaper->SetSettingsStore([this] { return WallpaperSettings::FromSettings(m_settings); },
                                  [this](const CWallpaperContext& context) {
                                      WallpaperSettings::ToSettings(context, m_settings);
                                  });
    m_wallpaper->SetDocument(&m_doc);
    m_wallpaper->SetSkins(&app.Skins());

    m_player = std::make_unique<MprisPlayer>(QDBusConnection::sessionBus(),
                                             [this] { return m_settings.WinampPath; });
    // When no player answers, the program plays the alarm's file itself,
    // with the sound system loaded then.
    m_sound = std::make_unique<LoadedAlarmSound>(app.PrivateLibraryFolder().toStdString());
    m_music = std::make_unique<MusicControl>(*m_player, m_settings, m_sound.get());
    m_music->SetFailureSink([this](const std::string& file) { m_host->ShowSoundFailure(file); });
    m_speech = std::make_unique<SpeechLibrary>(m_settings.Language,
                                               app.PrivateLibraryFolder().toStdString());
    m_launcher = std::make_unique<LinuxProgramLauncher>();

    m_host = std::make_unique<DesktopAlarmHost>(
        DesktopAlarmHost::Parts{m_settings, clock, *m_tray, *m_notifiers, *m_wallpaper, *m_music,
                                *m_speech, *m_launcher},
        [this](const std::string& message) { ShowError(QString::fromStdString(message)); },
        [this](int32_t code) { m_app.AfterActions().Perform(code); });
    m_engine = std::make_unique<AlarmEngine>(m_doc, clock, *m_host);

    // The dialog acts on the reminders it was opened for and on no others.
    m_turnOff = std::make_unique<TurnOffController>(
        clock, [this] { return m_engine->ShowingReminders(); },
        [this](const std::vector<ShowingReminder>& which, bool execute, int32_t seconds) {
            return m_engine->StopAlarms(which, execute, seconds);
        },
        nullptr);
    m_turnOff->SetTextSource([](const QString& key) {
        return StringTable::Instance().Dialog(QStringLiteral("postpone"), key);
    });

    // Reminders missed while asleep or off, the sleep lock and the wake-up.
    m_missed = std::make_unique<MissedReminderWatch>(
        MissedReminderWatch::Parts{m_doc, m_app.Session(), *m_engine, clock},
        MissedReminderWatch::Backends::System(), this);
    connect(m_missed.get(), &MissedReminderWatch::wakeRefused, this, [this] {
        if (m_settingsDlg) {
            m_settingsDlg->GeneralPage()->SetWakeRefused(true);
        }
    });

    m_hotkeys = std::make_unique<GlobalHotkeys>();
    connect(m_hotkeys.get(), &GlobalHotkeys::hotkeyPressed, this, &CMainFrame::OnHotKey);

    connect(&m_pulse, &SecondPulse::pulse, this, &CMainFrame::OnPulse);
    // A window that takes the keyboard means the user is at work: the
    // pulse stops resting, and the next tick sees what they opened.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { m_pulse.Wake(); });

    connect(&StringTable::Instance(), &StringTable::languageChanged, this, &CMainFrame::ReloadMenu);
    m_calendar = std::make_unique<CalendarExchange>(m_doc);
    m_calendar->SetDialogParent(this);
    m_doc.SetUpdateListener([this] { OnDocumentChanged(); });
    connect(m_view, &CAlarmView::notesRequested, this,
            [this](const DateTime& date) { ListsWindow()->OnCalendarRequest(date); });
    connect(&m_app.Session(), &DocumentSession::documentChanged, this,
            &CMainFrame::OnDocumentChanged);
}

CMainFrame::~CMainFrame() {
    OnDestroy();
    m_doc.SetUpdateListener({});
}

void CMainFrame::WatchTrayHost() {
    m_trayWatch = new TrayHostWatch(QDBusConnection::sessionBus(), {}, this);
    connect(m_trayWatch, &TrayHostWatch::availabilityChanged, this, &CMainFrame::OnTrayHost);
    // A panel that comes back after a restart has forgotten our icon.
    connect(m_trayWatch, &TrayHostWatch::watcherRegistered, m_tray.get(), &CSystemTray::Recreate);
    OnTrayHost(m_trayWatch->IsAvailable());
}

void CMainFrame::OnTrayHost(bool available) {
    if (!m_tray->HasIcon()) {
        // The icon is made for the kind of tray there is when it is first
        // made: panels of status notifier items activate it with one click.
        m_tray->SetSingleClickActivates(m_trayWatch->HasStatusNotifierHost());
    }
    m_tray->OnHostAvailability(available);
}

void CMainFrame::ActivateFrame(bool visible) {
    if (!m_activated) {
        m_activated = true;
        ShowClock(m_settings.isClockVisible);
        if (SessionKind::Current().IsWayland()) {
            // An X11 grab under XWayland would fire only while one of our
            // own windows has the focus: the desktop binds the keys instead.
            BindDesktopShortcuts();
        } else if (!GlobalHotkeys::HotkeysRegistered()) {
            const StringTable& strings = StringTable::Instance();
            m_hotkeyErrors = m_hotkeys->RegisterAll(
                strings.Dialog(QStringLiteral("hotkeyError"), QStringLiteral("text")));
            for (const QString& error : m_hotkeyErrors) {
                ShowError(error);
            }
        }
        m_pulse.Start();
        m_engine->RefreshDay();
        m_tray->ShowIcon();
        m_notifiers->CreateNotifiers();
        m_missed->Start();
        // Start-up reads the document, the skins and the fonts and leaves
        // freed memory in the allocator's arenas; the program then idles for
        // hours, so it goes back to the system once the start is done.
        QTimer::singleShot(0, this, [] { ReleaseFreedMemory(); });
    }
    ShowFrame(visible);
    OnUpdateFrameTitle();
    ReloadMenu();
    ApplySkin(QString::fromStdString(m_settings.SkinPath));
}

void CMainFrame::CreateListsWindow() {
    if (m_lists) {
        return;
    }
    // A window of its own, not a child of the frame: it is shown and hidden
    // with the frame by the frame's own rules.
    m_lists = std::make_unique<CListsDlg>(m_doc, m_app.GetClock());
    m_lists->setWindowIcon(windowIcon());
    connect(m_lists.get(), &CListsDlg::dayNotesChanged, this, &CMainFrame::OnDayNotesChanged);
    connect(m_lists.get(), &CListsDlg::closed, this, [this] {
        m_listsVisible = false;
        UpdateMenuStates();
    });
    // What was done to the last document cannot be undone in another.
    connect(&m_app.Session(), &DocumentSession::documentChanged, m_lists.get(),
            &CListsDlg::ForgetUndo);
    m_lists->addActions(m_sharedAccelerators);
    if (m_skin) {
        m_lists->ApplySkin(*m_skin);
    }
}

CListsDlg* CMainFrame::ListsWindow() {
    CreateListsWindow();
    return m_lists.get();
}

void CMainFrame::ShowLists(bool visible) {
    m_pulse.Wake();
    CreateListsWindow();
    m_listsVisible = visible;
    if (visible) {
        // The lists open beside the frame, snapped to its right edge.
        if (!m_lists->isVisible()) {
            m_lists->move(frameGeometry().right() + 1, frameGeometry().top());
        }
        m_lists->show();
        m_lists->raise();
    } else {
        // Closed from the keyboard, the lists hand the keyboard back to the frame.
        const bool hadKeyboard = m_lists->isActiveWindow();
        m_lists->hide();
        if (hadKeyboard && isVisible()) {
            activateWindow();
        }
    }
    UpdateMenuStates();
}

void CMainFrame::OnDocumentChanged() {
    m_pulse.Wake();
    statusBar()->showMessage(m_app.Session().DisplayName());
    OnUpdateFrameTitle();
    if (m_lists) {
        m_lists->Refresh();
    }
    m_view->RefillCalendar();
}

void CMainFrame::OnDayNotesChanged() {
    m_view->RefillCalendar();
    // The tray's tip and colour show today's notes.
    m_engine->RefreshDay();
}

bool CMainFrame::ApplySkin(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return false;
    }
    auto store = std::make_unique<CProfile>();
    // A skin is only read; the user's file is never written back.
    store->m_bSaveOnDestroy = false;
    if (!store->Load(path.toStdString())) {
        ShowError(QString::fromStdString(store->LastError()));
        return false;
    }
    m_skin = std::move(store);
    m_captionColor = m_skin->GetColor("UI", "CaptionColor", 0x808080);
    ApplyCaptionColor();
    m_view->ApplySkin(*m_skin);
    if (m_lists) {
        if (m_lists->isVisible()) {
            m_lists->hide();
            m_lists->ApplySkin(*m_skin);
            m_lists->show();
        } else {
            m_lists->ApplySkin(*m_skin);
        }
    }
    return true;
}

void CMainFrame::OnConfiguration() {
    if (m_settingsDlg) {
        m_settingsDlg->raise();
        m_settingsDlg->activateWindow();
        return;
    }
    auto copy = std::make_shared<CSettingsCopy>();
    copy->FillFrom(m_settings, m_doc);
    const AutostartEntry autostart = m_app.Autostart();
    copy->LaunchAtLogin = autostart.Exists();
    auto* dialog =
        new CSettingsDlg({m_app.GetClock(), m_app.Skins(), m_app.Plugins()}, *copy, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_settingsDlg = dialog;
    connect(dialog, &QDialog::accepted, this, [this, copy, autostart] {
        ApplyConfiguration(*copy);
        if (copy->LaunchAtLogin != autostart.Exists()) {
            QString error;
            const bool done =
                copy->LaunchAtLogin ? autostart.Create(&error) : autostart.Remove(&error);
            if (!done) {
                ShowError(error);
            }
        }
    });
    dialog->GeneralPage()->SetWakeRefused(m_missed->WakeRefused());
    // Modal to the frame, but without a loop of its own: the tick goes on.
    dialog->open();
}

void CMainFrame::ApplyConfiguration(const CSettingsCopy& copy) {
    m_pulse.Wake();
    copy.CopyTo(m_settings);
    // Not a change the user has to save: these values travel with the document.
    copy.CopyTo(m_doc);
    m_app.Skins().MarkDefaults();
    ApplySkin(QString::fromStdString(m_settings.SkinPath));
    if (m_clock) {
        ApplyOsdLook(*m_clock, ClockLookOf(m_settings));
        m_clock->SetFormat(QString::fromStdString(m_settings.ClockFormat));
        UpdatePulseRate();
        m_clock->Refresh();
    }
    if (CTextStatic* text = m_host->TextWindow()) {
        ApplyOsdLook(*text, TextLookOf(m_settings));
        text->Refresh();
    }
}

void CMainFrame::ApplyCaptionColor() {
    // The strip across the top of the frame (its menu bar) carries the skin's
    // caption colour; the window manager draws the title bar itself.
    const QColor caption(int(m_captionColor & 0xFF), int((m_captionColor >> 8) & 0xFF),
                         int((m_captionColor >> 16) & 0xFF));
    QPalette palette = menuBar()->palette();
    palette.setColor(QPalette::Window, caption);
    palette.setColor(QPalette::Button, caption);
    palette.setColor(QPalette::WindowText, qGray(caption.rgb()) < 128 ? Qt::white : Qt::black);
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::WindowText));
    menuBar()->setPalette(palette);
    menuBar()->setAutoFillBackground(true);
}

void CMainFrame::StoreWindowPositions() {
    if (m_clock) {
        m_settings.ClockPositionX = m_clock->x();
        m_settings.ClockPositionY = m_clock->y();
    }
    if (CTextStatic* text = m_host->TextWindow()) {
        m_settings.TextPositionX = text->x();
        m_settings.TextPositionY = text->y();
    }
    if (isVisible()) {
        m_settings.MainPositionX = x();
        m_settings.MainPositionY = y();
    }
}

void CMainFrame::OnDestroy() {
    if (m_destroyed) {
        return;
    }
    m_destroyed = true;
    m_pulse.Stop();
    StoreWindowPositions();
    m_tray->RemoveIcon();
    if (m_lists) {
        m_lists->hide();
    }
    m_notifiers->DestroyAll();
    m_hotkeys->UnregisterAll();
    if (m_clock) {
        m_clock->hide();
    }
    m_host->HideAlarmText();
    m_missed->Stop();
    m_app.SaveSettings();
}

bool CMainFrame::CloseAndQuit() {
    m_quitRequested = true;
    const bool closed = close();
    m_quitRequested = false;
    return closed;
}

bool CMainFrame::HidesToTray() const {
    // Qt is not asked: that would settle its kind of tray before a panel
    // started later could offer one (see TrayHostWatch).
    return !m_tray->IsHidden() && m_tray->IsHostAvailable();
}

void CMainFrame::BindDesktopShortcuts() {
    if (m_shortcutsPortal) {
        return;
    }
    m_shortcutsPortal = std::make_unique<GlobalShortcutsPortal>(QDBusConnection::sessionBus());
    connect(m_shortcutsPortal.get(), &GlobalShortcutsPortal::hotkeyPressed, this,
            &CMainFrame::OnHotKey);
    connect(m_shortcutsPortal.get(), &GlobalShortcutsPortal::unavailable, this,
            &CMainFrame::ShowDesktopKeysNote);
    connect(m_shortcutsPortal.get(), &GlobalShortcutsPortal::failed, this,
            &CMainFrame::ShowDesktopKeysNote);
    m_shortcutsPortal->Start(GlobalShortcutsPortal::ProgramShortcuts([](const QString& name) {
        return StringTable::Instance().Dialog(QStringLiteral("desktopKeys"), name);
    }));
}

void CMainFrame::ShowDesktopKeysNote() {
    // Once for good: the user who bound the commands needs no reminder.
    QSettings store(QStringLiteral("Zorvane"), QStringLiteral("Zorvane"));
    const QString shown = QStringLiteral("Wayland/DesktopKeysNoteShown");
    if (store.value(shown, false).toBool()) {
        return;
    }
    store.setValue(shown, true);
    store.sync();
    const StringTable& strings = StringTable::Instance();
    auto* note =
        new QMessageBox(QMessageBox::Information,
                        strings.Dialog(QStringLiteral("desktopKeys"), QStringLiteral("caption")),
                        strings.Dialog(QStringLiteral("desktopKeys"), QStringLiteral("note")),
                        QMessageBox::Ok, this);
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setObjectName(QStringLiteral("DesktopKeysNote"));
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note->open();
}

void CMainFrame::ShowCloseToTrayNote() {
    if (m_settings.CloseToTrayNoteShown) {
        return;
    }
    m_settings.CloseToTrayNoteShown = true;
    const StringTable& strings = StringTable::Instance();
    auto* note =
        new QMessageBox(QMessageBox::Information,
                        strings.Dialog(QStringLiteral("closeToTray"), QStringLiteral("caption")),
                        strings.Dialog(QStringLiteral("closeToTray"), QStringLiteral("text")),
                        QMessageBox::Ok, this);
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setObjectName(QStringLiteral("CloseToTrayNote"));
    // Modal to the hidden frame only: the tray, the clock and the alarms go on.
    note->open();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_destroyed) {
        event->accept();
        return;
    }
    if (!m_quitRequested && HidesToTray()) {
        // The window's close button: the program and its reminders go on in
        // the tray; only Exit, the tray's Exit and the session's end quit.
        event->ignore();
        ShowFrame(false);
        ShowCloseToTrayNote();
        return;
    }
    if (!m_app.Session().SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
    OnDestroy();
    QCoreApplication::quit();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible() &&
        m_tray->IsHostAvailable()) {
        // A minimised frame lives in the tray, not on the taskbar; without a
        // tray it stays on the taskbar, the only way back to it.
        QTimer::singleShot(0, this, [this] { ShowFrame(false); });
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (std::any_of(urls.begin(), urls.end(), IsDocumentUrl)) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (IsDocumentUrl(url)) {
            event->acceptProposedAction();
            if (m_app.Session().SaveModified()) {
                m_app.Session().Open(url.toLocalFile());
            }
            return;
        }
    }
}

void CMainFrame::ShowFrame(bool visible) {
    m_pulse.Wake();
    if (visible) {
        if (isMinimized()) {
            showNormal();
        } else {
            show();
        }
        raise();
        activateWindow();
    } else if (m_tray->IsHostAvailable()) {
        hide();
    } else {
        // No tray to come back from: the window is all the user has of the
        // program, so it never starts hidden nor goes away.
        if (!isVisible()) {
            show();
        }
        visible = true;
    }
    // The lists window goes and comes with the frame when the user had it open.
    if (m_lists && m_listsVisible) {
        m_lists->setVisible(visible);
    }
}

void CMainFrame::ComeToFront() {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    showNormal();
    raise();
    activateWindow();
}

void CMainFrame::ShowClock(bool visible) {
    m_pulse.Wake();
    if (!m_clock) {
        const WindowPlacement at = WindowPlacement::ForClock(
            m_settings.ClockPositionX, m_settings.ClockPositionY, CurrentScreenInfo());
        m_clock = std::make_unique<CClockStatic>(m_app.GetClock());
        m_clock->SetExpander([this](const std::string& format) {
            return ExpandFormat(format, m_doc, m_app.GetClock().Now(), m_music.get());
        });
        m_clock->SetFormat(QString::fromStdString(m_settings.ClockFormat));
        ApplyOsdLook(*m_clock, ClockLookOf(m_settings));
        // Not owned by the frame in Qt's sense: the clock stays on screen while
        // the frame is hidden in the tray.
        m_clock->Create(nullptr, QStringLiteral("AlarmClock"),
                        QRect(at.left, at.top, kClockWidth, kClockHeight));
    }
    m_settings.isClockVisible = visible;
    if (visible) {
        // The clock's countdown never runs out: it stays until hidden here.
        m_clock->Show(0xFFFFFFFFu);
        m_clock->OnClockTimer();
    } else {
        m_clock->Hide();
    }
    UpdatePulseRate();
}

void CMainFrame::OnPulse(bool wholeSecond) {
    if (wholeSecond) {
        OnTick();
    }
    // The tick may have ended the program (an after-alarm action): the
    // clock stays as the end left it.
    if (m_destroyed) {
        return;
    }
    if (m_clock && m_settings.isClockVisible) {
        m_clock->OnClockTimer();
    }
    if (wholeSecond) {
        RestPulse();
    }
}

void CMainFrame::RestPulse() {
    PulseRest rest;
    rest.now = m_app.GetClock().Now();
    rest.nextBusyTick = m_engine->NextBusyTick();
    rest.clockShown = m_clock && m_settings.isClockVisible;
    rest.clockChangesOnlyOnMinutes = m_clock && m_clock->ChangesOnlyOnWholeMinutes();
    rest.wallpaperChanging = m_settings.Enabled;
    // The frame, the lists, a dialog or a menu: the user is at work. (The
    // tray's own window, where the tray is an X11 embedding, does not count.)
    rest.windowOpen = isVisible() || (m_lists && m_lists->isVisible()) ||
                      QApplication::activeModalWidget() != nullptr ||
                      QApplication::activePopupWidget() != nullptr;
    m_restSeconds = m_pulse.Rest(rest.Seconds());
}

void CMainFrame::UpdatePulseRate() {
    m_pulse.SetHalfSeconds(m_clock && m_settings.isClockVisible && m_clock->NeedsHalfSeconds());
}

void CMainFrame::OnTick() {
    m_engine->SetShowTime(m_settings.ShowTime);
    m_engine->OnTimer();
    m_missed->OnTick(m_restSeconds);
    m_tray->SetAlarmDefault(m_engine->IsAlarmShowing());
    m_turnOff->OnAlarmsChanged();
    if (m_engine->IsAlarmShowing() != m_alarmWasShowing) {
        m_alarmWasShowing = m_engine->IsAlarmShowing();
        OnAlarmShowing(m_alarmWasShowing);
    }
    // The document changes in many places (the lists, the engine, the
    // after-alarm save): the title's "*" follows within the second.
    if (m_doc.IsModified() != m_titleModified) {
        OnUpdateFrameTitle();
    }
    emit ticked();
}

void CMainFrame::OnAlarmShowing(bool showing) {
    if (!showing) {
        m_notifications->Close();
        m_notified.clear();
        return;
    }
    if (!m_settings.DesktopNotification) {
        return;
    }
    m_notified = m_engine->ShowingReminders();
    QStringList texts;
    for (const ShowingReminder& reminder : m_notified) {
        texts << QString::fromStdString(reminder.text);
    }
    const StringTable& strings = StringTable::Instance();
    const QString dialog = QStringLiteral("desktopNotification");
    m_notifications->Show(QStringLiteral("Zorvane"),
                          strings.Dialog(dialog, QStringLiteral("summary")), texts.join(u'\n'),
                          {{QString::fromLatin1(kNotificationTurnOff),
                            strings.Dialog(dialog, QStringLiteral("turnOff"))},
                           {QString::fromLatin1(kNotificationPostpone),
                            strings.Dialog(dialog, QStringLiteral("postpone"))}});
}

void CMainFrame::OnNotificationAction(const QString& key) {
    // Like the turn-off dialog's choices, for the reminders the notification
    // named and no later ones: turned off without the exit action, or put
    // off by five minutes.
    if (key == QLatin1String(kNotificationTurnOff)) {
        m_engine->StopAlarms(m_notified, false, 0);
    } else if (key == QLatin1String(kNotificationPostpone)) {
        m_engine->StopAlarms(m_notified, false, kNotificationPostponeSeconds);
    } else {
        return;
    }
    m_notifications->Close();
    UpdateMenuStates();
}

void CMainFrame::OnTurnOff() {
    if (m_engine->IsAlarmShowing()) {
        m_turnOff->OnTurnOff();
    }
}

void CMainFrame::OnHotKey(int id) {
    switch (id) {
        case GlobalHotkeys::kShowClock:
            OnCommand(kCmdViewClock);
            break;
        case GlobalHotkeys::kTurnOff:
            OnCommand(kCmdAlarmTurnOff);
            break;
        case GlobalHotkeys::kShowHide:
            OnCommand(kCmdShowHide);
            break;
        case GlobalHotkeys::kChangeWallpaper:
            m_wallpaper->ChangeWallpaper(true);
            break;
        default:
            PasteQuickString(id - GlobalHotkeys::kQuickPaste1);
            break;
    }
}

void CMainFrame::PasteQuickString(int index) {
    if (!PasteQuickText(index)) {
        // A document with fewer strings than the hotkeys: say so rather than
        // leave the user wondering why nothing was pasted.
        ShowError(StringTable::Instance()
                      .Dialog(QStringLiteral("quickPaste"), QStringLiteral("noString"))
                      .arg(index + 1));
    }
}

bool CMainFrame::PasteQuickText(int index) {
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

void CMainFrame::OnStopwatch() {
    if (m_stopwatchDlg) {
        m_stopwatchDlg->raise();
        m_stopwatchDlg->activateWindow();
        return;
    }
    auto* dialog = new CStopWatchDlg(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_stopwatchDlg = dialog;
    dialog->open();
}

void CMainFrame::OnSpecialSymbols() {
    if (m_specialSymDlg) {
        m_specialSymDlg->raise();
        m_specialSymDlg->activateWindow();
        return;
    }
    auto* dialog = new CSpecialSymDlg(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_specialSymDlg = dialog;
    dialog->open();
}

void CMainFrame::CopyDateToClipboard() {
    QApplication::clipboard()->setText(QString::fromStdString(CopyDateToClipboardText(m_doc)));
}

void CMainFrame::OnCommand(int id) {
    DocumentSession& session = m_app.Session();
    if (RecentFileMenu::IsEntry(id)) {
        session.OpenRecent(RecentFileMenu::IndexOf(id));
        UpdateMenuStates();
        return;
    }
    switch (id) {
        case kCmdFileNew:
            session.OnFileNew();
            break;
        case kCmdFileOpen:
            session.OnFileOpen();
            break;
        case kCmdFileSave:
            session.Save();
            break;
        case kCmdFileSaveAs:
            session.SaveAs();
            break;
        case kCmdFileImport:
            m_calendar->OnImport(session.Path());
            break;
        case kCmdFileExport:
            m_calendar->OnExport(session.Path());
            break;
        case kCmdAppAbout:
            OnAbout();
            break;
        case kCmdAppExit:
            m_app.OnAppExit();
            break;
        case kCmdViewClock:
            ShowClock(!m_settings.isClockVisible);
            break;
        case kCmdShowHide:
            if (isMinimized()) {
                ComeToFront();
            } else if (isVisible() && !m_tray->IsHostAvailable()) {
                // Without a tray the window can only go to the taskbar.
                showMinimized();
            } else {
                ShowFrame(!isVisible());
            }
            break;
        case kCmdLoadLastDocument:
            m_settings.LoadLastDocument = !m_settings.LoadLastDocument;
            break;
        case kCmdCalendarInTray:
            m_settings.CalendarInTray = !m_settings.CalendarInTray;
            m_engine->RefreshDay();
            break;
        case kCmdAlarmTurnOff:
            OnTurnOff();
            break;
        case kCmdLanguageRussian:
            SetLanguage(StringTable::kRussian);
            break;
        case kCmdLanguageEnglish:
            SetLanguage(StringTable::kEnglish);
            break;
        case kCmdLanguageUkrainian:
            SetLanguage(StringTable::kUkrainian);
            break;
        case kCmdStatusBar:
            statusBar()->setVisible(!statusBar()->isVisible());
            break;
        case kCmdTrayCopyDate:
            CopyDateToClipboard();
            break;
        case kCmdReminders:
            ShowLists(!(m_lists && m_lists->isVisible()));
            break;
        case kCmdConfiguration:
            OnConfiguration();
            break;
        case kCmdStopwatch:
            OnStopwatch();
            break;
        case kCmdSpecialSymbols:
            OnSpecialSymbols();
            break;
        case kCmdListAdd:
        case kCmdListDelete:
        case kCmdListModify:
        case kCmdListActive:
            ListsWindow()->OnCommand(id);
            break;
        case kCmdNextPane:
        case kCmdPrevPane:
            m_panes->Move(id == kCmdNextPane);
            break;
        case kCmdButtonAdd:
            // What is added shows in the lists, so they open for it.
            ShowLists(true);
            m_lists->OnCommand(kCmdListAdd);
            break;
        case kCmdButtonDelete:
        case kCmdButtonModify:
            // Only a selection the user can see is deleted or changed.
            if (m_lists && m_lists->isVisible()) {
                m_lists->OnCommand(id == kCmdButtonDelete ? kCmdListDelete : kCmdListModify);
            }
            break;
        default:
            break;
    }
    UpdateMenuStates();
    // Saved, opened, or changed by the command.
    OnUpdateFrameTitle();
}

bool CMainFrame::IsCommandEnabled(int id) const {
    if (RecentFileMenu::IsEntry(id)) {
        return RecentFileMenu::IndexOf(id) < m_app.Session().RecentFiles().size();
    }
    switch (id) {
        case kCmdAlarmTurnOff:
            return m_engine->IsAlarmShowing();
        case kCmdListAdd:
        case kCmdListDelete:
        case kCmdListModify:
        case kCmdListActive:
            // Until the lists window is made, what a fresh one allows: its
            // reminders with nothing selected.
            return m_lists ? m_lists->IsCommandEnabled(id)
                           : ListCommandRules::IsEnabled(id, ListCommandRules::kReminders, 0);
        default:
            return true;
    }
}

bool CMainFrame::IsCommandChecked(int id) const {
    switch (id) {
        case kCmdViewClock:
            return m_settings.isClockVisible;
        case kCmdLoadLastDocument:
            return m_settings.LoadLastDocument;
        case kCmdCalendarInTray:
            return m_settings.CalendarInTray;
        case kCmdLanguageRussian:
            return StringTable::Instance().Language() == StringTable::kRussian;
        case kCmdLanguageEnglish:
            return StringTable::Instance().Language() == StringTable::kEnglish;
        case kCmdLanguageUkrainian:
            return StringTable::Instance().Language() == StringTable::kUkrainian;
        case kCmdStatusBar:
            return statusBar()->isVisible();
        case kCmdReminders:
            return m_lists && m_lists->isVisible();
        case kCmdListActive:
            return m_lists && m_lists->IsCommandChecked(id);
        default:
            return false;
    }
}

void CMainFrame::UpdateMenuStates() {
    static const int kCheckable[] = {
        kCmdViewClock,       kCmdLoadLastDocument,  kCmdCalendarInTray, kCmdLanguageRussian,
        kCmdLanguageEnglish, kCmdLanguageUkrainian, kCmdStatusBar,      kCmdReminders};
    for (int id : kCheckable) {
        if (QAction* action = m_menuActions.value(id)) {
            action->setCheckable(true);
            action->setChecked(IsCommandChecked(id));
        }
    }
    for (auto it = m_menuActions.cbegin(); it != m_menuActions.cend(); ++it) {
        it.value()->setEnabled(IsCommandEnabled(it.key()));
    }
    RecentFileMenu::Update(m_menuActions, m_app.Session().RecentFiles(), QDir::homePath());
}

void CMainFrame::UpdateTrayMenu() {
    for (QAction* action : m_tray->Menu()->actions()) {
        const int id = action->data().toInt();
        if (id == kCmdShowHide) {
            action->setText(StringTable::Instance().Get(isVisible() ? kStrHide : kStrShow));
        } else if (id == kCmdViewClock || id == kCmdCalendarInTray) {
            action->setCheckable(true);
            action->setChecked(IsCommandChecked(id));
        }
    }
}

void CMainFrame::ReloadMenu() {
    // Also the language's change: the tray's tip follows at the next tick.
    m_pulse.Wake();
    menuBar()->clear();
    m_menuActions.clear();
    BuildMenuBar(menuBar(), StringTable::Instance().Menu(128), m_menuActions);
    RecentFileMenu::AddEntries(m_menuActions);
    for (auto it = m_menuActions.cbegin(); it != m_menuActions.cend(); ++it) {
        const int id = it.key();
        connect(it.value(), &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateMenuStates,
                Qt::UniqueConnection);
    }
    UpdateMenuStates();
    OnUpdateFrameTitle();
    statusBar()->showMessage(FrameText("ready"));
    if (m_lists) {
        m_lists->ReloadTexts();
    }
    m_view->ReloadTexts();
}

void CMainFrame::AddAccelerators() {
    struct Accelerator {
        QKeySequence keys;
        int command;
        // Whether the key works in the lists window too.
        bool shared = true;
    };
    // The editing keys (copy, cut, paste, undo) belong to the text fields,
    // which have them of their own.
    const Accelerator table[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), kCmdFileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), kCmdFileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), kCmdFileSave},
        {QKeySequence(Qt::ALT | Qt::Key_Plus), kCmdLanguageRussian},
        {QKeySequence(Qt::CTRL | Qt::Key_F2), kCmdStopwatch},
        {QKeySequence(Qt::Key_F6), kCmdNextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), kCmdPrevPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_R), kCmdReminders},
        {QKeySequence(Qt::Key_Delete), kCmdButtonDelete, false},
        {QKeySequence(Qt::Key_Return), kCmdButtonModify, false},
        {QKeySequence(Qt::Key_Enter), kCmdButtonModify, false},
        {QKeySequence(Qt::Key_Insert), kCmdButtonAdd, false},
    };
    for (const Accelerator& accelerator : table) {
        auto* action = new QAction(this);
        action->setShortcut(accelerator.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = accelerator.command;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        addAction(action);
        m_accelerators.append(action);
        if (accelerator.shared) {
            m_sharedAccelerators.append(action);
        }
    }
}

void CMainFrame::OnUpdateFrameTitle() {
    m_titleModified = m_doc.IsModified();
    setWindowTitle(FrameTitle::Compose(StringTable::Instance().Get(kStrTitle),
                                       m_app.Session().DisplayName(), m_titleModified));
}

void CMainFrame::SetLanguage(int language) {
    m_app.SetLanguage(language);
    m_speech->SetLanguage(language);
    // The tray tip's date follows the language.
    m_engine->RefreshDay();
}

void CMainFrame::ShowError(const QString& message) {
    auto* box =
        new QMessageBox(QMessageBox::Critical, FrameText("error"), message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("ErrorBox"));
    // Not modal to the loop: the tick and the alarms go on while it is up.
    box->open();
}

void CMainFrame::OnAbout() {
    const StringTable& strings = StringTable::Instance();
    // Opened without a loop of its own: a screen reader's press on the menu
    // item gets its answer at once, and the frame keeps ticking.
    auto* box = new QMessageBox(QMessageBox::Information,
                                strings.Dialog(QStringLiteral("about"), QStringLiteral("title")),
                                strings.Dialog(QStringLiteral("about"), QStringLiteral("text"))
                                    .arg(QCoreApplication::applicationVersion()),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setIconPixmap(windowIcon().pixmap(64, 64));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
