#pragma once

#include <QString>

#include "sync/syncstate.h"

// Keeps each document's SyncState in a file of its own in a folder beside the
// settings, named as the document's other per-document files are (a hash of
// its absolute path). Written whole and atomically, so a crash or a kill
// leaves the old state or the new one: the queue of changes not yet sent
// survives both.
class SyncStateStore {
public:
    static constexpr const char* kFolder = "DocumentSyncState";
    // A larger file is not read.
    static constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;

    // The program's own folder.
    SyncStateStore();
    explicit SyncStateStore(QString folder);

    // The state kept for the document at `path`; an empty one when there is
    // none. False, with `error` saying why, when the file cannot be read: the
    // caller must then not sync, or it would send everything again.
    bool Load(const QString& path, SyncState& state, QString* error) const;
    bool Save(const QString& path, const SyncState& state, QString* error) const;

    QString FileOf(const QString& path) const;
    static QString DefaultFolder();

private:
    QString m_folder;
};
