/*
 * Tests RunAlarmProgram, which splits an alarm's command text into a file and parameters and
 * passes both to a ProgramLauncher. A recording launcher stands in for the desktop: it keeps every
 * pair it receives and returns a result the test chooses. The cases show that the split falls
 * right after the first ".exe" in any letter case. Everything after that point, including a
 * leading space, becomes the parameters. Text with no full ".exe" goes whole as the file. Empty
 * text and launcher failure are tested separately.
 */
#include "alarm/alarmprogram.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Stands in for the desktop: records what would be opened.
class RecordingLauncher final : public ProgramLauncher {
public:
    // Each call is appended in order, and the preset `result` is returned, so a test can make the
    // launch fail.
    bool Open(const std::string& file, const std::string& params) override {
        opened.emplace_back(file, params);
        return result;
    }
    std::vector<std::pair<std::string, std::string>> opened;
    bool result = true;
};

// The match is a plain substring with no word boundary, so "my.exercises" splits inside the word.
// "setup.ex" and "setup.e xe" never match and go whole with empty parameters.
TEST(RunAlarmProgram, FirstExeOfAnyCaseEndsTheFile) {
    struct Case {
        const char* command;
        const char* file;
        const char* params;
    } cases[] = {
        {"c:\\tools\\app.exe -x", "c:\\tools\\app.exe", " -x"},
        {"C:\\Docs\\Notes.EXE.txt", "C:\\Docs\\Notes.EXE", ".txt"},
        {"c:\\music\\song.mp3", "c:\\music\\song.mp3", ""},
        {"app.exe", "app.exe", ""},
        {"a.Exe b.exe  c", "a.Exe", " b.exe  c"},
        {"/opt/my.exercises/run.sh 'a b'", "/opt/my.exe", "rcises/run.sh 'a b'"},
        {".EXE", ".EXE", ""},
        {"setup.ex -q", "setup.ex -q", ""},
        {"setup.e xe", "setup.e xe", ""},
        // Byte positions survive non-ASCII text before the match.
        {"C:\\Программы\\Тест.EXE /q", "C:\\Программы\\Тест.EXE", " /q"},
        {"/home/ü/ÄPP.ExE", "/home/ü/ÄPP.ExE", ""},
    };
    for (const auto& c : cases) {
        RecordingLauncher launcher;
        EXPECT_TRUE(RunAlarmProgram(c.command, launcher)) << c.command;
        // ASSERT rather than EXPECT, so the opened[0] reads below only run when exactly one launch
        // was recorded.
        ASSERT_EQ(launcher.opened.size(), 1u) << c.command;
        EXPECT_EQ(launcher.opened[0].first, c.file) << c.command;
        EXPECT_EQ(launcher.opened[0].second, c.params) << c.command;
    }
}

// The launcher is set to fail, yet the call still returns true and records nothing, so empty text
// never reaches the launcher.
TEST(RunAlarmProgram, EmptyTextOpensNothing) {
    RecordingLauncher launcher;
    launcher.result = false;
    EXPECT_TRUE(RunAlarmProgram("", launcher));
    EXPECT_TRUE(launcher.opened.empty());
}

// On failure the launch was still attempted once, and the message quotes the whole command text,
// not just the file part.
TEST(RunAlarmProgram, LauncherFailureIsReportedWithTheWholeText) {
    RecordingLauncher launcher;
    launcher.result = false;
    const std::string command = "c:\\tools\\app.exe -x";
    EXPECT_FALSE(RunAlarmProgram(command, launcher));
    EXPECT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(UnableToExecuteMessage(command),
              "Unable to execute application: c:\\tools\\app.exe -x");
}

}  // namespace
