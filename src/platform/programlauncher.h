#pragma once

#include <string>

// Opens a program or a document the way a file manager would: runs an
// executable file, opens any other file with the desktop's default
// application, and otherwise runs the text as a command line (never through
// a shell).
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // `file` and `params` as a reminder's command text splits them; false when
    // nothing could be started.
    virtual bool Open(const std::string& file, const std::string& params) = 0;
};
