// The sample plug-in as the program meets it: the real library, loaded,
// started, configured and stopped by the program's plug-in list.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/pluginlist.h"
#include "testprocesses.h"

namespace {

const std::string kDescription =
    "Sounds a chime at the full hours you choose, with a sound file of your own. "
    "Press Configure to choose them.\n";

std::string ReadAll(const QString& path) {
    std::ifstream in(path.toStdString());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether thread `id` of this process still exists. The kernel removes a
// thread a moment after a join returns, so an ended one is waited for.
bool ThreadExists(const std::string& id) {
    return std::filesystem::exists("/proc/self/task/" + id);
}
bool ThreadGone(const std::string& id) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ThreadExists(id)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class ChimePluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("plugins"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZRV_CHIME_PLUGIN), LibraryPath()));
    }
    void TearDown() override { m_plugins.StopPlugins(); }

    QString LibraryPath() const { return m_dir.filePath("plugins/zrvchime.so"); }
    QString SettingsPath() const { return m_dir.filePath("config/zorvane/chime.conf"); }

    void WriteSettings(const char* text) {
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("config/zorvane"));
        std::ofstream(SettingsPath().toStdString()) << text;
    }

    // Loads the plugins folder as the program does, with the host window.
    const CPluginRec& Load() {
        m_plugins.LoadPlugins(m_dir.filePath("plugins").toStdString(), m_host.winId());
        EXPECT_EQ(m_plugins.Records().size(), 1u);
        return m_plugins.Records().front();
    }
    std::string Description() const { return m_plugins.Description(m_plugins.Records().front()); }
    QDialog* Dialog() const { return m_host.findChild<QDialog*>(QStringLiteral("chimeDialog")); }

    // The trace, once it has `count` lines (its thread writes it beside the
    // test's), for at most ten seconds.
    std::vector<std::string> TraceOf(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<std::string> lines = Trace();
        while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lines = Trace();
        }
        return lines;
    }
    std::vector<std::string> Trace() const {
        std::vector<std::string> lines;
        std::istringstream text(ReadAll(m_dir.filePath("trace")));
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    bool Unloaded() const {
        void* handle = dlopen(QFile::encodeName(LibraryPath()).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr) {
            dlclose(handle);
        }
        return handle == nullptr;
    }

    QTemporaryDir m_dir;
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8()};
    ScopedEnv m_trace{"ZRV_CHIME_TRACE", m_dir.filePath("trace").toUtf8()};
    QWidget m_host;  // the program's main window
    PluginList m_plugins;
};

TEST_F(ChimePluginTest, LivesFromStartToStopWithAThreadOfItsOwn) {
    WriteSettings("Sound=/s/Ding dong.oga\nHours=9-11,15\n");
    const CPluginRec& record = Load();
    EXPECT_EQ(record.m_strName, "Hourly Chime");
    EXPECT_NE(record.m_hModule, nullptr);
    EXPECT_EQ(Description(), kDescription + "Hours: 9-11,15. Sound: Ding dong.oga.");

    // Started: its thread runs beside the test's.
    const std::vector<std::string> started = TraceOf(1);
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(started[0].rfind("thread started ", 0), 0u) << started[0];
    const std::string thread = started[0].substr(15);
    EXPECT_TRUE(ThreadExists(thread));

    // Stopped: the thread ended before the library went.
    m_plugins.StopPlugins();
    EXPECT_EQ(Trace(), (std::vector<std::string>{started[0], "thread ended " + thread}));
    EXPECT_TRUE(ThreadGone(thread));
    EXPECT_TRUE(Unloaded());
}

TEST_F(ChimePluginTest, ConfiguresItsHoursAndSoundInItsOwnFile) {
    Load();
    EXPECT_EQ(Description().rfind(kDescription + "Hours: 8-22. Sound: ", 0), 0u) << Description();

    m_plugins.Configure(m_plugins.Records().front());
    QPointer<QDialog> dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->parentWidget(), &m_host);  // found by the window id it was given
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("hour08")->isChecked());

    dialog->findChild<QPushButton*>("noHoursButton")->click();
    dialog->findChild<QCheckBox*>("hour07")->setChecked(true);
    dialog->findChild<QCheckBox*>("hour19")->setChecked(true);
    dialog->findChild<QLineEdit*>("soundEdit")->setText("/s/chime.wav");
    dialog->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_NE(ReadAll(SettingsPath()).find("Sound=/s/chime.wav\nHours=7,19\n"), std::string::npos);
    EXPECT_EQ(Description(), kDescription + "Hours: 7,19. Sound: chime.wav.");

    // Opened again, it shows what was kept; a second Configure raises it.
    m_plugins.Configure(m_plugins.Records().front());
    dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("hour07")->isChecked());
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("hour08")->isChecked());
    m_plugins.Configure(m_plugins.Records().front());
    EXPECT_EQ(m_host.findChildren<QDialog*>(QStringLiteral("chimeDialog")).size(), 1);

    // Left open at the stop: it goes before the code it runs on.
    m_plugins.StopPlugins();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(Unloaded());
}

TEST_F(ChimePluginTest, SettingsThatCannotBeSavedKeepTheDialogOpen) {
    // Its configuration folder would have to be made below a file.
    std::ofstream(m_dir.filePath("file").toStdString()) << "a file";
    const ScopedEnv config("XDG_CONFIG_HOME", m_dir.filePath("file").toUtf8());
    Load();
    m_plugins.Configure(m_plugins.Records().front());
    QDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
    auto* box = dialog->findChild<QMessageBox*>("chimeSaveErrorBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
