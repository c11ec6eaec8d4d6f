#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "app/applicationshell.h"
#include "app/appsettings.h"
#include "app/pluginlist.h"
#include "model/alarmdoc.h"
#include "model/systemclock.h"
#include "platform/autostartentry.h"

class AfterActionPerformer;
class CMainFrame;
class CoreServiceBackend;
class DesktopSkins;
class DocumentSession;
class LogindPower;
class ProgramCore;
class QSettings;
class QThread;
class SingleInstance;
class ZorvaneService;

// The program from start to end: one copy per user, the settings, the home
// folder, the document and its file, then the program core, the main window
// and the D-Bus service in that order (and ended in the reverse), the
// plug-ins, and the power action an alarm may leave for the very end.
class CAlarmApp final : public QObject, public ApplicationShell {
    Q_OBJECT

public:
    struct Options {
        QString documentPath;              // absolute, or empty
        QString homeFolder;                // empty: the default home folder
        QString shippedData;               // the folder holding the shipped Skins, Notifiers, ...
        QString shippedPlugins;            // the shipped plug-ins; empty: shippedData's "plugins"
        QString privateLibraries;          // the program's own libraries; empty: its folder
        const Clock* clock = nullptr;      // "now" for everything; the system clock when null
        bool registerDocumentType = true;  // tell the desktop that *.alr files open here
        // The program that draws the tray's day number in a process of its
        // own (see DayIconProcess); empty: it is drawn here.
        QString dayIconProgram;
    };

    explicit CAlarmApp(Options options);
    ~CAlarmApp() override;

    // Start-up in its order. False when the program should end now: another
    // copy runs (it was asked to come forward) or the document could not be opened.
    bool InitInstance();
    // The last step: the settings once more and the recent files.
    int ExitInstance(int code);
    // The Exit command of the menus and the tray.
    void OnAppExit();
    // A signal asked the program to end (SIGTERM, SIGHUP, SIGINT): the way out
    // of the session's end, positions and settings kept, whatever box or loop
    // is open at that moment; every event loop ends.
    void OnTerminationRequest();
    // The main loop must not start (or go on): a signal ended the program.
    bool TerminationRequested() const { return m_terminating; }

    void SaveSettings();
    // Every way out, once: the window's part, the core's, then the settings.
    void ShutDown();
    bool IsShutDown() const { return m_shutDown; }

    // Finds, loads and starts the plug-ins of the home folder's "plugins",
    // giving each the main window's native id. Start-up calls it once, right
    // after the main window is made.
    void LoadPlugins();
    // Stops and unloads every plug-in and empties the list: the Exit command's
    // step, and no other way out's.
    void StopPlugins();

    AppSettings& Settings() { return m_settings; }
    CAlarmDoc& Document() { return m_doc; }
    DocumentSession& Session() { return *m_session; }
    const Clock& GetClock() const { return m_clock; }
    DesktopSkins& Skins() { return *m_skins; }
    AfterActionPerformer& AfterActions() { return *m_afterActions; }
    // The program core and the main window, once started; else null.
    ProgramCore* Core() const { return m_core.get(); }
    CMainFrame* Frame() const { return m_frame.get(); }
    const PluginList& Plugins() const { return m_plugins; }
    // The entry that starts this program, as it was started (its home
    // folder included), when the user logs in.
    AutostartEntry Autostart() const;
    bool AnotherInstanceRunning() const { return m_anotherInstanceRunning; }
    const QString& HomeFolder() const { return m_home; }
    // The folder searched for the program's own libraries (speech, sound)
    // after the system's search.
    QString PrivateLibraryFolder() const;

    // ApplicationShell: what an alarm's after-action asks of the program.
    void SaveDocument() override;
    void Exit() override;

private:
    void SetLanguage(int language);
    void PrepareHomeFolder();
    // The program core and the main window, and the commands only the
    // program object carries out.
    void BuildCoreAndWindow();
    // Says once, on stderr and in the window, why the settings cannot be kept.
    void ReportStoreProblem(const QString& problem);
    // The file that keeps a document without a file of its own until it is saved.
    QString RecoveryFile() const;
    // Reminders left unsaved by an earlier run are offered back; true when
    // the user took them (they are the open document then).
    bool OfferRecovery();
    void RegisterDocumentType();
    // Offers the D-Bus service on the session bus; a program without it
    // still runs, and says so.
    void StartService();

    Options m_options;
    SystemClock m_systemClock;
    const Clock& m_clock;
    AppSettings m_settings;
    std::unique_ptr<QSettings> m_store;
    std::unique_ptr<DesktopSkins> m_skins;
    CAlarmDoc m_doc;
    std::unique_ptr<DocumentSession> m_session;
    std::unique_ptr<LogindPower> m_power;
    std::unique_ptr<AfterActionPerformer> m_afterActions;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<ProgramCore> m_core;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CoreServiceBackend> m_serviceBackend;
    std::unique_ptr<ZorvaneService> m_service;
    QThread* m_registration = nullptr;
    PluginList m_plugins;
    QString m_home;
    bool m_anotherInstanceRunning = false;
    bool m_started = false;
    bool m_terminating = false;
    bool m_shutDown = false;
    QString m_storeProblemTold;
};
