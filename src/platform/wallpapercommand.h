#pragma once

#include <string>
#include <vector>

// Runs a desktop's settings tool directly (no shell) and waits for it, at
// most timeoutMs; a tool that takes longer is killed. Gives true when it ran
// and exited with 0, its standard output in `output`; otherwise false and a
// reason that names the tool and carries what it wrote to standard error.
bool RunWallpaperCommand(const std::string& program, const std::vector<std::string>& args,
                         int timeoutMs, std::string* output, std::string* error);
