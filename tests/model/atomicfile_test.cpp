// Saves that are killed halfway leave nothing behind for ever: the file is
// written unnamed where the file system allows it, and otherwise the next save
// removes what a killed one left, never another program's file.
#include "model/atomicfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Whether the save may use an unnamed O_TMPFILE file. Tests run their cases in one or both modes
// so that both ways of saving get checked.
enum class Unnamed { Allowed, Refused };

std::string ModeName(Unnamed mode) {
    return mode == Unnamed::Allowed ? "unnamed files" : "no unnamed files";
}

// The default hooks serve Allowed. For Refused, openUnnamed fails with EOPNOTSUPP, as on a file
// system without unnamed files, so the save has to fall back to a named temporary.
AtomicWriteHooks HooksFor(Unnamed mode) {
    AtomicWriteHooks hooks;
    if (mode == Unnamed::Refused) {
        hooks.openUnnamed = [](const std::string&, mode_t) {
            errno = EOPNOTSUPP;
            return -1;
        };
    }
    return hooks;
}

// A process id that no process has: a child that has ended and been reaped.
pid_t GonePid() {
    // The child exits at once and waitpid reaps it before the id is returned, so a leftover that
    // carries this id looks like one from a killed save.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name has the process id and the test name, so tests never share files; it is
        // cleared first in case an earlier run left it.
        dir = fs::temp_directory_path() /
              ("zrv-atomic-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Whether this folder's file system has O_TMPFILE; the tests of unnamed
    // files mean nothing where it does not.
    bool UnnamedFilesWork() const {
        // Tries the same kind of open the save would use; any failure, such as the flag being
        // unsupported, counts as no support.
        const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
        return true;
    }

    // The ways of saving whose outcome this folder's file system can show:
    // unnamed files only where it has them.
    std::vector<Unnamed> ModesShownHere() const {
        if (!UnnamedFilesWork()) {
            return {Unnamed::Refused};
        }
        return {Unnamed::Allowed, Unnamed::Refused};
    }

    // The folder empty but for the document as it was before the save.
    void StartWithTheOldDocument() {
        // Clears the folder between loop iterations so that one case never sees another's
        // leftovers.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Spit(dir / "doc.alr", "old");
    }

    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Spit(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }

    fs::path dir;
};

TEST_F(AtomicFileTest, TheNextSaveRemovesOnlyWhatKilledSavesOfOursLeft) {
    // The killed-save cases use this reaped id, so their leftovers look abandoned.
    const pid_t gone = GonePid();
    const std::string dead = std::to_string(gone);
    enum Kind { File, Folder, Link };
    struct Leftover {
        std::string name;
        Kind kind;
        bool removed;
    };
    struct Case {
        const char* what;
        std::vector<Leftover> leftovers;
    };
    // Each case plants leftovers, saves, and expects exactly those marked removed to be gone. The
    // running parent's temporary must stay. So must names that differ from TemporaryName's
    // pattern: no leading dot, a five-character or non-alphanumeric random part, a non-numeric or
    // empty id, an added suffix, another document's name. A folder or link that fits the pattern
    // stays too. This process's own id counts as killed because no save of its own is under way.
    const std::vector<Case> cases = {
        {"a save killed before its rename",
         {{TemporaryName("doc.alr", gone, "AbC123"), File, true}}},
        {"several killed saves, one of them by this very process",
         {{TemporaryName("doc.alr", gone, "aaaaaa"), File, true},
          {TemporaryName("doc.alr", gone, "bbbbbb"), File, true},
          {TemporaryName("doc.alr", ::getpid(), "cccccc"), File, true}}},
        {"a save still under way in a running process",
         {{TemporaryName("doc.alr", ::getppid(), "AbC123"), File, false}}},
        {"another program's temporaries of alike names",
         {{".doc.alr.AbC123", File, false},
          {".doc.alr.zorvane-" + dead + "-AbC12.tmp", File, false},
          {".doc.alr.zorvane-" + dead + "-AbC12!.tmp", File, false},
          {".doc.alr.zorvane-x" + dead + "-AbC123.tmp", File, false},
          {".doc.alr.zorvane--AbC123.tmp", File, false},
          {".doc.alr.zorvane-" + dead + "-AbC123.tmp.part", File, false},
          {"doc.alr.zorvane-" + dead + "-AbC123.tmp", File, false},
          {".doc.alr~", File, false}}},
        {"a killed save of another document",
         {{TemporaryName("other.alr", gone, "AbC123"), File, false},
          {TemporaryName("doc.alr.bak", gone, "AbC123"), File, false}}},
        {"a folder and a link that bear our pattern",
         {{TemporaryName("doc.alr", gone, "folder"), Folder, false},
          {TemporaryName("doc.alr", gone, "linked"), Link, false}}},
    };
    // Every case runs in both modes: leftovers must be cleared whether or not the new save itself
    // uses a named temporary.
    for (const Unnamed mode : {Unnamed::Allowed, Unnamed::Refused}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + ModeName(mode));
            StartWithTheOldDocument();
            // A bystander that must keep its bytes. Links in the folder-and-link case point at it,
            // so removing through a link would show up here.
            Spit(dir / "elsewhere", "kept");
            std::set<std::string> expected = {"doc.alr", "elsewhere"};
            for (const Leftover& leftover : c.leftovers) {
                const fs::path path = dir / leftover.name;
                if (leftover.kind == File) {
                    Spit(path, "half a document");
                } else if (leftover.kind == Folder) {
                    fs::create_directory(path);
                } else {
                    fs::create_symlink(dir / "elsewhere", path);
                }
                if (!leftover.removed) {
                    expected.insert(leftover.name);
                }
            }
            std::string error;
            ASSERT_TRUE(
                WriteFileAtomically((dir / "doc.alr").string(), "new", &error, HooksFor(mode)))
                << error;
            // An exact set: the document, the bystander, and the leftovers expected to stay,
            // nothing more.
            EXPECT_EQ(Names(), expected);
            EXPECT_EQ(Slurp(dir / "doc.alr"), "new");
            EXPECT_EQ(Slurp(dir / "elsewhere"), "kept");
        }
    }
}

