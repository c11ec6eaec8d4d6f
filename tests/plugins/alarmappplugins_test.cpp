// The program and its plug-ins: found in the home folder (where the shipped
// ones are copied), started with the main window's id, listed on the Plugins
// page, and stopped by the Exit command and by no other way out.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/commandids.h"
#include "app/config/setpluginsdlgbar.h"
#include "app/core/documentsession.h"
#include "app/core/programcore.h"
#include "app/frame/mainframe.h"
#include "app/program/alarmapp.h"
#include "model/manualclock.h"
#include "strings/stringtable.h"
#include "testprocesses.h"

namespace {

// A missing file leaves the stream failed, so the loop never runs and the result is empty. getline
// removes '\n' but keeps any '\r'.
std::vector<std::string> Lines(const QString& path) {
    std::ifstream in(path.toStdString());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The lines of `path` once it has `count` of them, for at most ten seconds:
// a plug-in's thread writes it beside the test's.
std::vector<std::string> LinesOnce(const QString& path, std::size_t count) {
    // The whole file is re-read every 5 ms. At the deadline the lines read so far are returned,
    // possibly fewer than count, and the caller's size check reports the shortfall.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::string> lines = Lines(path);
    while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        lines = Lines(path);
    }
    return lines;
}

class AlarmAppPluginsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QDir root(m_dir.path());
        for (const char* folder : {"config", "runtime", "shipped/plugins", "chime"}) {
            ASSERT_TRUE(root.mkpath(folder));
        }
        // The runtime folder is made owner-only, as the XDG base-directory rules require of
        // XDG_RUNTIME_DIR.
        QFile::setPermissions(m_dir.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Native user-scope settings are redirected into the temporary folder, so the values
        // written below are the ones the program reads at InitInstance.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("config"));
        QSettings settings("Zorvane", "Zorvane");
        settings.setValue("SoundSettings/IsMusic", 0);
        settings.setValue("SoundSettings/IsSayTime", 0);
        // StringTable is a process-wide instance, so its language is set again for every test.
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
        // The sample chimes at no hour here.
        ASSERT_TRUE(root.mkpath("chime/zorvane"));
        std::ofstream(m_dir.filePath("chime/zorvane/chime.conf").toStdString()) << "Hours=\n";
    }

    void TearDown() override {
        // A way out that left them running: let them go before the next test.
        if (m_app) {
            m_app->StopPlugins();
        }
        m_app.reset();
        // The program made its home folder the current one; it goes with the test.
        QDir::setCurrent(m_startFolder);
    }

    // Copies a built library into shipped/plugins under the given file name. The program copies it
    // from there into its home folder when it starts. Shipping one library under two names gives
    // two records with the same plug-in name.
    void Ship(const char* library, const char* file) {
        ASSERT_TRUE(
            QFile::copy(QString::fromUtf8(library), m_dir.filePath("shipped/plugins/") + file));
    }

    // A save prompt is answered by m_answer, and stderr is captured around InitInstance so load
    // errors can be checked afterwards. Calling it again replaces m_app, so the previous app must
    // already be stopped.
    bool Start() {
        CAlarmApp::Options options;
        options.homeFolder = m_dir.filePath("home");
        options.shippedData = m_dir.filePath("shipped");
        options.clock = &m_clock;
        options.registerDocumentType = false;
        m_app = std::make_unique<CAlarmApp>(options);
        m_app->Session().SetAsker([this](const QString&) { return m_answer; });
        testing::internal::CaptureStderr();
        const bool started = m_app->InitInstance();
        m_stderr = testing::internal::GetCapturedStderr();
        return started;
    }

