#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "alarm/showingreminder.h"
#include "app/core/commandtable.h"
#include "app/core/secondpulse.h"
#include "app/recordextrasstore.h"

class AfterActionPerformer;
class AlarmEngine;
class AlarmNotificationRelay;
class AppSettings;
class CAlarmDoc;
class CClockStatic;
class CSystemTray;
class CalendarExchange;
class CalendarSyncLink;
class Clock;
class DesktopAlarmHost;
class DesktopKeys;
class DesktopNotifications;
class DesktopSkins;
class DocumentKeeper;
class DocumentSession;
class LinuxProgramLauncher;
class LoadedAlarmSound;
class MissedReminderWatch;
class MprisPlayer;
class MusicControl;
class NotifierList;
class PasswordStore;
class QWidget;
class SpeechLibrary;
class TrayHostWatch;
class TurnOffController;
class WallpaperChanger;
class WallpaperSetter;

// The program without its main window: the alarm engine and its once-a-second
// pulse, and every part of the desktop an alarm reaches (the on-screen clock
// and alarm text, the tray icon, the taskbar popups, the wallpaper, the music
// player, the spoken time, the desktop's notifications and keys), the
// missed-reminder watch, the calendar exchange and the command table. It
// keeps running while the window is hidden, and says what happens through
// its signals; the window only shows it.
class ProgramCore : public QObject {
    Q_OBJECT

public:
    // What the core works on; all outlive it.
    struct Parts {
        AppSettings& settings;
        CAlarmDoc& doc;
        DocumentSession& session;
        const Clock& clock;
        DesktopSkins& skins;
        AfterActionPerformer& afterActions;
        // The folder searched for the program's own libraries (speech, sound)
        // after the system's search.
        QString privateLibraries;
        // Where a document without a file is kept until it is saved; empty:
        // nowhere.
        QString recoveryFile;
    };

    explicit ProgramCore(Parts parts, QObject* parent = nullptr);
    ~ProgramCore() override;

    // The first start: the on-screen clock, the global keys, the pulse, the
    // tray icon, the taskbar popups and the missed-reminder watch.
    void Start();
    // The way out, once: the pulse stops, the on-screen windows' places go to
    // the settings, the tray icon, the popups, the keys, the clock and the
    // alarm text go. The settings are not written here.
    void ShutDown();
    bool IsShutDown() const { return m_shutDown; }

    // Where the dialogs of the document, the calendar exchange and the
    // missed reminders are centred.
    void SetDialogParent(QWidget* parent);
    // Whether a window of the program is open for the user (the main window or
    // its lists): the pulse does not rest while one is.
    void SetWindowOpenQuery(std::function<bool()> windowOpen) {
        m_windowOpen = std::move(windowOpen);
    }

    CommandTable& Commands() { return m_commands; }

    void ShowClock(bool visible);
    void SetLanguage(int language);
    // What the configuration dialog changed takes effect at once: the
    // on-screen clock's and alarm text's look and format, how long alarms
    // show (for new reminders too), the tray's day; values the document
    // carries go to its file when `documentValuesChanged`.
    void ApplySettings(bool documentValuesChanged);
    // The one way alarms are stopped, whoever asks: those of `which` still
    // showing are turned off (postponeSeconds 0) or put off, and the document
    // keeps their new state as a change of its own. False when none showed.
    bool StopAlarms(const std::vector<ShowingReminder>& which, bool executeExitAction,
                    int32_t postponeSeconds);
    // Those of `which` still showing turned off, or put off by
    // `postponeSeconds` counted from now, without their exit action.
    bool StopAlarmsFromNow(const std::vector<ShowingReminder>& which, int32_t postponeSeconds);
    // The same for every reminder showing now.
    bool StopShowingAlarms(int32_t postponeSeconds);
    // Opens the "Turn off alarm" dialog while an alarm shows.
    void OnTurnOff();
    // Quick-paste string `index` (0-based) onto the clipboard and into this
    // program's text field that has the keyboard; false, with nothing pasted,
    // when the document has no such string.
    bool PasteQuickText(int index);
    // An error box that does not stop the tick.
    void ShowError(const QString& message);

    // The engine's once-a-second work.
    void OnTick();
    // Something changed that the next wake-up must see.
    void WakePulse() { m_pulse.Wake(); }

