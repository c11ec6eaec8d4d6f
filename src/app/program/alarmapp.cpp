#include "app/program/alarmapp.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QStringList>
#include <QThread>

#include <cstdio>

#include "app/afteractionperformer.h"
#include "app/commandids.h"
#include "app/core/corecommands.h"
#include "app/core/coreservicebackend.h"
#include "app/core/currentscreen.h"
#include "app/core/documentsession.h"
#include "app/core/missedreminderwatch.h"
#include "app/core/programcore.h"
#include "app/frame/mainframe.h"
#include "app/homefolder.h"
#include "app/service/zorvaneservice.h"
#include "app/tray/dayiconprocess.h"
#include "app/tray/systemtray.h"
#include "desktop/desktopskins.h"
#include "platform/instance/fileassociation.h"
#include "platform/instance/singleinstance.h"
#include "platform/logindpower.h"
#include "skin/profile.h"
#include "strings/stringtable.h"

CAlarmApp::CAlarmApp(Options options)
    : m_options(std::move(options)),
      m_clock(m_options.clock != nullptr ? *m_options.clock : m_systemClock),
      m_skins(std::make_unique<DesktopSkins>()),
      m_doc(m_clock),
      m_session(std::make_unique<DocumentSession>(m_doc, m_settings.DocumentCodePage)),
      m_power(std::make_unique<LogindPower>()) {
    m_afterActions = std::make_unique<AfterActionPerformer>(*this, *m_power);
}

CAlarmApp::~CAlarmApp() {
    if (m_registration != nullptr) {
        m_registration->wait();
        delete m_registration;
    }
    if (m_frame) {
        ShutDown();
    }
    // Made core, window, service: ended the other way round.
    m_service.reset();
    m_serviceBackend.reset();
    m_frame.reset();
    m_core.reset();
    m_doc.SetSkinCatalog(nullptr);
}

bool CAlarmApp::InitInstance() {
    // One copy per user: a later one asks the first to come forward and ends
    // without reading or writing any setting.
    m_instance = std::make_unique<SingleInstance>();
    if (!m_instance->TryBecomeFirst()) {
        m_anotherInstanceRunning = true;
        return false;
    }

    m_store = std::make_unique<QSettings>(QStringLiteral("Zorvane"), QStringLiteral("Zorvane"));
    m_settings.LoadSettings(*m_store, CurrentScreenInfo());
    // Told once the window is there to show it.
    const QString storeProblem = AppSettings::StoreProblem(*m_store);
    SetLanguage(m_settings.Language);
    m_doc.SetDefaultShowSeconds(m_settings.ShowTime);

    PrepareHomeFolder();
    m_skins->SetBaseFolder(QDir::currentPath().toStdString());
    m_skins->SetDefaultNameSources([this] { return m_settings.DefaultNotifier; },
                                   [this] { return m_settings.DefaultSticker; });
    m_doc.SetSkinCatalog(m_skins.get());

    m_session->SetCodePage(m_settings.DocumentCodePage);
    m_session->LoadRecentFiles(*m_store);
    // The last document as stored, before this start's own document heads the list.
    const QString lastDocument = m_session->RecentFiles().value(0);
    if (m_options.registerDocumentType) {
        RegisterDocumentType();
    }

    if (m_options.documentPath.isEmpty()) {
        m_session->New();
    } else if (!m_session->Open(m_options.documentPath)) {
        return false;
    }

    BuildCoreAndWindow();
    m_core->Start();
    m_frame->Open(false);
    ReportStoreProblem(storeProblem);

    LoadPlugins();

    // A document named on the command line (or opened from the file manager)
    // is the one the user asked for; the last one opens when none was named.
    const bool recovered = m_options.documentPath.isEmpty() && !m_terminating && OfferRecovery();
    if (m_settings.LoadLastDocument && m_options.documentPath.isEmpty() && !recovered &&
        !lastDocument.isEmpty() && !m_terminating) {
        // A last document that is gone or damaged is reported, leaves the
        // recent files so it is not reported at every start, and the new one
        // made above stays.
        if (!m_session->Open(lastDocument)) {
            m_session->RemoveFromRecentFiles(lastDocument);
        }
    }

    if (m_terminating) {
        // A signal came while a box of the start was open: the way out has
        // been taken already.
        m_started = true;
        return true;
    }
    m_frame->ShowFrame(m_settings.MainFrameVisible);
    // What was missed while the program was off stays in front of the window.
    m_core->Missed().RaiseDialog();
    // Last: a request that comes through it finds the program ready.
    StartService();

    // The end of the session (logout, or the signal that ends the process):
    // positions and settings are kept.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { ShutDown(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { ShutDown(); });
    m_started = true;
    return true;
}

