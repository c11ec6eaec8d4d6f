/*
 * Tests PluginList's record keeping, its calls into a record's own library, and its matching of
 * plug-in file names. It also tests its loading of a real plugins folder: which files it opens,
 * the order of name and start calls, the stderr line for each skipped file, unloading at stop, and
 * refusing files or folders that another user owns or may write. PluginFolderTest points
 * ZRVTEST_PLUGIN_LOG at a file so the tests' plug-ins log their calls, and TakeLog reads and
 * empties that log. PluginTrustTest builds files, links, modes and owners, and Check compares the
 * records, stderr and the log against one table.
 */
#include "app/pluginlist.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testplugins.h"

namespace {

using PluginListTest = TestPluginsTest;

// A file that failed to load keeps its place with a null module. A plug-in added with an empty
// second argument ends with an empty name.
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

// DescriptionCalls and ConfigureCalls count calls per library by index, so two Configure calls on
// record 0 give 2 there and 0 on record 1. The Cyrillic description shows the text passes through
// unchanged.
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

// A record with a null m_hModule gives an empty description, and Configure returns without calling
// anything.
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
    // libm is opened directly and appended, so the record has a live module but none of the
    // exports a plug-in has.
    record.m_hModule = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(record.m_hModule, nullptr);
    m_plugins.Append(record);
    EXPECT_EQ(m_plugins.Description(m_plugins.Records()[0]), "");
    m_plugins.Configure(m_plugins.Records()[0]);
    // dlerror returns null only when no dl error is pending, so the failed symbol lookups must
    // have been read off inside PluginList.
    EXPECT_EQ(dlerror(), nullptr);  // no message left behind
}

// The rule the rows keep: lower-case "zrv" at the very start and lower-case ".so" at the very end,
// with anything or nothing between. So "zrv.so" matches, while "zrvso", "zrvchime.so.1" and
// ".zrvchime.so" do not.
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
    // Passed to every LoadPlugins call; each start line in the log ends with it written by
    // std::to_string, in decimal.
    static constexpr std::uintptr_t kWindow = 0x5A17;

    void SetUp() override {
        TestPluginsTest::SetUp();
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("plugins"));
        m_folder = m_dir.filePath("plugins").toStdString();
        // As a user's own folder is, whatever the umask of the test run.
        ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);
        m_log = m_dir.filePath("calls.log").toStdString();
        // The last argument 1 overwrites any value left from an earlier test.
        setenv("ZRVTEST_PLUGIN_LOG", m_log.c_str(), 1);
    }
    void TearDown() override {
        TestPluginsTest::TearDown();
        // Unset so later tests' plug-ins do not write into this test's log.
        unsetenv("ZRVTEST_PLUGIN_LOG");
    }

    std::string Path(const std::string& file) const { return m_folder + "/" + file; }

    void Place(const char* library, const std::string& file) {
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(library), QString::fromStdString(Path(file))));
        // The mode is set after copying, so the umask cannot leave group or world write bits that
        // the loader would refuse.
        ASSERT_EQ(chmod(Path(file).c_str(), 0755), 0);
    }
    // A file with a plug-in's name whose contents dlopen cannot load.
    void PlaceText(const std::string& file) { std::ofstream(Path(file)) << "not a library\n"; }

    // The log's lines since the last call.
    std::vector<std::string> TakeLog() {
        // Reads all lines, then deletes the file so the next call sees only newer calls. With no
        // log file, the loop reads nothing and the result is empty.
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

// A missing folder clears the earlier record and prints nothing. Names that fail the pattern are
// not even opened, as the empty log shows; stderr is captured across both loads.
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
    // calls lists the log lines each file must produce at loading. Files with no entry there, or
    // whose "loaded" flag is false, must leave no lines.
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
    // A folder with a plug-in's name must become a record that did not load.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("zrvfolder.so"))));

    testing::internal::CaptureStderr();
    m_plugins.LoadPlugins(m_folder, kWindow);
    const std::string errors = testing::internal::GetCapturedStderr();

    std::set<std::string> names;
    for (const auto& [file, e] : expected) {
        names.insert(file);
    }
    const std::vector<std::string> order = FolderOrder(names);
    // Equality also proves that libzrvc.so, which is left out of the set, got no record.
    ASSERT_EQ(Files(), order);
    std::vector<std::string> calls;
    for (const CPluginRec& record : m_plugins.Records()) {
        SCOPED_TRACE(record.m_strFile);
        const Expected& e = expected.at(record.m_strFile);
        EXPECT_EQ(record.m_strName, e.name);
        EXPECT_EQ(record.m_hModule != nullptr, e.loaded);
        for (const std::string& call : e.calls) {
            // The start line carries the file name, then "1", then kWindow, in that form.
            calls.push_back(call + " " + record.m_strFile +
                            (call == "start" ? " 1 " + std::to_string(kWindow) : ""));
        }
        // Each one that did not load says why, once.
        const std::string reason = "cannot load plug-in " + Path(record.m_strFile);
        const auto first = errors.find(reason);
        // The reason appears if and only if the record did not load.
        EXPECT_EQ(first != std::string::npos, !e.loaded) << errors;
        if (first != std::string::npos) {
            EXPECT_EQ(errors.find(reason, first + 1), std::string::npos) << errors;
        }
    }
    EXPECT_EQ(TakeLog(), calls);
    // Exactly three lines: the text file, the pipe and the folder.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 3) << errors;
}

