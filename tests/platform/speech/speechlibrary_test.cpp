#include "platform/speechlibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kLibraryDir = ZRV_SPEECH_LIBRARY_DIR;

struct Wav {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;
};

uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t U16(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Reads a PCM WAV file chunk by chunk; fails the test on anything malformed.
Wav ReadWav(const fs::path& path) {
    Wav wav;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    EXPECT_GE(b.size(), 44u) << path;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        ADD_FAILURE() << "not a RIFF WAVE file: " << path;
        return wav;
    }
    EXPECT_EQ(U32(b, 4), b.size() - 8) << "RIFF size";
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        if (body + size > b.size()) {
            ADD_FAILURE() << "chunk runs past the end of the file";
            return wav;
        }
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            EXPECT_EQ(U16(b, body), 1) << "PCM";
            wav.channels = U16(b, body + 2);
            wav.sampleRate = static_cast<int>(U32(b, body + 4));
            EXPECT_EQ(U32(b, body + 8), static_cast<uint32_t>(wav.sampleRate * wav.channels * 2));
            wav.bitsPerSample = U16(b, body + 14);
            haveFormat = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            EXPECT_TRUE(haveFormat) << "data before fmt";
            for (size_t i = body; i + 1 < body + size; i += 2) {
                wav.samples.push_back(static_cast<int16_t>(U16(b, i)));
            }
        }
        at = body + size + (size & 1);
    }
    return wav;
}

// Whether a file of that name is mapped into this process.
bool IsLoaded(const std::string& fileName) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.size() >= fileName.size() + 1 &&
            line.compare(line.size() - fileName.size() - 1, std::string::npos, "/" + fileName) ==
                0) {
            return true;
        }
    }
    return false;
}

class SpeechLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zrv_speech_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        unsetenv("ZORVANE_SPEECH_WAV");
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path m_dir;
};

// The real library, found in the folder given to the loader, says the time in
// each interface language into a WAV file. Loading and unloading it again in
// one process is what the program does every time it speaks.
TEST_F(SpeechLibraryTest, SpeaksTheTimeIntoAWavFileInEachLanguage) {
    std::vector<std::vector<int16_t>> speech;
    for (int language : {0, 1, 2}) {
        SCOPED_TRACE("language " + std::to_string(language));
        const fs::path wavPath = m_dir / ("time" + std::to_string(language) + ".wav");
        setenv("ZORVANE_SPEECH_WAV", wavPath.c_str(), 1);

        SpeechLibrary library(language, kLibraryDir);
        ASSERT_TRUE(library.Speak());
        EXPECT_FALSE(IsLoaded(SpeechLibrary::kFileName)) << "not unloaded after the call";
        ASSERT_STREQ(std::getenv("ZORVANE_LANGUAGE"), std::to_string(language).c_str());
        ASSERT_TRUE(fs::exists(wavPath));

        const Wav wav = ReadWav(wavPath);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bitsPerSample, 16);
        ASSERT_GT(wav.sampleRate, 8000);
        // A short sentence: more than half a second, less than fifteen.
        const double seconds = static_cast<double>(wav.samples.size()) / wav.sampleRate;
        EXPECT_GT(seconds, 0.5);
        EXPECT_LT(seconds, 15.0);
        // Speech, not silence: loud peaks and real energy overall.
        int peak = 0;
        double energy = 0;
        for (int16_t s : wav.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
        }
        const double rms = wav.samples.empty() ? 0 : std::sqrt(energy / wav.samples.size());
        EXPECT_GT(peak, 4000);
        EXPECT_GT(rms, 300);
        speech.push_back(wav.samples);
    }
    // Each language is its own voice and wording.
    ASSERT_EQ(speech.size(), 3u);
    EXPECT_NE(speech[0], speech[1]);
    EXPECT_NE(speech[1], speech[2]);
    EXPECT_NE(speech[0], speech[2]);
}

// A language the program does not have speaks English rather than nothing.
TEST_F(SpeechLibraryTest, UnknownLanguageSpeaksEnglish) {
    const fs::path wavPath = m_dir / "time.wav";
    setenv("ZORVANE_SPEECH_WAV", wavPath.c_str(), 1);
    SpeechLibrary library(9, kLibraryDir);
    ASSERT_TRUE(library.Speak());
    EXPECT_STREQ(std::getenv("ZORVANE_LANGUAGE"), "1");
    EXPECT_FALSE(ReadWav(wavPath).samples.empty());
}

// A WAV file that cannot be written is the library's failure, not the
// program's: the call comes back and leaves nothing behind.
TEST_F(SpeechLibraryTest, UnwritableWavFileFailsQuietly) {
    const fs::path wavPath = m_dir / "missing-folder" / "time.wav";
    setenv("ZORVANE_SPEECH_WAV", wavPath.c_str(), 1);
    SpeechLibrary library(1, kLibraryDir);
    EXPECT_TRUE(library.Speak());
    EXPECT_FALSE(fs::exists(wavPath));
}

// Speaking to the sound device: on a machine without one (like the test
// machine) it must come back, not hang, and unloading must not crash. It runs
// in a child process that the kernel ends after a minute at the latest.
TEST_F(SpeechLibraryTest, PlayingWithoutSoundDeviceReturns) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        unsetenv("ZORVANE_SPEECH_WAV");
        // The sound libraries complain on stderr when there is no device.
        if (std::freopen("/dev/null", "w", stderr) == nullptr) {
            _exit(3);
        }
        SpeechLibrary library(0, kLibraryDir);
        const bool found = library.Speak();
        _exit(found ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status))
        << "ended by signal " << WTERMSIG(status) << (WTERMSIG(status) == SIGALRM ? " (hung)" : "");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct MissingCase {
    const char* name;
    const char* folder;    // "" = a fresh empty folder
    const char* fileName;  // the library to load
};

// A library that is not there, or has no Speak, is passed over silently.
TEST_F(SpeechLibraryTest, MissingLibraryOrExportIsIgnored) {
    const MissingCase cases[] = {
        {"not in the system search nor in an empty folder", "", SpeechLibrary::kFileName},
        {"a name found nowhere", kLibraryDir, "libZorvaneNoSuchSpeech.so"},
        // Found by the system search, but without the export.
        {"a library without Speak", kLibraryDir, "libm.so.6"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder[0] == '\0') {
            void* installed = dlopen(SpeechLibrary::kFileName, RTLD_NOW | RTLD_LOCAL);
            if (installed != nullptr) {
                dlclose(installed);
                continue;  // installed on this machine; nothing to miss
            }
        }
        const fs::path wavPath = m_dir / "time.wav";
        setenv("ZORVANE_SPEECH_WAV", wavPath.c_str(), 1);
        SpeechLibrary library(1, c.folder[0] != '\0' ? c.folder : m_dir.string(), c.fileName);
        EXPECT_FALSE(library.Speak());
        EXPECT_FALSE(fs::exists(wavPath));
    }
}

}  // namespace
