/*
 * Checks how SoundPlayer turns a sound file into a running player program, and what it does when
 * it cannot. It searches the given folders for an executable paplay, pw-play or aplay, preferring
 * them in that order, and builds the command as the program's path, its options, then the file.
 * Play starts that command beside the test, LastWay tells whether a program or the bell was used,
 * Tidy tells whether the player still runs, and Stop ends it. Without a player or an existing file
 * it writes a bell character to the given bell path. Each test makes its own players as shell
 * scripts that log their arguments to played.txt.
 */
#include "soundplayer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls what an outside process does, for at most ten seconds.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Ten-millisecond steps keep the polling light while a player script starts or ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_bin = Path("bin");
        fs::create_directory(m_bin);
        m_sound = Path("chime.oga");
        std::ofstream(m_sound) << "sound";
        m_bell = Path("terminal");
        std::ofstream(m_bell).flush();
    }

    std::string Path(const char* name) const { return m_dir.filePath(name).toStdString(); }

    // A player program that notes its arguments in played.txt, then `rest`.
    void AddPlayer(const std::string& name, const std::string& rest = "exit 0",
                   fs::perms perms = fs::perms::owner_all) {
        // Each run appends its name and arguments to played.txt before running `rest`; the default
        // owner_all makes the script executable, which the player search requires.
        const std::string path = m_bin + "/" + name;
        std::ofstream(path) << "#!/bin/sh\necho \"" << name << " $*\" >> '" << Path("played.txt")
                            << "'\n"
                            << rest << "\n";
        fs::permissions(path, perms);
    }
    std::string Played() const { return ReadAll(Path("played.txt")); }

    QTemporaryDir m_dir;
    std::string m_bin;
    std::string m_sound;
    std::string m_bell;
};

TEST_F(SoundPlayerTest, TakesTheBestPlayerOnThePath) {
    struct Case {
        std::vector<const char*> players;
        std::vector<std::string> options;  // between the program and the file
        const char* chosen;                // empty: none
    } const cases[] = {
        {{"aplay", "pw-play", "paplay"}, {}, "paplay"},
        {{"aplay", "pw-play"}, {}, "pw-play"},
        {{"aplay"}, {"-q"}, "aplay"},
        {{}, {}, ""},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty bin folder, so players made for an earlier case do not
        // count.
        fs::remove_all(m_bin);
        fs::create_directory(m_bin);
        for (const char* player : c.players) {
            AddPlayer(player);
        }
        // The folder before holds only what cannot run.
        const std::string other = Path("other");
        fs::create_directories(other);
        std::ofstream(other + "/paplay") << "not a program\n";
        fs::permissions(other + "/paplay", fs::perms::owner_read | fs::perms::owner_write);

        // The folder holding the unrunnable paplay comes first, so the choice shows that a file
        // without execute permission is passed over.
        const SoundPlayer player({other, m_bin}, m_bell);
        std::vector<std::string> expected;
        // An empty `chosen` means no player, and then the command is empty; otherwise it is the
        // full path, the options (only aplay gets -q here), then the sound file.
        if (*c.chosen != '\0') {
            expected.push_back(m_bin + "/" + c.chosen);
            expected.insert(expected.end(), c.options.begin(), c.options.end());
            expected.push_back(m_sound);
        }
        EXPECT_EQ(player.Command(m_sound), expected) << c.chosen;
        // Nothing to play: no command at all.
        EXPECT_TRUE(player.Command(Path("missing.oga")).empty());
        EXPECT_TRUE(player.Command("").empty());
    }
}

TEST_F(SoundPlayerTest, PlaysBesideTheProgramAndEndsThePlayerWhenStopped) {
    // exec sleep 30 keeps the player process alive well past the checks, so Tidy and Stop meet a
    // running player.
    AddPlayer("paplay", "exec sleep 30");
    SoundPlayer player({m_bin}, m_bell);
    player.Play(m_sound);
    EXPECT_EQ(player.LastWay(), SoundPlayer::Way::Program);
    ASSERT_TRUE(WaitFor([&] { return !Played().empty(); }));
    EXPECT_EQ(Played(), "paplay " + m_sound + "\n");
    EXPECT_TRUE(player.Tidy());  // still playing

    const auto before = std::chrono::steady_clock::now();
    player.Stop();
    // Stop ends the player instead of waiting out its 30 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_FALSE(player.Tidy());
    EXPECT_EQ(ReadAll(m_bell), "");  // the program played: no bell
}

TEST_F(SoundPlayerTest, APlayerThatEndsIsLookedAfter) {
    AddPlayer("paplay");
    SoundPlayer player({m_bin}, m_bell);
    player.Play(m_sound);
    // This player exits at once; Tidy turns false once its process has ended, which is polled for.
    EXPECT_TRUE(WaitFor([&] { return !player.Tidy(); }));
    EXPECT_EQ(Played(), "paplay " + m_sound + "\n");
}

TEST_F(SoundPlayerTest, RingsTheBellWithoutAPlayerOrAFile) {
    {
        SoundPlayer player({m_bin}, m_bell);
        player.Play(m_sound);  // no player at all
        EXPECT_EQ(player.LastWay(), SoundPlayer::Way::Bell);
        EXPECT_FALSE(player.Tidy());
    }
    AddPlayer("paplay");
    {
        SoundPlayer player({m_bin}, m_bell);
        // A player is on hand now, yet a missing file and an empty path still ring the bell
        // instead of running it.
        player.Play(Path("missing.oga"));
        EXPECT_EQ(player.LastWay(), SoundPlayer::Way::Bell);
        player.Play("");
        EXPECT_EQ(player.LastWay(), SoundPlayer::Way::Bell);
    }
    // Three plays gave three bell characters, and the player script never ran.
    EXPECT_EQ(ReadAll(m_bell), "\a\a\a");
    EXPECT_EQ(Played(), "");
    // No terminal to ring on: silence, nothing worse.
    SoundPlayer player({}, Path("no/terminal"));
    player.Play(m_sound);
    EXPECT_EQ(player.LastWay(), SoundPlayer::Way::Bell);
}

}  // namespace