// StopPlugins empties the records. For each loaded record, in record order, "stop" (skipped where
// StopPlugin is absent) and then "unload" must come before the next record's lines.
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
        // RTLD_NOLOAD gives a handle only if the library is still mapped, so null proves the
        // loader closed every reference. A handle got here is closed again so it does not keep the
        // library mapped.
        void* again = dlopen(Path(file).c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(again, nullptr) << file;
        if (again != nullptr) {
            dlclose(again);
        }
    }
    // Clears the error the failed NOLOAD opens left, so it does not reach later checks.
    dlerror();
}

// A user id that is neither this process's nor root's: "nobody".
constexpr uid_t kOtherUser = 65534;

// The loader's rule over real files: what another user could have put in the
// plugins folder or changed is never loaded, each skipped file says why once,
// and the rest of the folder still loads.
class PluginTrustTest : public PluginFolderTest {
protected:
    // A copy of the tests' plug-in at `path` (outside the plugins folder too)
    // with the mode given, in a folder of the mode given.
    void PlaceLibraryAt(const std::string& path, mode_t mode, mode_t folderMode = 0755) {
        // The folder mode is set before copying, and every mode used keeps owner write, so the
        // copy can still be written into the folder.
        const std::string folder = std::filesystem::path(path).parent_path().string();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
        ASSERT_EQ(chmod(folder.c_str(), folderMode), 0);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZRV_TEST_PLUGIN), QString::fromStdString(path)));
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }
    // A path under the test's temporary folder but outside the plugins folder, used as a link
    // target.
    std::string Outside(const std::string& relative) const {
        return m_dir.filePath(QString::fromStdString(relative)).toStdString();
    }
    void Link(const std::string& file, const std::string& target) {
        // The link is made inside the plugins folder, so it is listed there under its own name.
        ASSERT_EQ(symlink(target.c_str(), Path(file).c_str()), 0);
    }

    // Loads the folder; gives what went to stderr.
    std::string LoadFolder() {
        testing::internal::CaptureStderr();
        m_plugins.LoadPlugins(m_folder, kWindow);
        return testing::internal::GetCapturedStderr();
    }

    const CPluginRec* Record(const std::string& file) const {
        for (const CPluginRec& record : m_plugins.Records()) {
            if (record.m_strFile == file) {
                return &record;
            }
        }
        return nullptr;
    }

    // A library at `path` that was never mapped into the process.
    static bool NeverMapped(const std::string& path) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr) {
            dlclose(handle);
            return false;
        }
        dlerror();
        return true;
    }

    // library is where the file ends after links are followed; its base name is what the log lines
    // show.
    struct Expected {
        std::string file;
        PluginProblem problem;
        std::string reason;   // in the error line; empty for a file that loads
        std::string library;  // the file the record stands for
    };

    // Every file as expected: loaded and started, or skipped with one line
    // and never mapped.
    void Check(const std::vector<Expected>& expected, const std::string& errors) {
        ASSERT_EQ(m_plugins.Records().size(), expected.size()) << errors;
        std::vector<std::string> calls;
        int skipped = 0;
        for (const CPluginRec& record : m_plugins.Records()) {
            const auto e = std::find_if(expected.begin(), expected.end(), [&](const Expected& c) {
                return c.file == record.m_strFile;
            });
            ASSERT_NE(e, expected.end()) << record.m_strFile;
            SCOPED_TRACE(e->file);
            EXPECT_EQ(record.m_problem, e->problem) << record.m_strProblem;
            // These three are failures to open and read "cannot load"; the rule's refusals read
            // "not loading".
            const bool failed = e->problem == PluginProblem::Unreadable ||
                                e->problem == PluginProblem::NotLoadable ||
                                e->problem == PluginProblem::NotRegularFile;
            const std::string line =
                (failed ? "cannot load plug-in " : "not loading plug-in ") + Path(e->file) + ": ";
            if (e->problem == PluginProblem::None) {
                EXPECT_NE(record.m_hModule, nullptr) << record.m_strProblem;
                EXPECT_EQ(record.m_strName, "Test Plugin");
                // A file that loads must not appear in stderr at all.
                EXPECT_EQ(errors.find(Path(e->file) + ":"), std::string::npos) << errors;
                calls.push_back("name " + std::filesystem::path(e->library).filename().string());
                calls.push_back("start " + std::filesystem::path(e->library).filename().string() +
                                " 1 " + std::to_string(kWindow));
                continue;
            }
            ++skipped;
            EXPECT_EQ(record.m_hModule, nullptr);
            EXPECT_EQ(record.m_strName, "");
            EXPECT_TRUE(NeverMapped(e->library)) << e->library;
            const auto at = errors.find(line);
            ASSERT_NE(at, std::string::npos) << errors;
            EXPECT_EQ(errors.find(line, at + 1), std::string::npos) << errors;
            // The skip line alone, from its start up to the newline.
            const std::string said = errors.substr(at, errors.find('\n', at) - at);
            EXPECT_NE(said.find(e->reason), std::string::npos) << said;
            EXPECT_NE(record.m_strProblem.find(e->reason), std::string::npos)
                << record.m_strProblem;
        }
        // Every stderr line must be one of the skip lines, so the count of newlines equals the
        // count of skipped records.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), skipped) << errors;
        EXPECT_EQ(TakeLog(), calls);
    }
};

