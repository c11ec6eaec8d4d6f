#include "alarm/alarmprogram.h"

namespace {
// Only ASCII letters are folded, so byte positions in the UTF-8 text stay the
// same in the copy; ".exe" is ASCII anyway.
std::string AsciiLower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}
}  // namespace

bool RunAlarmProgram(const std::string& command, ProgramLauncher& launcher) {
    if (command.empty()) {
        return true;
    }
    const size_t p = AsciiLower(command).find(".exe");
    if (p == std::string::npos) {
        return launcher.Open(command, std::string());
    }
    return launcher.Open(command.substr(0, p + 4), command.substr(p + 4));
}

std::string UnableToExecuteMessage(const std::string& command) {
    return "Unable to execute application: " + command;
}
