/*
 * Tests InstallHomeFolder, which copies certain shipped folders and the default skin into a home
 * folder without replacing files already there, and DefaultHomeFolder, which picks the home
 * location from XDG_DATA_HOME or HOME. Each fixture works under a temporary root of its own, with
 * the shipped and home folders beneath it, and removes the root afterwards. The cases cover a
 * repeat start, a missing shipped folder, files standing where folders go, permission bits under a
 * loose umask, and several environment settings.
 */
#include "app/homefolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "filebytes.h"

namespace fs = std::filesystem;

namespace {

class HomeFolderTest : public ::testing::Test {
protected:
    HomeFolderTest() {
        // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable buffer, which
        // data() gives.
        std::string pattern = (fs::path(::testing::TempDir()) / "zrv-home-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        // On failure the test is already marked failed, but root still gets the template so the
        // paths below are defined.
        root = made ? made : pattern;
        shipped = root / "bin/res";
        home = root / "data/zorvane";
    }
    ~HomeFolderTest() override {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing if removal fails.
        fs::remove_all(root, ec);
    }

    fs::path root;
    fs::path shipped;
    fs::path home;
};

TEST_F(HomeFolderTest, CopiesTheShippedFoldersWithoutReplacingTheUsersFiles) {
    WriteBytes(shipped / "Notifiers/Sky.xml", "shipped sky");
    WriteBytes(shipped / "Notifiers/Sky.bmp", "shipped bitmap");
    WriteBytes(shipped / "Stickers/Lemon.xml", "shipped lemon");
    WriteBytes(shipped / "Skins/Blue/skin.xml", "shipped skin");
    WriteBytes(shipped / "plugins/zrvdemo.so", "plug-in");
    fs::permissions(shipped / "plugins/zrvdemo.so", fs::perms::owner_exec, fs::perm_options::add);
    WriteBytes(shipped / "tools/make.py", "not part of the home folder");
    WriteBytes(shipped / "skin.xml", "default skin");

    WriteBytes(home / "Notifiers/Sky.xml", "the user's own sky");
    WriteBytes(home / "Stickers/Mine.xml", "the user's sticker");

    // Seeded so the test can show that a successful install leaves the error text alone.
    std::string error = "untouched";
    ASSERT_TRUE(InstallHomeFolder(home.string(), shipped.string(), &error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(ReadBytes(home / "Notifiers/Sky.xml"), "the user's own sky");
    EXPECT_EQ(ReadBytes(home / "Notifiers/Sky.bmp"), "shipped bitmap");
    EXPECT_EQ(ReadBytes(home / "Stickers/Lemon.xml"), "shipped lemon");
    EXPECT_EQ(ReadBytes(home / "Stickers/Mine.xml"), "the user's sticker");
    EXPECT_EQ(ReadBytes(home / "Skins/Blue/skin.xml"), "shipped skin");
    EXPECT_TRUE((fs::status(home / "plugins/zrvdemo.so").permissions() & fs::perms::owner_exec) !=
                fs::perms::none);
    // Only some shipped folders reach the home folder; tools is left out.
    EXPECT_FALSE(fs::exists(home / "tools"));
    EXPECT_EQ(ReadBytes(home / "skin.xml"), "default skin");

    // A second start finds everything in place and changes nothing.
    WriteBytes(home / "Notifiers/Sky.bmp", "edited bitmap");
    WriteBytes(home / "skin.xml", "the user's default skin");
    // A null error pointer is accepted, and edits to a copied file and to the top-level skin both
    // survive.
    ASSERT_TRUE(InstallHomeFolder(home.string(), shipped.string(), nullptr));
    EXPECT_EQ(ReadBytes(home / "Notifiers/Sky.bmp"), "edited bitmap");
    EXPECT_EQ(ReadBytes(home / "skin.xml"), "the user's default skin");
}

TEST_F(HomeFolderTest, MakesTheHomeFolderEvenWithNothingShipped) {
    // A missing shipped folder still gives success and an empty home folder.
    ASSERT_TRUE(InstallHomeFolder(home.string(), (root / "missing").string(), nullptr));
    EXPECT_TRUE(fs::is_directory(home));
    EXPECT_TRUE(fs::is_empty(home));

    // Only what is shipped appears.
    WriteBytes(shipped / "Stickers/Lemon.xml", "lemon");
    ASSERT_TRUE(InstallHomeFolder(home.string(), shipped.string(), nullptr));
    EXPECT_TRUE(fs::exists(home / "Stickers/Lemon.xml"));
    EXPECT_FALSE(fs::exists(home / "Notifiers"));
}

TEST_F(HomeFolderTest, ReportsWhatCannotBeMade) {
    WriteBytes(root / "data/zorvane", "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(InstallHomeFolder(home.string(), shipped.string(), &error));
    EXPECT_NE(error.find(home.string()), std::string::npos) << error;

    // A file of the user's where a shipped folder goes: the rest is still copied.
    fs::remove(root / "data/zorvane");
    WriteBytes(home / "Notifiers", "in the way");
    WriteBytes(shipped / "Notifiers/Sky.xml", "sky");
    WriteBytes(shipped / "Stickers/Lemon.xml", "lemon");
    error.clear();
    // The install reports failure but goes on, so Stickers is still filled.
    EXPECT_FALSE(InstallHomeFolder(home.string(), shipped.string(), &error));
    EXPECT_NE(error.find("Notifiers"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(home / "Notifiers"), "in the way");
    EXPECT_EQ(ReadBytes(home / "Stickers/Lemon.xml"), "lemon");

    // An empty home path is refused.
    EXPECT_FALSE(InstallHomeFolder("", shipped.string(), &error));
}

TEST_F(HomeFolderTest, NothingInstalledIsWritableByOthersWhateverTheUmask) {
    WriteBytes(shipped / "plugins/zrvdemo.so", "plug-in");
    WriteBytes(shipped / "Skins/Blue/skin.xml", "shipped skin");
    fs::permissions(shipped / "plugins/zrvdemo.so", fs::perms(0777));
    fs::permissions(shipped / "Skins/Blue/skin.xml", fs::perms(0664));
    // With umask 002 new files would keep group write; the old mask is restored right away so
    // other tests are not affected.
    const mode_t mask = ::umask(002);
    std::string error;
    const bool installed = InstallHomeFolder(home.string(), shipped.string(), &error);
    ::umask(mask);
    ASSERT_TRUE(installed) << error;
    // The plug-ins loader takes only what nobody else may change.
    const fs::perms others = fs::perms::group_write | fs::perms::others_write;
    for (const fs::path& made : {home / "plugins", home / "plugins/zrvdemo.so", home / "Skins",
                                 home / "Skins/Blue", home / "Skins/Blue/skin.xml"}) {
        EXPECT_EQ(fs::status(made).permissions() & others, fs::perms::none) << made;
    }
    // Write bits for group and others are dropped and the other bits are kept: 0777 becomes 0755,
    // and 0664 becomes 0644.
    EXPECT_EQ(fs::status(home / "plugins/zrvdemo.so").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(home / "Skins/Blue/skin.xml").permissions(), fs::perms(0644));
}

// Sets an environment variable for its lifetime, then restores the earlier value, or unsets the
// variable if there was none. Only the name pointer is kept, so the name must outlive the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        Set(value);
    }
    ~ScopedEnv() { Set(m_old ? m_old->c_str() : nullptr); }

private:
    void Set(const char* value) {
        if (value) {
            setenv(m_name, value, 1);
        } else {
            unsetenv(m_name);
        }
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DefaultHomeFolder, FollowsXdgDataHomeWhenItIsAbsolute) {
    struct Case {
        const char* dataHome;  // nullptr: unset
        const char* expected;
    };
    // An absolute XDG_DATA_HOME gets zorvane appended. An unset, empty or relative value falls
    // back to .local/share under HOME.
    const Case cases[] = {
        {"/data/alice", "/data/alice/zorvane"},
        {nullptr, "/home/alice/.local/share/zorvane"},
        {"", "/home/alice/.local/share/zorvane"},
        {"relative/share", "/home/alice/.local/share/zorvane"},
    };
    ScopedEnv userHome("HOME", "/home/alice");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
        // Made inside the loop so that each case's value is undone before the next; nullptr unsets
        // the variable.
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(DefaultHomeFolder(), c.expected);
    }
}

}  // namespace