    CMainFrame& Frame() { return *m_app->Frame(); }
    CommandTable& Commands() { return m_app->Core()->Commands(); }
    // Only records with a module handle count as loaded. A file that failed to load still has a
    // record, but its handle is null.
    std::vector<std::string> LoadedFiles() const {
        std::vector<std::string> files;
        for (const CPluginRec& record : m_app->Plugins().Records()) {
            if (record.m_hModule != nullptr) {
                files.push_back(record.m_strFile);
            }
        }
        return files;
    }
    // Plug-ins append to the file named by ZRVTEST_PLUGIN_LOG. Deleting it after reading means the
    // next call sees only calls made since this one.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> lines = Lines(m_dir.filePath("calls.log"));
        QFile::remove(m_dir.filePath("calls.log"));
        return lines;
    }
    // A signal's way out ends every loop and makes later ones return at once;
    // the next test needs loops again.
    static void EndQuitState() {
        // The zero-delay timer fires inside exec, so the loop starts and exits once; the quit
        // state is then consumed.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // This is captured when the fixture is built, before InitInstance changes the current folder.
    const QString m_startFolder = QDir::currentPath();
    QTemporaryDir m_dir;
    // Members are initialised in declaration order, so m_dir already exists when these ScopedEnv
    // members use m_dir.filePath.
    ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_dir.filePath("runtime").toUtf8()};
    // The address points at a socket that does not exist, so nothing in the test reaches a real
    // session bus.
    ScopedEnv m_noSessionBus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zorvane-test-bus"};
    ScopedEnv m_log{"ZRVTEST_PLUGIN_LOG", m_dir.filePath("calls.log").toUtf8()};
    ScopedEnv m_chimeConfig{"XDG_CONFIG_HOME", m_dir.filePath("chime").toUtf8()};
    ScopedEnv m_chimeTrace{"ZRV_CHIME_TRACE", m_dir.filePath("chime.trace").toUtf8()};
    ManualClock m_clock{DateTime(2024, 5, 15, 10, 0, 0)};
    std::unique_ptr<CAlarmApp> m_app;
    // The default answer is No; the cancelled-exit case switches it to Cancel for one pass.
    DocumentSession::Answer m_answer = DocumentSession::Answer::No;
    std::string m_stderr;
};

TEST_F(AlarmAppPluginsTest, StartsThePluginsOfItsHomeFolderAndListsThemNewestFirst) {
    Ship(ZRV_TEST_PLUGIN, "zrvone.so");
    Ship(ZRV_TEST_PLUGIN, "zrvtwo.so");  // the same name as zrvone.so
    Ship(ZRV_TEST_PLUGIN_NONAME, "zrvnoname.so");
    // The text file carries a library name but cannot load. It still gets a record, and its path
    // must appear on stderr.
    std::ofstream(m_dir.filePath("shipped/plugins/zrvbroken.so").toStdString()) << "text";
    ASSERT_TRUE(Start());

    // Copied into the home folder and loaded from there, in its order.
    std::vector<std::string> folderOrder;
    // directory_iterator gives no sorted order, so the expected order is read from the folder
    // itself and the records must match it.
    for (const auto& entry :
         std::filesystem::directory_iterator(m_dir.filePath("home/plugins").toStdString())) {
        folderOrder.push_back(entry.path().filename().string());
    }
    const std::vector<CPluginRec>& records = m_app->Plugins().Records();
    ASSERT_EQ(records.size(), 4u);
    std::vector<std::string> starts;
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].m_strFile, folderOrder[i]);
        if (records[i].m_hModule != nullptr) {
            // Each loaded plug-in is expected to log a start line that ends with the main window's
            // id.
            starts.push_back("start " + records[i].m_strFile + " 1 " +
                             std::to_string(Frame().winId()));
        }
    }
    EXPECT_EQ(starts.size(), 3u);
    std::vector<std::string> log = TakeLog();
    // The erase-remove idiom keeps only lines starting with "start ", so other logged calls do not
    // affect the comparison.
    log.erase(std::remove_if(log.begin(), log.end(),
                             [](const std::string& line) { return line.rfind("start ", 0) != 0; }),
              log.end());
    EXPECT_EQ(log, starts);
    EXPECT_NE(m_stderr.find("plugins/zrvbroken.so"), std::string::npos) << m_stderr;

    // The Plugins page: the last found first.
    CSetPluginsDlgBar page;
    page.SetPlugins(&m_app->Plugins());
    page.Initialise();
    auto* list = page.findChild<QTreeWidget*>("pluginList");
    ASSERT_EQ(list->topLevelItemCount(), 4);
    for (int row = 0; row < 4; ++row) {
        // The page lists records in reverse: row 0 shows records[3], and row 3 shows records[0].
        EXPECT_EQ(list->topLevelItem(row)->text(1).toStdString(), records[3 - row].m_strFile);
    }
    // Selects the row whose column 1 is the given file name. Because file names are unique, at
    // most one row matches.
    const auto select = [&](const std::string& file) {
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            if (list->topLevelItem(row)->text(1).toStdString() == file) {
                list->setCurrentItem(list->topLevelItem(row));
            }
        }
    };
    // Two of one name: the later one describes, Configure reaches both.
    const std::vector<std::string> loaded = LoadedFiles();
    // The twins are the two loaded copies of the same plug-in, in load order. The description must
    // come from the later one, twins.back().
    std::vector<std::string> twins;
    std::copy_if(loaded.begin(), loaded.end(), std::back_inserter(twins),
                 [](const std::string& file) { return file != "zrvnoname.so"; });
    select("zrvone.so");
    auto* description = page.findChild<QLabel*>("description");
    EXPECT_EQ(description->text().toStdString(), "Описание: " + twins.back());
    TakeLog();
    page.findChild<QPushButton*>("configureButton")->click();
    // A single Configure click must reach both twins, in load order.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"configure " + twins[0], "configure " + twins[1]}));

    // No name: the one loaded without a name, never the file that did not load.
    select("zrvbroken.so");
    EXPECT_EQ(description->text().toStdString(), "Описание: zrvnoname.so");
}

