#include "app/pluginlist.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testplugins.h"

namespace {

using PluginListTest = TestPluginsTest;

TEST_F(PluginListTest, KeepsRecordsInTheOrderTheyCame) {
    AddPlugin("zrvfirst.so");
    AddBrokenFile("zrvbroken.so");
    AddPlugin("zrvthird.so", "");
    const auto& records = m_plugins.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].m_strFile, "zrvfirst.so");
    EXPECT_EQ(records[0].m_strName, "Test Plugin");
    EXPECT_EQ(records[1].m_strFile, "zrvbroken.so");
    EXPECT_EQ(records[1].m_hModule, nullptr);
    EXPECT_EQ(records[2].m_strName, "");
}

TEST_F(PluginListTest, DescribesAndConfiguresOnlyTheLibraryOfTheRecord) {
    AddPlugin("zrva.so");
    AddPlugin("zrvb.so");
    const auto& records = m_plugins.Records();

    EXPECT_EQ(m_plugins.Description(records[1]), "Описание: zrvb.so");
    EXPECT_EQ(DescriptionCalls(0), 0);
    EXPECT_EQ(DescriptionCalls(1), 1);

    m_plugins.Configure(records[0]);
    m_plugins.Configure(records[0]);
    EXPECT_EQ(ConfigureCalls(0), 2);
    EXPECT_EQ(ConfigureCalls(1), 0);
}

TEST_F(PluginListTest, ARecordWithoutLibraryIsNeverCalled) {
    AddBrokenFile("zrvbroken.so");
    const CPluginRec& broken = m_plugins.Records()[0];
    EXPECT_EQ(m_plugins.Description(broken), "");
    m_plugins.Configure(broken);  // nothing to call, nothing to crash
}

TEST_F(PluginListTest, AMissingExportIsSkipped) {
    // A library of the system that has none of the plug-in exports.
    CPluginRec record;
    record.m_strFile = "libm.so.6";
    record.m_hModule = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(record.m_hModule, nullptr);
    m_plugins.Append(record);
    EXPECT_EQ(m_plugins.Description(m_plugins.Records()[0]), "");
    m_plugins.Configure(m_plugins.Records()[0]);
    EXPECT_EQ(dlerror(), nullptr);  // no message left behind
}

TEST(PluginFileNameTest, IsZrvStarDotSoWithCase) {
    struct Case {
        const char* name;
        bool matches;
    } const cases[] = {
        {"zrvchime.so", true},    {"zrv.so", true},       {"zrv-x.y.so", true},
        {"ZRVchime.so", false},   {"zrvchime.SO", false}, {"libzrvchime.so", false},
        {"zrvchime.so.1", false}, {"zrvchime", false},    {"zrv.s", false},
        {".zrvchime.so", false},  {"zrvso", false},       {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PluginList::IsPluginFileName(c.name), c.matches) << c.name;
    }
}

// The loader over a real plugins folder of the tests' plug-in libraries:
// each call of a plug-in goes to a log, so the order of calls across
// libraries and what happens at unloading show.
class PluginFolderTest : public TestPluginsTest {
protected:
    static constexpr std::uintptr_t kWindow = 0x5A17;

    void SetUp() override {
        TestPluginsTest::SetUp();
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("plugins"));
        m_folder = m_dir.filePath("plugins").toStdString();
        m_log = m_dir.filePath("calls.log").toStdString();
        setenv("ZRVTEST_PLUGIN_LOG", m_log.c_str(), 1);
    }
    void TearDown() override {
        TestPluginsTest::TearDown();
        unsetenv("ZRVTEST_PLUGIN_LOG");
    }

    std::string Path(const std::string& file) const { return m_folder + "/" + file; }

    void Place(const char* library, const std::string& file) {
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(library), QString::fromStdString(Path(file))));
    }
    void PlaceText(const std::string& file) { std::ofstream(Path(file)) << "not a library\n"; }

    // The log's lines since the last call.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        in.close();
        std::filesystem::remove(m_log);
        return lines;
    }

    // Those of `files` in the order the folder lists them.
    std::vector<std::string> FolderOrder(const std::set<std::string>& files) const {
        std::vector<std::string> order;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
            if (files.count(entry.path().filename().string()) != 0) {
                order.push_back(entry.path().filename().string());
            }
        }
        return order;
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (const CPluginRec& record : m_plugins.Records()) {
            files.push_back(record.m_strFile);
        }
        return files;
    }

    std::string m_folder;
    std::string m_log;
};

