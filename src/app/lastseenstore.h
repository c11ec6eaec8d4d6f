#pragma once

#include <QString>

#include <memory>

#include "model/datetime.h"

class QSettings;

// The last moment the program saw running with each document, kept in the
// settings in a section of its own, one value per document keyed by a hash of
// its absolute path (any path makes a valid key). Each moment is written out
// at once, so it survives a crash or a shutdown. Stored as UTC, so a change
// of time zone or daylight saving does not move it.
class LastSeenStore {
public:
    static constexpr const char* kSection = "DocumentLastSeen";

    // The program's own settings.
    LastSeenStore();
    // Another store (the tests').
    explicit LastSeenStore(std::unique_ptr<QSettings> settings);
    ~LastSeenStore();
    LastSeenStore(const LastSeenStore&) = delete;
    LastSeenStore& operator=(const LastSeenStore&) = delete;

    // The moment stored for the document at `path`; for one with none, the
    // file's modification time; invalid when neither is known.
    DateTime LastSeen(const QString& path) const;
    // Stores `moment` (local time) for the document and writes the settings
    // out. False when they could not be written, or there is nothing to store.
    bool Store(const QString& path, const DateTime& moment);

    // The key of a document's value within the section.
    static QString KeyOf(const QString& path);

private:
    std::unique_ptr<QSettings> m_settings;
};