    AppSettings& Settings() const { return m_settings; }
    CAlarmDoc& Document() const { return m_doc; }
    DocumentSession& Session() const { return m_session; }
    const Clock& GetClock() const { return m_clock; }
    DesktopSkins& Skins() const { return m_skins; }
    CSystemTray& Tray() const { return *m_tray; }
    TrayHostWatch& TrayWatch() const { return *m_trayWatch; }
    MusicControl& Music() const { return *m_music; }
    DesktopNotifications& Notifications() const { return *m_notifications; }
    // The on-screen clock; null until it is first shown.
    CClockStatic* ClockWindow() const { return m_clockWindow.get(); }
    AlarmEngine& Engine() const { return *m_engine; }
    DesktopAlarmHost& Host() const { return *m_host; }
    NotifierList& Notifiers() const { return *m_notifiers; }
    TurnOffController& TurnOff() const { return *m_turnOff; }
    MissedReminderWatch& Missed() const { return *m_missed; }
    // The passwords of the calendar account: the desktop's keyring, else
    // this session's memory.
    PasswordStore& Passwords() const;
    CalendarExchange& Calendar() const { return *m_calendar; }
    // The sync of the open document with the calendar account.
    CalendarSyncLink& Sync() const { return *m_sync; }
    DocumentKeeper& Keeper() const { return *m_keeper; }
    WallpaperChanger& Wallpaper() const { return *m_wallpaper; }
    bool IsTicking() const { return m_pulse.IsActive(); }
    // Where the on-screen clock is while it shows; empty when it does not.
    QRect ClockArea() const;
    // The wake-up the tick and the on-screen clock share.
    const SecondPulse& Pulse() const { return m_pulse; }
    DesktopKeys& Keys() const { return *m_keys; }
    AlarmNotificationRelay& NotificationRelay() const { return *m_notificationRelay; }
    // The global keys that could not be had, one message each.
    const QStringList& HotkeyErrors() const;

signals:
    // After every tick, for those who follow the alarms as they start and end.
    void ticked();
    // The document's records changed (an edit, the engine, an import).
    void documentUpdated();

private:
    void BuildDesktopParts();
    void LinkCalendarSync();
    // Reminders showing here that another machine turned off end as a
    // turn-off here does.
    void StopTurnedOffElsewhere(const std::vector<size_t>& reminders);
    void WatchTrayHost();
    void OnTrayHost(bool available);
    // The tray menu's entries show the state of their commands.
    void UpdateTrayMenu();
    void OnPulse(bool wholeSecond);
    // After a whole second's work: the pulse rests until the next second
    // anything can happen in (see PulseRest).
    void RestPulse();
    // Local seconds of a rest as the wall-clock timer counts them.
    static int64_t RealSeconds(int64_t localSeconds);
    // The pulse wakes at half seconds only while the clock shows what
    // changes between seconds.
    void UpdatePulseRate();
    void StoreWindowPositions();
    // What the document's file has no room for (when reminders rang, where
    // imported repeats end) is kept beside the settings with it.
    void RestoreRecordExtras();
    void SaveRecordExtras();

    AppSettings& m_settings;
    CAlarmDoc& m_doc;
    DocumentSession& m_session;
    const Clock& m_clock;
    DesktopSkins& m_skins;
    AfterActionPerformer& m_afterActions;
    QString m_privateLibraries;

    CommandTable m_commands;
    std::unique_ptr<CSystemTray> m_tray;
    TrayHostWatch* m_trayWatch = nullptr;
    std::unique_ptr<CClockStatic> m_clockWindow;
    std::unique_ptr<NotifierList> m_notifiers;
    std::unique_ptr<WallpaperSetter> m_wallpaperSetter;
    std::unique_ptr<WallpaperChanger> m_wallpaper;
    std::unique_ptr<MprisPlayer> m_player;
    std::unique_ptr<LoadedAlarmSound> m_sound;  // before the music control that uses it
    std::unique_ptr<MusicControl> m_music;
    std::unique_ptr<DesktopNotifications> m_notifications;
    std::unique_ptr<SpeechLibrary> m_speech;
    std::unique_ptr<LinuxProgramLauncher> m_launcher;
    std::unique_ptr<DesktopAlarmHost> m_host;
    std::unique_ptr<AlarmEngine> m_engine;
    std::unique_ptr<TurnOffController> m_turnOff;
    std::unique_ptr<AlarmNotificationRelay> m_notificationRelay;
    std::unique_ptr<MissedReminderWatch> m_missed;
    std::unique_ptr<PasswordStore> m_passwords;
    std::unique_ptr<CalendarExchange> m_calendar;
    std::unique_ptr<DocumentKeeper> m_keeper;
    std::unique_ptr<CalendarSyncLink> m_sync;
    std::unique_ptr<DesktopKeys> m_keys;
    RecordExtrasStore m_extras;

    // Once a second (and each half second while the clock needs it): the
    // tick, then the clock.
    SecondPulse m_pulse;
    // The whole seconds the pulse last rested for (1: it did not).
    int64_t m_restSeconds = 1;
    std::function<bool()> m_windowOpen;
    bool m_started = false;
    bool m_shutDown = false;
    bool m_alarmWasShowing = false;
    uint64_t m_alarmStarts = 0;
};
