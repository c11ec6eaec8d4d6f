#pragma once

#include <string>

// The document type as the desktop knows it.
inline constexpr char kDocumentMimeType[] = "application/x-zorvane-document";
inline constexpr char kDesktopFileName[] = "zorvane.desktop";

// Registers *.alr documents for the current user, so that a file manager
// opens them with the program at `executablePath`: a desktop entry under
// <data>/applications and a shared-mime-info type under <data>/mime/packages
// (<data> is $XDG_DATA_HOME, else ~/.local/share). Files are rewritten only
// when their content changes; then the desktop's caches are brought up to
// date and the program made the default for the type, with whichever of the
// tools for this are installed.
// Returns false when the files cannot be written. A tool that fails does not
// make the call fail, but what it said is put into `error` all the same.
bool InstallFileAssociation(const std::string& executablePath, std::string* error);

// The Exec value of the desktop entry for `executablePath`: the path quoted
// as one argument, then the document. False for a path that cannot be
// written there (control characters).
bool DesktopExecLine(const std::string& executablePath, std::string* exec);
