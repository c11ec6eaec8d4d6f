#pragma once

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "alarm/showingreminder.h"
#include "app/config/settingsdlg.h"
#include "app/frame/secondpulse.h"
#include "app/tools/symbolsdlg.h"
#include "app/tools/stopwatchdlg.h"

#include <cstdint>

#include <memory>
#include <vector>

class AlarmEngine;
class CAlarmView;
class CListsDlg;
class CProfile;
struct CSettingsCopy;

class AppSettings;
class CAlarmApp;
class CAlarmDoc;
class CalendarExchange;
class CClockStatic;
class CSystemTray;
class DesktopAlarmHost;
class GlobalHotkeys;
class GlobalShortcutsPortal;
class LinuxProgramLauncher;
class MissedReminderWatch;
class DesktopNotifications;
class FramePanes;
class LoadedAlarmSound;
class MprisPlayer;
class MusicControl;
class NotifierList;
class SpeechLibrary;
class TrayHostWatch;
class TurnOffController;
class WallpaperChanger;
class WallpaperSetter;

// The program's main window. It drives everything else: the once-a-second
// tick of the alarm engine, the tray icon, the on-screen clock and alarm
// text, the taskbar popups, the wallpaper, the music player and the spoken
// time, the global hotkeys, the menus and the interface language.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kTickMs = 1000;

    explicit CMainFrame(CAlarmApp& app);
    ~CMainFrame() override;

    // The first activation: the clock, the hotkeys, the tick, the tray and
    // the taskbar popups; then the window shown or left hidden in the tray.
    void ActivateFrame(bool visible);
    // What the window does on every way out: stops the tick, notes where the
    // on-screen windows and the frame are, removes the tray icon and the
    // popups, releases the hotkeys and saves the settings. Runs once.
    void OnDestroy();
    bool IsDestroyed() const { return m_destroyed; }

    // Every command of the menus, the tray, the accelerators and the hotkeys.
    void OnCommand(int id);
    // Whether a command can be used now, and whether it carries a check mark.
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;

    void ShowClock(bool visible);
    void OnTurnOff();
    void OnHotKey(int id);
    // Another copy asked this one to come to the front.
    void ComeToFront();
    // A button of the alarm's desktop notification was pressed: "turnoff"
    // or "postpone5".
    void OnNotificationAction(const QString& key);
    // The close of the Exit command: asks to save a changed document and,
    // unless the user cancels, ends the frame and the program. The window's
    // own close button only hides the frame while a tray holds the icon.
    bool CloseAndQuit();
    // Shows or hides the frame (and the lists window with it).
    void ShowFrame(bool visible);

    // Loads the skin at `path` (relative to the current directory) and gives
    // its colours and clock to the caption, the view and the lists window.
    // Nothing changes when the file is missing or cannot be read.
    bool ApplySkin(const QString& path);
    uint32_t CaptionColor() const { return m_captionColor; }

    // The reminder lists window, hidden until shown. It is made at its first
    // use, not at the start: a program that waits in the tray with a long
    // list never needs its thousand rows.
    CListsDlg* ListsWindow();
    void ShowLists(bool visible);
    CAlarmView* View() const { return m_view; }
    // The open configuration dialog, or null.
    CSettingsDlg* SettingsDialog() const { return m_settingsDlg.data(); }
    // The open stopwatch and special symbols windows, or null.
    CStopWatchDlg* StopwatchDialog() const { return m_stopwatchDlg.data(); }
    CSpecialSymDlg* SpecialSymbolsDialog() const { return m_specialSymDlg.data(); }

    // The interface language changed: menus, title and tray follow.
    void ReloadMenu();
    // The title: the document's name, "*" while it has unsaved changes, and
    // the program's name (see FrameTitle).
    void OnUpdateFrameTitle();

    // The engine's once-a-second work.
    void OnTick();
    // Quick-paste string `index` (0-based) onto the clipboard and into this
    // program's text field that has the keyboard; false, with nothing pasted,
    // when the document has no such string.
    bool PasteQuickText(int index);

    CSystemTray& Tray() const { return *m_tray; }
    TrayHostWatch& TrayWatch() const { return *m_trayWatch; }
    MusicControl& Music() const { return *m_music; }
    DesktopNotifications& Notifications() const { return *m_notifications; }
    CClockStatic* ClockWindow() const { return m_clock.get(); }
    AlarmEngine& Engine() const { return *m_engine; }
    DesktopAlarmHost& Host() const { return *m_host; }
    NotifierList& Notifiers() const { return *m_notifiers; }
    TurnOffController& TurnOff() const { return *m_turnOff; }
    MissedReminderWatch& Missed() const { return *m_missed; }
    // File > Import... and File > Export... (iCalendar).
    CalendarExchange& Calendar() const { return *m_calendar; }
    WallpaperChanger& Wallpaper() const { return *m_wallpaper; }
    bool IsTicking() const { return m_pulse.IsActive(); }
    // The wake-up the tick and the on-screen clock share.
    const SecondPulse& Pulse() const { return m_pulse; }
    QAction* CommandAction(int id) const { return m_menuActions.value(id); }
    const QStringList& HotkeyErrors() const { return m_hotkeyErrors; }

