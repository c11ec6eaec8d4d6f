#pragma once

#include <string>

#include "platform/programlauncher.h"

// Opens the program or document of a reminder that starts its alarm. The
// first ".exe" in the text, in any case, ends the file name and whatever
// follows it (a leading blank included) is the parameters; a text without one
// is the file name as a whole. An empty text opens nothing and succeeds.
// False when the launcher could start nothing; the caller then shows
// UnableToExecuteMessage and the alarm goes on.
bool RunAlarmProgram(const std::string& command, ProgramLauncher& launcher);

// "Unable to execute application: %s" with the whole command text.
std::string UnableToExecuteMessage(const std::string& command);
