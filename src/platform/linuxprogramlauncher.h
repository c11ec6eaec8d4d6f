#pragma once

#include <string>

#include "platform/programlauncher.h"

// Opens programs and documents on a Linux desktop. An existing executable file
// is started directly with the parameters split into arguments; any other
// existing file or folder goes to the desktop's default application through
// xdg-open; a text naming no existing file is split into a program (looked up
// on PATH) and its arguments. No shell is ever involved, so the text cannot
// run anything but the one program it names.
class LinuxProgramLauncher final : public ProgramLauncher {
public:
    bool Open(const std::string& file, const std::string& params) override;
};