TEST_F(AtomicFileTest, WhileTheBytesAreWrittenOnlyARefusedUnnamedFileHasAName) {
    for (const Unnamed mode : ModesShownHere()) {
        SCOPED_TRACE(ModeName(mode));
        StartWithTheOldDocument();
        AtomicWriteHooks hooks = HooksFor(mode);
        int refusals = 0;
        if (mode == Unnamed::Refused) {
            // Wraps the refusing hook to count its calls. The save must try an unnamed file
            // exactly once before it falls back.
            const auto refuse = hooks.openUnnamed;
            hooks.openUnnamed = [&refusals, refuse](const std::string& folder, mode_t m) {
                ++refusals;
                return refuse(folder, m);
            };
        }
        std::set<std::string> whileWritten;
        std::string oldWhileWritten;
        // The written hook runs after the bytes are written but before the document's name is
        // replaced, so it sees the folder mid-save.
        hooks.written = [&] {
            whileWritten = Names();
            oldWhileWritten = Slurp(dir / "doc.alr");
        };
        std::string error;
        ASSERT_TRUE(WriteFileAtomically((dir / "doc.alr").string(), "new", &error, hooks)) << error;
        EXPECT_EQ(oldWhileWritten, "old");
        if (mode == Unnamed::Allowed) {
            // With an unnamed file, nothing but the document shows while the bytes are written.
            EXPECT_EQ(whileWritten, std::set<std::string>{"doc.alr"});
        } else {
            EXPECT_EQ(refusals, 1);
            ASSERT_EQ(whileWritten.size(), 2u);
            // The set is sorted and holds doc.alr plus one other name; this takes the other one as
            // the temporary.
            const std::string temp = *whileWritten.rbegin() == "doc.alr" ? *whileWritten.begin()
                                                                         : *whileWritten.rbegin();
            // An empty random part gives a name ending in "-.tmp". Dropping its last four
            // characters leaves the prefix up to the dash before the random part, and the
            // temporary must start with it.
            const std::string ours = TemporaryName("doc.alr", ::getpid(), "");
            EXPECT_EQ(temp.rfind(ours.substr(0, ours.size() - 4), 0), 0u) << temp;
        }
        EXPECT_EQ(Names(), std::set<std::string>{"doc.alr"});
        EXPECT_EQ(Slurp(dir / "doc.alr"), "new");
    }
}

