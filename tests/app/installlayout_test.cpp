/*
 * Checks how InstallLayout::Find places the shipped data, the plugins and the private libraries
 * from the folder that holds the program, and when the system registers documents for it, using
 * build, installed and stray trees under a fresh temporary root. The fixture makes one root per
 * test and removes it afterwards. MakeBuild and MakeInstalled lay files under that root and return
 * the program's folder, which the table-driven test passes to Find together with DebianDirs. A
 * second test copies the installed skins and plugins into a home folder. A third test drives
 * SystemDataDirs through XDG_DATA_DIRS, which ScopedDataDirs sets and then restores.
 */
#include "app/installlayout.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/homefolder.h"
#include "filebytes.h"

namespace fs = std::filesystem;

namespace {

// The folders of a Debian-style installation, as the build writes them into
// the program: a multiarch library folder, not the defaults.
InstallDirs DebianDirs() {
    InstallDirs dirs;
    // Each folder is relative to the program's folder, so from prefix/bin the table expects data
    // at prefix/share/zorvane and libraries at prefix/lib/x86_64-linux-gnu/zorvane.
    dirs.data = "../share/zorvane";
    dirs.libraries = "../lib/x86_64-linux-gnu/zorvane";
    dirs.dataRoot = "../share";
    return dirs;
}

class InstallLayoutTest : public ::testing::Test {
protected:
    InstallLayoutTest() {
        // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable buffer that lives
        // past the call, which pattern.data() gives.
        std::string pattern = (fs::path(::testing::TempDir()) / "zrv-layout-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        // If mkdtemp fails, the test is marked failed but carries on with the unexpanded pattern
        // as root, so the later steps still have a path to use.
        EXPECT_NE(made, nullptr);
        root = made ? made : pattern;
    }
    ~InstallLayoutTest() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(root, ec);
    }

    // A build folder: the program with bin/res beside it.
    fs::path MakeBuild() {
        const fs::path bin = root / "build/bin";
        // The res folder beside the program is what the table expects a build to use: data at
        // bin/res and plugins at bin/res/plugins, with libraries in bin itself.
        WriteBytes(bin / "zorvane", "program");
        WriteBytes(bin / "libRussi.so", "speech");
        WriteBytes(bin / "res/Skins/Graphite.xml", "skin");
        WriteBytes(bin / "res/plugins/zrvchime.so", "chime");
        return bin;
    }

    // An installation under root/prefix, with or without the desktop entry
    // and the document type.
    fs::path MakeInstalled(bool desktopEntry, bool mimeType) {
        const fs::path prefix = root / "prefix";
        WriteBytes(prefix / "bin/zorvane", "program");
        WriteBytes(prefix / "share/zorvane/Skins/Graphite.xml", "skin");
        WriteBytes(prefix / "share/zorvane/skin.xml", "default skin");
        WriteBytes(prefix / "lib/x86_64-linux-gnu/zorvane/libRussi.so", "speech");
        WriteBytes(prefix / "lib/x86_64-linux-gnu/zorvane/plugins/zrvchime.so", "chime");
        // Without the desktop entry, or without the MIME package below, the table expects
        // SystemRegistersDocuments to be false even when prefix/share is among the data folders.
        if (desktopEntry) {
            WriteBytes(prefix / "share/applications/zorvane.desktop", "[Desktop Entry]\n");
        }
        if (mimeType) {
            WriteBytes(prefix / "share/mime/packages/zorvane.xml", "<mime-info/>\n");
        }
        // Returns the program's folder, not the prefix, because Find is given that folder.
        return prefix / "bin";
    }

