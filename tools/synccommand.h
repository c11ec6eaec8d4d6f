#pragma once

#include <QStringList>

// zorvane-tool sync: one two-way sync of a document with a CalDAV calendar,
// through the program's own sync engine. `args` follow the command's name.
// Runs the application's event loop until the sync is over; the exit code.
int RunSyncCommand(const QStringList& args);