TEST_F(AtomicFileTest, ASaveKilledHalfwayLeavesTheOldFileAndNothingTheNextSaveKeeps) {
    // 8 << 20 = 8,388,608 bytes of 'x'.
    const std::string big(8 << 20, 'x');
    for (const Unnamed mode : ModesShownHere()) {
        SCOPED_TRACE(ModeName(mode));
        StartWithTheOldDocument();
        // The save runs in a child so that SIGKILL ends only the child, with no cleanup of any
        // kind, while the test goes on.
        const pid_t child = ::fork();
        if (child == 0) {
            // Killed once the bytes are written, before the rename.
            AtomicWriteHooks hooks = HooksFor(mode);
            hooks.written = [] { ::raise(SIGKILL); };
            WriteFileAtomically((dir / "doc.alr").string(), big, nullptr, hooks);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Makes sure the child died by the signal, so what follows describes a save that never
        // finished.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(Slurp(dir / "doc.alr"), "old");
        // Unnamed, the killed save's bytes went with it; named, they wait for
        // the next save.
        EXPECT_EQ(Names().size(), mode == Unnamed::Allowed ? 1u : 2u);

        std::string error;
        // Same mode as the killed save. The named temporary carries the reaped child's id, so this
        // save must remove it.
        ASSERT_TRUE(WriteFileAtomically((dir / "doc.alr").string(), "new", &error, HooksFor(mode)))
            << error;
        EXPECT_EQ(Names(), std::set<std::string>{"doc.alr"});
        EXPECT_EQ(Slurp(dir / "doc.alr"), "new");
    }
}

TEST_F(AtomicFileTest, TheLongestFileNamesGetTemporariesTooAndTheyAreCleaned) {
    // The pattern: a dot, the document name, a fixed tag, the process id, the random part, then
    // .tmp.
    EXPECT_EQ(TemporaryName("doc.alr", 42, "AbC123"), ".doc.alr.zorvane-42-AbC123.tmp");
    // At 255 characters, the full pattern around the name would go over the limit, yet the result
    // must still fit.
    const std::string longest(255, 'n');
    const std::string leftover = TemporaryName(longest, GonePid(), "AbC123");
    EXPECT_LE(leftover.size(), 255u);
    // 2147483647 is the largest 32-bit pid_t value, the longest decimal id, so no id can push the
    // name past 255.
    EXPECT_LE(TemporaryName(longest, 2147483647, "AbC123").size(), 255u);
    // A leftover under the shortened name with a reaped id; the first save must still recognise it
    // and remove it.
    Spit(dir / leftover, "half");
    for (const Unnamed mode : {Unnamed::Allowed, Unnamed::Refused}) {
        SCOPED_TRACE(ModeName(mode));
        std::string error;
        ASSERT_TRUE(WriteFileAtomically((dir / longest).string(), "new", &error, HooksFor(mode)))
            << error;
        // Only the document remains in both passes: the leftover is gone and the second save
        // leaves no temporary.
        EXPECT_EQ(Names(), std::set<std::string>{longest});
    }
}

TEST_F(AtomicFileTest, CreatingNeverReplacesAndLeavesAWholeFileOrNone) {
    // The umask is fixed at 022 so the permission check below is predictable; the old mask is
    // restored at the end.
    const mode_t mask = ::umask(022);
    for (const Unnamed mode : ModesShownHere()) {
        SCOPED_TRACE(ModeName(mode));
        fs::remove_all(dir);
        fs::create_directories(dir);

        std::string error;
        ASSERT_TRUE(CreateFileAtomically((dir / "skin.xml").string(), "shipped", 0664, &error,
                                         HooksFor(mode)))
            << error;
        EXPECT_EQ(Slurp(dir / "skin.xml"), "shipped");
        // The requested 0664 minus the umask 022 gives 0644.
        EXPECT_EQ(fs::status(dir / "skin.xml").permissions(), fs::perms(0644));

        // What is there stays, even a link that leads nowhere.
        Spit(dir / "mine.xml", "the user's");
        // A link that leads nowhere. Creation must still refuse, so the check for an existing name
        // must not follow links.
        fs::create_symlink(dir / "nowhere", dir / "link.xml");
        for (const char* name : {"skin.xml", "mine.xml", "link.xml"}) {
            SCOPED_TRACE(name);
            error.clear();
            EXPECT_FALSE(
                CreateFileAtomically((dir / name).string(), "other", 0644, &error, HooksFor(mode)));
            // Each refusal reports the standard EEXIST text and leaves the existing entry as it
            // was.
            EXPECT_EQ(error, std::strerror(EEXIST));
        }
        EXPECT_EQ(Slurp(dir / "skin.xml"), "shipped");
        EXPECT_EQ(Slurp(dir / "mine.xml"), "the user's");
        EXPECT_EQ(fs::read_symlink(dir / "link.xml"), dir / "nowhere");
        EXPECT_EQ(Names(), (std::set<std::string>{"link.xml", "mine.xml", "skin.xml"}));

        // Killed before the file has its name: no part of it passes for one.
        const pid_t child = ::fork();
        if (child == 0) {
            AtomicWriteHooks hooks = HooksFor(mode);
            hooks.written = [] { ::raise(SIGKILL); };
            CreateFileAtomically((dir / "big.bmp").string(), std::string(1 << 20, 'x'), 0644,
                                 nullptr, hooks);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // symlink_status makes any entry at that name count, even a dangling link. None may exist.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "big.bmp")));
        // The next attempt clears what the killed one left and makes it whole.
        ASSERT_TRUE(
            CreateFileAtomically((dir / "big.bmp").string(), "whole", 0644, &error, HooksFor(mode)))
            << error;
        EXPECT_EQ(Slurp(dir / "big.bmp"), "whole");
        // Only the four names remain, so the second attempt also removed the named temporary the
        // killed one left.
        EXPECT_EQ(Names(), (std::set<std::string>{"big.bmp", "link.xml", "mine.xml", "skin.xml"}));
    }
    ::umask(mask);
}

}  // namespace