TEST_F(AlarmAppPluginsTest, OnlyTheExitCommandStopsThePlugins) {
    // Each way out runs on a fresh app. Only the Exit command must log stop then unload for every
    // loaded file and leave no records; every other way keeps both records.
    struct WayOut {
        const char* name;
        std::function<void()> take;
        bool stops;
    } const waysOut[] = {
        {"File > Exit", [this] { Commands().Run(kCmdAppExit); }, true},
        {"Exit cancelled at the save prompt",
         [this] {
             // A modified document with a Cancel answer makes the save prompt abort the exit, so
             // the plug-ins keep running.
             m_app->Document().SetModifiedFlag(true);
             m_answer = DocumentSession::Answer::Cancel;
             Commands().Run(kCmdAppExit);
         },
         false},
        {"the window closed without a tray", [this] { EXPECT_TRUE(Frame().close()); }, false},
        {"a signal or the session's end",
         [this] {
             m_app->OnTerminationRequest();
             // The termination request ends event loops; EndQuitState runs one loop so later tests
             // can use loops again.
             EndQuitState();
         },
         false},
    };
    Ship(ZRV_TEST_PLUGIN, "zrvone.so");
    Ship(ZRV_TEST_PLUGIN_NONAME, "zrvtwo.so");
    for (const WayOut& way : waysOut) {
        SCOPED_TRACE(way.name);
        // The cancelled-exit pass leaves Cancel behind, so the answer is reset before each start.
        m_answer = DocumentSession::Answer::No;
        ASSERT_TRUE(Start());
        const std::vector<std::string> files = LoadedFiles();
        ASSERT_EQ(files.size(), 2u);
        TakeLog();

        way.take();
        std::vector<std::string> stops;
        if (way.stops) {
            for (const std::string& file : files) {
                stops.push_back("stop " + file);
                stops.push_back("unload " + file);
            }
        }
        EXPECT_EQ(TakeLog(), stops);
        EXPECT_EQ(m_app->Plugins().Records().size(), way.stops ? 0u : 2u);

        // Stopping and destroying the app here lets the next pass start with a clean log and a new
        // set of records.
        m_app->StopPlugins();
        m_app.reset();
    }
}

TEST_F(AlarmAppPluginsTest, TheSamplePluginComesWithTheProgramAndEndsItsThreadOnExit) {
    Ship(ZRV_CHIME_PLUGIN, "zrvchime.so");
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_app->Plugins().Records().size(), 1u);
    const CPluginRec& chime = m_app->Plugins().Records().front();
    EXPECT_EQ(chime.m_strName, "Hourly Chime");
    // The chime's own thread writes the trace, so the test waits up to ten seconds for its first
    // line.
    const std::vector<std::string> trace = LinesOnce(m_dir.filePath("chime.trace"), 1);
    ASSERT_EQ(trace.size(), 1u);
    ASSERT_EQ(trace[0].rfind("thread started ", 0), 0u);
    // 15 is the length of "thread started ", so what remains is the thread id that the final trace
    // line must repeat.
    const std::string thread = trace[0].substr(15);

    // Its dialog opens over the main window, whose id it was given.
    m_app->Plugins().Configure(chime);
    // The QPointer becomes null once the dialog is deleted, which the check after Exit relies on.
    QPointer<QWidget> dialog = Frame().findChild<QWidget*>(QStringLiteral("chimeDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());

    Commands().Run(kCmdAppExit);
    EXPECT_TRUE(Frame().IsShutDown());
    EXPECT_TRUE(m_app->Plugins().Records().empty());
    EXPECT_EQ(Lines(m_dir.filePath("chime.trace")).back(), "thread ended " + thread);
    EXPECT_TRUE(dialog.isNull());
    // With RTLD_NOLOAD, dlopen returns a handle only if the library is still loaded, so null shows
    // that Exit unloaded it.
    void* handle = dlopen(QFile::encodeName(m_dir.filePath("home/plugins/zrvchime.so")).constData(),
                          RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(handle, nullptr);
}

}  // namespace