// Modes 0755 and 0500 load; any group or world write bit is refused, with the mode printed in four
// octal digits. Links are followed, and the target's own mode and its folder's mode are checked.
// Even a sticky 01777 folder is refused. A dangling link is Unreadable and carries the system's
// message. A link to a link is judged by its final target.
TEST_F(PluginTrustTest, FilesOthersMayChangeAreSkippedAndTheRestLoads) {
    const std::string lib = Outside("lib/zrvtarget.so");
    const std::string open = Outside("lib/zrvopen.so");
    const std::string inOpenFolder = Outside("open/zrvinopen.so");
    const std::string inStickyFolder = Outside("sticky/zrvinsticky.so");
    PlaceLibraryAt(Path("zrvgood.so"), 0755);
    PlaceLibraryAt(Path("zrvreadonly.so"), 0500);
    PlaceLibraryAt(Path("zrvgroup.so"), 0775);
    PlaceLibraryAt(Path("zrvworld.so"), 0757);
    PlaceLibraryAt(Path("zrvworldonly.so"), 0646);
    PlaceLibraryAt(lib, 0755);
    PlaceLibraryAt(open, 0777);
    PlaceLibraryAt(inOpenFolder, 0755, 0777);
    PlaceLibraryAt(inStickyFolder, 0755, 01777);
    Link("zrvlinked.so", lib);
    Link("zrvlinkopen.so", open);
    Link("zrvlinkfolder.so", inOpenFolder);
    Link("zrvlinksticky.so", inStickyFolder);
    Link("zrvdangling.so", Outside("lib/missing.so"));
    // A link to a link ends at the same rule.
    Link("zrvlinklink.so", Path("zrvlinkopen.so"));

    const std::string errors = LoadFolder();
    const std::string openFolder = "other users may change its folder " + Outside("open");
    Check(
        {{"zrvgood.so", PluginProblem::None, "", Path("zrvgood.so")},
         {"zrvreadonly.so", PluginProblem::None, "", Path("zrvreadonly.so")},
         {"zrvgroup.so", PluginProblem::WritableByOthers, "other users may change it (mode 0775)",
          Path("zrvgroup.so")},
         {"zrvworld.so", PluginProblem::WritableByOthers, "(mode 0757)", Path("zrvworld.so")},
         {"zrvworldonly.so", PluginProblem::WritableByOthers, "(mode 0646)",
          Path("zrvworldonly.so")},
         {"zrvlinked.so", PluginProblem::None, "", lib},
         {"zrvlinkopen.so", PluginProblem::WritableByOthers,
          open + ": other users may change it (mode 0777)", open},
         {"zrvlinkfolder.so", PluginProblem::FolderWritableByOthers, openFolder + " (mode 0777)",
          inOpenFolder},
         {"zrvlinksticky.so", PluginProblem::FolderWritableByOthers, "(mode 1777)", inStickyFolder},
         {"zrvdangling.so", PluginProblem::Unreadable, "No such file or directory",
          Outside("lib/missing.so")},
         {"zrvlinklink.so", PluginProblem::WritableByOthers, open + ": other users", open}},
        errors);

    // Refusals and failures read apart: "not loading" is the rule's word.
    EXPECT_NE(errors.find("zorvane: cannot load plug-in " + Path("zrvdangling.so") + ": "),
              std::string::npos)
        << errors;
}

