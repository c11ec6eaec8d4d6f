#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as `file` inside `folder`, making the folder when it is
// missing, so that a crash, a kill or a full disk leaves the old file or the
// new one whole. The files kept per document beside the settings are written
// this way. False, with `error` (when given) saying why, when it failed.
bool WriteFileInFolder(const QString& folder, const QString& file, const QByteArray& bytes,
                       QString* error);
