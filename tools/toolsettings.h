#pragma once

#include <QString>

class AppSettings;
class CodePage;

// The settings every command of the tool reads: --settings over the
// defaults, never the user's own.
namespace toolsettings {

// Loads `path` (an INI file) over the defaults; nothing to do for "".
bool Load(const QString& path, AppSettings& settings, QString& error);
// The code page documents are written in; null with the reason.
const CodePage* DocumentCodePage(const AppSettings& settings, QString& error);

}  // namespace toolsettings