    fs::path root;
};

TEST_F(InstallLayoutTest, FindsTheShippedFilesAndWhetherTheProgramRegistersItself) {
    enum class Kind { Build, Installed, InstalledWithoutEntry, InstalledWithoutType, Stray };
    struct Case {
        const char* name;
        Kind kind;
        // The system's data folders, relative to root; "prefix/share" is the
        // installation's.
        std::vector<std::string> dataDirs;
        bool installed;
        const char* data;     // relative to root
        const char* plugins;  // relative to root
        const char* libraries;
        bool systemRegisters;
    };
    // Registration is expected only when both files exist and the installation's share folder is
    // among the data folders; the ".." case expects prefix/bin/../share/ to match prefix/share,
    // trailing slash included.
    const Case cases[] = {
        {"build folder",
         Kind::Build,
         {"prefix/share", "build/share"},
         false,
         "build/bin/res",
         "build/bin/res/plugins",
         "build/bin",
         false},
        {"installed where the desktop looks",
         Kind::Installed,
         {"usr/share", "prefix/share"},
         true,
         "prefix/share/zorvane",
         "prefix/lib/x86_64-linux-gnu/zorvane/plugins",
         "prefix/lib/x86_64-linux-gnu/zorvane",
         true},
        {"installed where the desktop looks, written with ..",
         Kind::Installed,
         {"prefix/bin/../share/"},
         true,
         "prefix/share/zorvane",
         "prefix/lib/x86_64-linux-gnu/zorvane/plugins",
         "prefix/lib/x86_64-linux-gnu/zorvane",
         true},
        {"installed where the desktop does not look",
         Kind::Installed,
         {"usr/share"},
         true,
         "prefix/share/zorvane",
         "prefix/lib/x86_64-linux-gnu/zorvane/plugins",
         "prefix/lib/x86_64-linux-gnu/zorvane",
         false},
        {"installed without the desktop entry",
         Kind::InstalledWithoutEntry,
         {"prefix/share"},
         true,
         "prefix/share/zorvane",
         "prefix/lib/x86_64-linux-gnu/zorvane/plugins",
         "prefix/lib/x86_64-linux-gnu/zorvane",
         false},
        {"installed without the document type",
         Kind::InstalledWithoutType,
         {"prefix/share"},
         true,
         "prefix/share/zorvane",
         "prefix/lib/x86_64-linux-gnu/zorvane/plugins",
         "prefix/lib/x86_64-linux-gnu/zorvane",
         false},
        {"program with nothing beside it",
         Kind::Stray,
         {"stray/share"},
         false,
         "stray/bin/res",
         "stray/bin/res/plugins",
         "stray/bin",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Every case starts from empty build and prefix trees, so files from the previous case
        // cannot change the result; stray is written only by its own case.
        fs::remove_all(root / "build", ec);
        fs::remove_all(root / "prefix", ec);
        fs::path bin;
        switch (c.kind) {
            case Kind::Build:
                bin = MakeBuild();
                // An installation elsewhere does not change a build's layout.
                MakeInstalled(true, true);
                break;
            case Kind::Installed:
                bin = MakeInstalled(true, true);
                break;
            case Kind::InstalledWithoutEntry:
                bin = MakeInstalled(false, true);
                break;
            case Kind::InstalledWithoutType:
                bin = MakeInstalled(true, false);
                break;
            case Kind::Stray:
                // Only the program exists here, with no res folder and no installed tree, yet the
                // expectations still point to bin/res as for a build, with Installed false.
                bin = root / "stray/bin";
                WriteBytes(bin / "zorvane", "program");
                break;
        }
        std::vector<std::string> dataDirs;
        for (const std::string& dir : c.dataDirs) {
            // The table keeps its folders relative to root, because root is new on each run; here
            // they become absolute.
            dataDirs.push_back((root / dir).string());
        }

        const InstallLayout layout = InstallLayout::Find(bin.string(), DebianDirs());
        EXPECT_EQ(layout.Installed(), c.installed);
        EXPECT_EQ(fs::path(layout.ShippedData()), root / c.data);
        EXPECT_EQ(fs::path(layout.ShippedPlugins()), root / c.plugins);
        EXPECT_EQ(fs::path(layout.PrivateLibraries()), root / c.libraries);
        EXPECT_EQ(layout.SystemRegistersDocuments(dataDirs), c.systemRegisters);
    }
}

TEST_F(InstallLayoutTest, TheHomeFolderGetsTheInstalledSkinsAndPlugins) {
    const InstallLayout layout =
        InstallLayout::Find(MakeInstalled(true, true).string(), DebianDirs());
    const fs::path home = root / "home/.local/share/zorvane";
    // A plugin the user already has under the same name must survive the install untouched.
    WriteBytes(home / "plugins/zrvchime.so", "the user's own build");

    std::string error;
    ASSERT_TRUE(
        InstallHomeFolder(home.string(), layout.ShippedData(), &error, layout.ShippedPlugins()))
        << error;
    EXPECT_EQ(ReadBytes(home / "Skins/Graphite.xml"), "skin");
    EXPECT_EQ(ReadBytes(home / "skin.xml"), "default skin");
    EXPECT_EQ(ReadBytes(home / "plugins/zrvchime.so"), "the user's own build");
    // The libraries themselves stay where they are.
    EXPECT_FALSE(fs::exists(home / "libRussi.so"));

    // Once the user's copy is gone, a second run fills the gap with the shipped plugin, so running
    // the install again adds what is missing without overwriting what is there.
    fs::remove(home / "plugins/zrvchime.so");
    ASSERT_TRUE(
        InstallHomeFolder(home.string(), layout.ShippedData(), &error, layout.ShippedPlugins()));
    EXPECT_EQ(ReadBytes(home / "plugins/zrvchime.so"), "chime");
}

// Sets or unsets XDG_DATA_DIRS for one scope. The destructor puts back the earlier value or its
// absence. m_old stays empty when the variable was unset, so the destructor unsets it rather than
// setting it to an empty string.
class ScopedDataDirs {
public:
    explicit ScopedDataDirs(const char* value) {
        if (const char* old = std::getenv("XDG_DATA_DIRS")) {
            m_old = old;
        }
        // A null value unsets the variable, which is a different case from setting it to "".
        if (value) {
            setenv("XDG_DATA_DIRS", value, 1);
        } else {
            unsetenv("XDG_DATA_DIRS");
        }
    }
    ~ScopedDataDirs() {
        if (m_old) {
            setenv("XDG_DATA_DIRS", m_old->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_DIRS");
        }
    }

private:
    std::optional<std::string> m_old;
};

TEST(SystemDataDirsTest, ReadsTheVariableOrTakesTheStandardFolders) {
    // An unset or empty variable gives /usr/local/share and /usr/share. Empty entries and relative
    // entries are dropped, so "/opt/z/share::/usr/share:" gives two folders and "relative/share"
    // is skipped.
    const struct {
        const char* value;
        std::vector<std::string> dirs;
    } cases[] = {
        {nullptr, {"/usr/local/share", "/usr/share"}},
        {"", {"/usr/local/share", "/usr/share"}},
        {"/usr/share", {"/usr/share"}},
        {"/opt/z/share::/usr/share:", {"/opt/z/share", "/usr/share"}},
        {"relative/share:/usr/share", {"/usr/share"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        ScopedDataDirs env(c.value);
        EXPECT_EQ(SystemDataDirs(), c.dirs);
    }
}

}  // namespace
