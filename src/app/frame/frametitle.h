#pragma once

#include <QString>

// The main window's title as desktop programs write theirs: the document's
// name, with "*" before it while it has unsaved changes, then the program's
// name: "*notes.alr - Zorvane".
class FrameTitle {
public:
    // `titleString` is the program's title string of the interface language
    // ("Zorvane %s %s"); its fields (the version and the special build) are
    // left out, as the version belongs in About, and what remains is the
    // program's name. `documentName` is the file's name or the interface
    // language's name for a new document.
    static QString Compose(const QString& titleString, const QString& documentName, bool modified);
    // The program's name in `titleString`.
    static QString ProgramName(const QString& titleString);
};
