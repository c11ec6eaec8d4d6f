#pragma once

#include <QString>

#include <memory>

#include "model/datetime.h"

class QSettings;

// The last moment the program saw running with each document. Each document
// has a small file of its own, named by a hash of its absolute path (any path
// makes a valid name), in a folder beside the settings; the moment is written
// over it in place, a line of fixed length, so the note made every minute is
// one short write and not a rewrite of the whole settings file. Stored as UTC,
// so a change of time zone or daylight saving does not move it. Earlier
// versions kept the moments in the settings, in a section of their own; those
// are still read for a document that has no file yet.
class LastSeenStore {
public:
    // The settings section the moments were kept in before.
    static constexpr const char* kSection = "DocumentLastSeen";

    // How a moment is written: handed to the system, or also waited for until
    // it is on the disk (before sleep and at the end; a power cut between the
    // minutes then costs at most the moments written since, which only makes
    // the next start list more, never less).
    enum class Durability { Written, OnDisk };

    // The program's own: the folder beside its settings, and its settings.
    LastSeenStore();
    // Another folder, and other settings to read earlier moments from (the
    // tests').
    explicit LastSeenStore(QString folder);
    LastSeenStore(QString folder, std::unique_ptr<QSettings> earlier);
    ~LastSeenStore();
    LastSeenStore(const LastSeenStore&) = delete;
    LastSeenStore& operator=(const LastSeenStore&) = delete;

    // The moment stored for the document at `path`; for one with none, the
    // file's modification time; invalid when neither is known.
    DateTime LastSeen(const QString& path) const;
    // Stores `moment` (local time) for the document. False when it could not
    // be written, or there is nothing to store.
    bool Store(const QString& path, const DateTime& moment,
               Durability durability = Durability::Written);

    // The file holding a document's moment.
    QString FileOf(const QString& path) const;
    // The name of a document's file, and of its value in the earlier section.
    static QString KeyOf(const QString& path);
    // The program's folder: "DocumentLastSeen" beside its settings file.
    static QString DefaultFolder();

private:
    QString m_folder;
    std::unique_ptr<QSettings> m_earlier;
};