TEST_F(PluginFolderTest, AMissingFolderOrOneWithoutMatchesFindsNothing) {
    AddBrokenFile("zrvold.so");  // a record from before is dropped
    testing::internal::CaptureStderr();
    m_plugins.LoadPlugins(m_folder + "/missing", kWindow);
    EXPECT_TRUE(m_plugins.Records().empty());

    for (const char* file : {"libzrvx.so", "ZRVX.so", "zrvx.so.1", "zrvx.txt"}) {
        Place(ZRV_TEST_PLUGIN, file);
    }
    m_plugins.LoadPlugins(m_folder, kWindow);
    EXPECT_TRUE(m_plugins.Records().empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(TakeLog().empty());  // none of them was even loaded
}

TEST_F(PluginFolderTest, LoadsEveryMatchInTheFolderOrderAndStartsTheLoadedOnes) {
    struct Expected {
        const char* name;
        bool loaded;
        std::vector<std::string> calls;  // at loading, in order
    };
    const std::map<std::string, Expected> expected = {
        {"zrva.so", {"Test Plugin", true, {"name", "start"}}},
        {"zrvb.so", {"Test Plugin", true, {"name", "start"}}},
        {"zrvnoname.so", {"", true, {"start"}}},
        {"zrvnullname.so", {"", true, {"name", "start"}}},
        {"zrvbare.so", {"", true, {}}},
        {"zrvc.so", {"C Plugin", true, {"start"}}},
        {"zrvbroken.so", {"", false, {}}},
        {"zrvfifo.so", {"", false, {}}},
        {"zrvfolder.so", {"", false, {}}},
    };
    Place(ZRV_TEST_PLUGIN, "zrva.so");
    Place(ZRV_TEST_PLUGIN, "zrvb.so");
    Place(ZRV_TEST_PLUGIN_NONAME, "zrvnoname.so");
    Place(ZRV_TEST_PLUGIN_NULLNAME, "zrvnullname.so");
    Place(ZRV_TEST_PLUGIN_BARE, "zrvbare.so");
    Place(ZRV_TEST_PLUGIN_C, "zrvc.so");
    Place(ZRV_TEST_PLUGIN, "libzrvc.so");  // not a plug-in's name: never loaded
    PlaceText("zrvbroken.so");
    // Opening a pipe would wait for a writer: it must not hold up the start.
    ASSERT_EQ(mkfifo(Path("zrvfifo.so").c_str(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("zrvfolder.so"))));

    testing::internal::CaptureStderr();
    m_plugins.LoadPlugins(m_folder, kWindow);
    const std::string errors = testing::internal::GetCapturedStderr();

    std::set<std::string> names;
    for (const auto& [file, e] : expected) {
        names.insert(file);
    }
    const std::vector<std::string> order = FolderOrder(names);
    ASSERT_EQ(Files(), order);
    std::vector<std::string> calls;
    for (const CPluginRec& record : m_plugins.Records()) {
        SCOPED_TRACE(record.m_strFile);
        const Expected& e = expected.at(record.m_strFile);
        EXPECT_EQ(record.m_strName, e.name);
        EXPECT_EQ(record.m_hModule != nullptr, e.loaded);
        for (const std::string& call : e.calls) {
            calls.push_back(call + " " + record.m_strFile +
                            (call == "start" ? " 1 " + std::to_string(kWindow) : ""));
        }
        // Each one that did not load says why, once.
        const std::string reason = "cannot load plug-in " + Path(record.m_strFile);
        const auto first = errors.find(reason);
        EXPECT_EQ(first != std::string::npos, !e.loaded) << errors;
        if (first != std::string::npos) {
            EXPECT_EQ(errors.find(reason, first + 1), std::string::npos) << errors;
        }
    }
    EXPECT_EQ(TakeLog(), calls);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 3) << errors;
}

TEST_F(PluginFolderTest, StoppingGoesFromTheHeadUnloadingEachBeforeTheNext) {
    Place(ZRV_TEST_PLUGIN, "zrva.so");
    Place(ZRV_TEST_PLUGIN_BARE, "zrvbare.so");
    Place(ZRV_TEST_PLUGIN, "zrvb.so");
    PlaceText("zrvbroken.so");
    testing::internal::CaptureStderr();
    m_plugins.LoadPlugins(m_folder, kWindow);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(m_plugins.Records().size(), 4u);
    const std::vector<std::string> files = Files();
    TakeLog();

    m_plugins.StopPlugins();
    EXPECT_TRUE(m_plugins.Records().empty());
    std::vector<std::string> calls;
    for (const std::string& file : files) {
        if (file == "zrvbroken.so") {
            continue;  // never loaded, never called
        }
        if (file != "zrvbare.so") {
            calls.push_back("stop " + file);  // a missing StopPlugin is skipped
        }
        calls.push_back("unload " + file);
    }
    EXPECT_EQ(TakeLog(), calls);
    for (const std::string& file : files) {
        void* again = dlopen(Path(file).c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(again, nullptr) << file;
        if (again != nullptr) {
            dlclose(again);
        }
    }
    dlerror();
}

}  // namespace