signals:
    // After every tick, for those who follow the alarms as they start and end.
    void ticked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UpdateMenuStates();
    void UpdateTrayMenu();
    void SetLanguage(int language);
    void ShowError(const QString& message);
    bool HidesToTray() const;
    // Once per user: the program goes on in the tray, and File > Exit quits.
    void ShowCloseToTrayNote();
    // On Wayland: the seven keys through the desktop's portal, or once a
    // note on binding `zorvane --action` in the desktop's settings.
    void BindDesktopShortcuts();
    void ShowDesktopKeysNote();
    void PasteQuickString(int index);
    // Tools > Stopwatch and Tools > Special symbols: one window of each at a
    // time, modal to the frame without a loop of their own.
    void OnStopwatch();
    void OnSpecialSymbols();
    void CopyDateToClipboard();
    void OnAbout();
    void StoreWindowPositions();
    void AddAccelerators();
    void WatchTrayHost();
    // A tray came or went (or is known at the first activation).
    void OnTrayHost(bool available);
    // An alarm began or ended: the desktop notification follows it.
    void OnAlarmShowing(bool showing);
    void OnPulse(bool wholeSecond);
    // After a whole second's work: the pulse rests until the next second
    // anything can happen in (see PulseRest).
    void RestPulse();
    // The pulse wakes at half seconds only while the clock shows what
    // changes between seconds.
    void UpdatePulseRate();
    void CreateListsWindow();
    void OnDocumentChanged();
    void OnDayNotesChanged();
    void ApplyCaptionColor();
    void OnConfiguration();
    // The configuration dialog was closed with OK: its values reach the
    // settings and the document, and the skin and the on-screen windows
    // take their new look at once.
    void ApplyConfiguration(const CSettingsCopy& copy);

    CAlarmApp& m_app;
    AppSettings& m_settings;
    CAlarmDoc& m_doc;

    std::unique_ptr<CSystemTray> m_tray;
    std::unique_ptr<CClockStatic> m_clock;
    std::unique_ptr<NotifierList> m_notifiers;
    std::unique_ptr<WallpaperSetter> m_wallpaperSetter;
    std::unique_ptr<WallpaperChanger> m_wallpaper;
    std::unique_ptr<MprisPlayer> m_player;
    std::unique_ptr<LoadedAlarmSound> m_sound;  // before the music control that uses it
    std::unique_ptr<MusicControl> m_music;
    std::unique_ptr<DesktopNotifications> m_notifications;
    TrayHostWatch* m_trayWatch = nullptr;
    std::unique_ptr<SpeechLibrary> m_speech;
    std::unique_ptr<LinuxProgramLauncher> m_launcher;
    std::unique_ptr<DesktopAlarmHost> m_host;
    std::unique_ptr<AlarmEngine> m_engine;
    std::unique_ptr<TurnOffController> m_turnOff;
    std::unique_ptr<MissedReminderWatch> m_missed;
    std::unique_ptr<CalendarExchange> m_calendar;
    std::unique_ptr<GlobalHotkeys> m_hotkeys;
    // The keys as the desktop binds them on Wayland.
    std::unique_ptr<GlobalShortcutsPortal> m_shortcutsPortal;
    std::unique_ptr<CProfile> m_skin;
    std::unique_ptr<CListsDlg> m_lists;
    CAlarmView* m_view = nullptr;
    // What F6 and Shift+F6 move between.
    std::unique_ptr<FramePanes> m_panes;
    QPointer<CSettingsDlg> m_settingsDlg;
    QPointer<CStopWatchDlg> m_stopwatchDlg;
    QPointer<CSpecialSymDlg> m_specialSymDlg;
    uint32_t m_captionColor = 0x808080;

    // Once a second (and each half second while the clock needs it): the
    // tick, then the clock.
    SecondPulse m_pulse;
    // The whole seconds the pulse last rested for (1: it did not).
    int64_t m_restSeconds = 1;
    QHash<int, QAction*> m_menuActions;
    // The accelerators; those of m_sharedAccelerators work in the lists
    // window too, which has its own Insert, Delete and Enter.
    QList<QAction*> m_accelerators;
    QList<QAction*> m_sharedAccelerators;
    QStringList m_hotkeyErrors;
    bool m_activated = false;
    bool m_destroyed = false;
    bool m_listsVisible = false;
    bool m_alarmWasShowing = false;
    // The reminders the desktop notification was sent for.
    std::vector<ShowingReminder> m_notified;
    bool m_quitRequested = false;
    // Whether the title shows the document as changed.
    bool m_titleModified = false;
};
