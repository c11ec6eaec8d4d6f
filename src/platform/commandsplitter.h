#pragma once

#include <optional>
#include <string>
#include <vector>

// Splits a command text into a program and its arguments the way a POSIX
// shell splits words, without any expansion: blanks separate words, single
// quotes keep everything literally, double quotes allow the escapes \" \\ \$
// \` and a backslash outside quotes takes the next character literally.
// Nothing else is special, so ; | $( ) * and the like arrive as written.
// An unterminated quote or a trailing lone backslash gives no result.
std::optional<std::vector<std::string>> SplitCommandLine(const std::string& text);
