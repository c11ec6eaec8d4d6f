#include "chimesettings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testprocesses.h"

namespace {

std::bitset<24> Hours(std::initializer_list<int> hours) {
    std::bitset<24> set;
    for (int hour : hours) {
        set.set(hour);
    }
    return set;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ChimeSettingsTest, HoursReadAndWriteAsListsAndRanges) {
    struct Case {
        const char* text;
        std::bitset<24> hours;
        const char* written;
    } const cases[] = {
        {"", {}, ""},
        {"8-12,14", Hours({8, 9, 10, 11, 12, 14}), "8-12,14"},
        {"0-23", std::bitset<24>().set(), "0-23"},
        {" 23 , 1,3 - 5 ", Hours({1, 3, 4, 5, 23}), "1,3-5,23"},
        // What is no hour is left out: reversed ranges, 24, words, signs.
        {"9-8,24,x,-1,7,+2,6-", Hours({7}), "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChimeSettings::ParseHours(c.text), c.hours) << c.text;
        EXPECT_EQ(ChimeSettings::FormatHours(c.hours), c.written) << c.text;
    }
}

TEST(ChimeSettingsTest, KeepsItsOwnFileWhereTheUserConfigurationLives) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string config = dir.filePath("config").toStdString();
    const std::string home = dir.filePath("home").toStdString();
    ScopedEnv homeEnv("HOME", QByteArray::fromStdString(home));
    {
        // Not a place: the home's .config.
        ScopedEnv relative("XDG_CONFIG_HOME", "relative");
        EXPECT_EQ(ChimeSettings::DefaultPath(), home + "/.config/zorvane/chime.conf");
    }
    ScopedEnv configEnv("XDG_CONFIG_HOME", QByteArray::fromStdString(config));
    const std::string path = config + "/zorvane/chime.conf";
    EXPECT_EQ(ChimeSettings::DefaultPath(), path);

    // Missing: the defaults, every hour from 8 to 22.
    const ChimeSettings defaults = ChimeSettings::Load(path);
    EXPECT_EQ(defaults, ChimeSettings::Defaults());
    EXPECT_EQ(ChimeSettings::FormatHours(defaults.hours), "8-22");

    // Written into a folder that is made, read back the same.
    ChimeSettings settings;
    settings.sound = "/sounds/Ding dong.oga";
    settings.hours = Hours({0, 7, 8, 23});
    std::string error;
    ASSERT_TRUE(settings.Save(path, &error)) << error;
    EXPECT_EQ(ChimeSettings::Load(path), settings);
    EXPECT_NE(ReadAll(path).find("Sound=/sounds/Ding dong.oga\nHours=0,7-8,23\n"),
              std::string::npos);

    // A key left out keeps its default; comments and strangers are passed by.
    std::ofstream(path) << "# mine\nUnknown=1\n  Hours = 9 \nno line\n";
    const ChimeSettings partial = ChimeSettings::Load(path);
    EXPECT_EQ(partial.hours, Hours({9}));
    EXPECT_EQ(partial.sound, ChimeSettings::Defaults().sound);
}

TEST(ChimeSettingsTest, AFailedSaveSaysWhyAndLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("chime.conf").toStdString();
    ChimeSettings old;
    old.hours = Hours({12});
    ASSERT_TRUE(old.Save(path, nullptr));
    const std::string before = ReadAll(path);

    ChimeSettings changed;
    changed.hours = Hours({13});
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(path + ".new");
    std::string error;
    EXPECT_FALSE(changed.Save(path, &error));
    EXPECT_NE(error.find(path + ".new"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), before);
    std::filesystem::remove(path + ".new");

    // A line break would cut the sound's line and start another.
    changed.sound = "/a\nHours=0-23";
    error.clear();
    EXPECT_FALSE(changed.Save(path, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadAll(path), before);

    // A folder that cannot be made.
    error.clear();
    EXPECT_FALSE(old.Save(path + "/below/chime.conf", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