TEST_F(PluginTrustTest, NothingLoadsFromAFolderOthersMayChange) {
    // Each round stops the plug-ins and removes the folder, so it starts fresh at the given mode.
    // zrvb.so at 0700 is still refused because of its folder.
    for (const mode_t mode : {0777, 01777, 0775, 0757}) {
        SCOPED_TRACE(mode);
        m_plugins.StopPlugins();
        std::filesystem::remove_all(m_folder);
        PlaceLibraryAt(Path("zrva.so"), 0755, mode);
        PlaceLibraryAt(Path("zrvb.so"), 0700, mode);
        const std::string errors = LoadFolder();
        char shown[16];
        // %04o writes 0775 as "(mode 0775)" and 01777 as "(mode 1777)", matching the loader's
        // lines.
        std::snprintf(shown, sizeof shown, "(mode %04o)", unsigned(mode));
        const std::string reason = "other users may change its folder " + m_folder + " " + shown;
        Check({{"zrva.so", PluginProblem::FolderWritableByOthers, reason, Path("zrva.so")},
               {"zrvb.so", PluginProblem::FolderWritableByOthers, reason, Path("zrvb.so")}},
              errors);
    }
    // Made safe again, the same folder loads.
    ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);
    m_plugins.StopPlugins();
    // Clears the log so Check sees only this load's calls.
    TakeLog();
    const std::string errors = LoadFolder();
    Check({{"zrva.so", PluginProblem::None, "", Path("zrva.so")},
           {"zrvb.so", PluginProblem::None, "", Path("zrvb.so")}},
          errors);
}

TEST_F(PluginTrustTest, FilesAndFoldersOfAnotherUserAreSkipped) {
    PlaceLibraryAt(Path("zrvmine.so"), 0755);
    PlaceLibraryAt(Path("zrvtheirs.so"), 0755);
    // Giving a file to another uid needs privilege. Without it the test is skipped instead of
    // failing.
    if (chown(Path("zrvtheirs.so").c_str(), kOtherUser, kOtherUser) != 0) {
        GTEST_SKIP() << "only root can give a file to another user here (" << strerror(errno)
                     << "); the other rules are tested without it";
    }
    const std::string foreignFolder = Outside("foreign");
    PlaceLibraryAt(foreignFolder + "/zrvinforeign.so", 0755);
    // The folder is given away only after the copy, which needs to write into it.
    ASSERT_EQ(chown(foreignFolder.c_str(), kOtherUser, kOtherUser), 0);
    const std::string foreignFile = Outside("lib/zrvforeign.so");
    PlaceLibraryAt(foreignFile, 0755);
    ASSERT_EQ(chown(foreignFile.c_str(), kOtherUser, kOtherUser), 0);
    Link("zrvlinkforeign.so", foreignFile);
    Link("zrvlinkinforeign.so", foreignFolder + "/zrvinforeign.so");

    std::string errors = LoadFolder();
    // A file owned by uid 65534 is OtherOwner whether it is reached directly or through a link. A
    // link into a folder that user owns is FolderOtherOwner, which names the folder.
    Check({{"zrvmine.so", PluginProblem::None, "", Path("zrvmine.so")},
           {"zrvtheirs.so", PluginProblem::OtherOwner, "it belongs to another user (uid 65534)",
            Path("zrvtheirs.so")},
           {"zrvlinkforeign.so", PluginProblem::OtherOwner,
            foreignFile + ": it belongs to another user (uid 65534)", foreignFile},
           {"zrvlinkinforeign.so", PluginProblem::FolderOtherOwner,
            "its folder " + foreignFolder + " belongs to another user (uid 65534)",
            foreignFolder + "/zrvinforeign.so"}},
          errors);

    // The plugins folder itself given away: nothing in it loads.
    m_plugins.StopPlugins();
    TakeLog();
    ASSERT_EQ(chown(m_folder.c_str(), kOtherUser, kOtherUser), 0);
    errors = LoadFolder();
    EXPECT_TRUE(std::all_of(m_plugins.Records().begin(), m_plugins.Records().end(),
                            [](const CPluginRec& record) {
                                return record.m_problem == PluginProblem::FolderOtherOwner &&
                                       record.m_hModule == nullptr;
                            }))
        << errors;
    // The four records are the two files and the two links, and each one gives one line.
    EXPECT_EQ(m_plugins.Records().size(), 4u);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 4) << errors;
    EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
