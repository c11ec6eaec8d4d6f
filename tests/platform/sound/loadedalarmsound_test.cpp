// The alarm sound loaded on first use: nothing loaded before an alarm needs
// the sound, failures of the loaded sound passed on, and a module that is
// missing or is not ours taken for a sound system that decodes nothing.
#include "platform/sound/loadedalarmsound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Failure = AlarmSound::Failure;

struct Reported {
    std::string file;
    Failure why;
};

TEST(LoadedAlarmSound, LoadsOnTheFirstPlayAndPassesFailuresOn) {
    LoadedAlarmSound sound(ZRV_SOUND_MODULE_DIR);
    std::vector<Reported> reported;
    sound.SetFailureSink([&reported](const std::string& file, Failure why) {
        reported.push_back({file, why});
    });
    EXPECT_FALSE(sound.IsLoaded());
    sound.Stop();
    EXPECT_FALSE(sound.IsLoaded()) << "a stop loads nothing";
    EXPECT_FALSE(sound.IsPlaying());

    // The module's own check of the file comes back through the loader.
    const std::string missing = ZRV_SOUND_MODULE_DIR "/no such alarm.wav";
    sound.Play(missing);
    EXPECT_TRUE(sound.IsLoaded());
    EXPECT_FALSE(sound.IsPlaying());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].file, missing);
    EXPECT_EQ(reported[0].why, Failure::NoFile);

    // Loaded once: a second play uses the same sound.
    sound.Play(missing);
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1].why, Failure::NoFile);
}

TEST(LoadedAlarmSound, WithoutItsModuleNothingDecodes) {
    struct Case {
        const char* what;
        std::string folder;
        std::string fileName;
    };
    const Case cases[] = {
        {"no such folder", "/nonexistent/zorvane", LoadedAlarmSound::kDefaultFile},
        {"no such file", ZRV_SOUND_MODULE_DIR, "libzrvsound-missing.so"},
        {"a library without the sound's exports", "", "libm.so.6"},
    };
    for (const Case& c : cases) {
        LoadedAlarmSound sound(c.folder, c.fileName);
        std::vector<Reported> reported;
        sound.SetFailureSink([&reported](const std::string& file, Failure why) {
            reported.push_back({file, why});
        });
        sound.Play("/tmp/alarm.wav");
        EXPECT_FALSE(sound.IsLoaded()) << c.what;
        EXPECT_FALSE(sound.IsPlaying()) << c.what;
        ASSERT_EQ(reported.size(), 1u) << c.what;
        EXPECT_EQ(reported[0].file, "/tmp/alarm.wav") << c.what;
        EXPECT_EQ(reported[0].why, Failure::NoDecoder) << c.what;
        sound.Stop();
    }
}

}  // namespace