void CAlarmApp::BuildCoreAndWindow() {
    m_core = std::make_unique<ProgramCore>(
        ProgramCore::Parts{m_settings, m_doc, *m_session, m_clock, *m_skins, *m_afterActions,
                           PrivateLibraryFolder(), RecoveryFile()});
    if (!m_options.dayIconProgram.isEmpty()) {
        m_core->Tray().SetDayDrawer(DayIconProcess::Drawer(m_options.dayIconProgram));
    }
    CoreCommands::Register(*m_core);
    m_core->Commands().Register(kCmdAppExit, {[this] { OnAppExit(); }});
    m_frame = std::make_unique<CMainFrame>(CMainFrame::Parts{*m_core, m_plugins, Autostart()});
    m_core->SetDialogParent(m_frame.get());
    connect(m_frame.get(), &CMainFrame::quitAccepted, this, [this] {
        ShutDown();
        QCoreApplication::quit();
    });
    connect(m_instance.get(), &SingleInstance::activateRequested, m_frame.get(),
            &CMainFrame::ComeToFront);
}

QString CAlarmApp::RecoveryFile() const {
    return m_home.isEmpty() ? QString() : QDir(m_home).filePath(QStringLiteral("unsaved.alr"));
}

bool CAlarmApp::OfferRecovery() {
    const QString file = RecoveryFile();
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        return false;
    }
    const QString question =
        StringTable::Instance().Dialog(QStringLiteral("document"), QStringLiteral("recoverAsk"));
    switch (m_session->Ask(question)) {
        case DocumentSession::Answer::Yes:
            return m_session->OpenUnsaved(file);
        case DocumentSession::Answer::No:
            QFile::remove(file);
            return false;
        case DocumentSession::Answer::Cancel:
            // Asked again at the next start.
            break;
    }
    return false;
}

void CAlarmApp::PrepareHomeFolder() {
    m_home = m_options.homeFolder.isEmpty() ? QString::fromStdString(DefaultHomeFolder())
                                            : m_options.homeFolder;
    if (m_home.isEmpty()) {
        return;
    }
    std::string error;
    if (!InstallHomeFolder(m_home.toStdString(), m_options.shippedData.toStdString(), &error,
                           m_options.shippedPlugins.toStdString())) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    }
    if (!QDir::setCurrent(m_home)) {
        std::fprintf(stderr, "zorvane: cannot work in %s\n", qPrintable(m_home));
    }
    // The default skin and other bare file names of the skins resolve to
    // the home folder, where the shipped default skin was put.
    CProfile::SetProgramPath(QDir(m_home).filePath(QStringLiteral("zorvane")).toStdString());
}

QString CAlarmApp::PrivateLibraryFolder() const {
    return m_options.privateLibraries.isEmpty() ? QCoreApplication::applicationDirPath()
                                                : m_options.privateLibraries;
}

void CAlarmApp::RegisterDocumentType() {
    // Renewed at every start; the desktop's tools may take a moment, so they
    // run beside the interface.
    const std::string executable = QCoreApplication::applicationFilePath().toStdString();
    m_registration = QThread::create([executable] {
        std::string error;
        if (!InstallFileAssociation(executable, &error) || !error.empty()) {
            std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        }
    });
    m_registration->start();
}

void CAlarmApp::StartService() {
    m_serviceBackend = std::make_unique<CoreServiceBackend>(*m_core);
    m_service = std::make_unique<ZorvaneService>(*m_serviceBackend);
    QString error;
    if (!m_service->Register(QDBusConnection::sessionBus(), &error)) {
        std::fprintf(stderr, "zorvane: %s; scripts and zorvane --action cannot reach this copy\n",
                     qPrintable(error));
        m_service.reset();
        m_serviceBackend.reset();
    }
}

void CAlarmApp::LoadPlugins() {
    m_plugins.LoadPlugins(PluginList::kFolder, m_frame ? std::uintptr_t(m_frame->winId()) : 0);
}

void CAlarmApp::StopPlugins() {
    m_plugins.StopPlugins();
}

void CAlarmApp::SetLanguage(int language) {
    m_settings.Language = language;
    StringTable::Instance().SetLanguage(language);
}

void CAlarmApp::ShutDown() {
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    // The window notes where it stood before the core's windows go.
    if (m_frame) {
        m_frame->ShutDown();
    }
    if (m_core) {
        m_core->ShutDown();
    }
    SaveSettings();
}

void CAlarmApp::SaveSettings() {
    if (!m_store) {
        return;
    }
    if (!m_settings.SaveSettings(*m_store)) {
        ReportStoreProblem(AppSettings::StoreProblem(*m_store));
    }
    if (m_session) {
        m_session->SaveRecentFiles(*m_store);
    }
}

void CAlarmApp::ReportStoreProblem(const QString& problem) {
    if (problem.isEmpty() || problem == m_storeProblemTold) {
        return;
    }
    m_storeProblemTold = problem;
    std::fprintf(stderr, "zorvane: %s\n", qPrintable(problem));
    // In the window too while it is there: the user rarely reads stderr.
    if (m_core && !m_shutDown) {
        m_core->ShowError(problem);
    }
}

void CAlarmApp::OnTerminationRequest() {
    if (m_terminating) {
        return;
    }
    m_terminating = true;
    // Before the main window exists nothing has changed that the way out keeps;
    // a start that fails there writes no settings either.
    if (m_frame) {
        ShutDown();
    }
    // Unlike quit(), exit() also ends the loop of a box that is open (and the
    // main loop when it runs), and any loop started later returns at once.
    QCoreApplication::exit(0);
}

void CAlarmApp::OnAppExit() {
    if (m_frame && !m_shutDown) {
        m_frame->CloseAndQuit();
    }
    SaveSettings();
    // Only a program that is really ending lets its plug-ins go: after a
    // cancelled save prompt it runs on, and so do they.
    if (!m_frame || m_shutDown) {
        StopPlugins();
    }
    if (!m_anotherInstanceRunning &&
        m_afterActions->GetPendingPowerAction() != AfterActionPerformer::PowerAction::None) {
        std::string error;
        if (!m_afterActions->PerformPowerActionAtExit(&error)) {
            std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        }
    }
}

int CAlarmApp::ExitInstance(int code) {
    if (m_started) {
        SaveSettings();
    }
    return code;
}

void CAlarmApp::SaveDocument() {
    m_session->Save();
}

void CAlarmApp::Exit() {
    // Reached from inside the tick: the window and the engine must outlive the
    // call that asks for the exit.
    QMetaObject::invokeMethod(this, &CAlarmApp::OnAppExit, Qt::QueuedConnection);
}

AutostartEntry CAlarmApp::Autostart() const {
    QStringList arguments;
    if (!m_options.homeFolder.isEmpty()) {
        arguments << QStringLiteral("--home") << m_options.homeFolder;
    }
    return AutostartEntry(QCoreApplication::applicationFilePath(), arguments);
}
