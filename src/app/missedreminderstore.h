#pragma once

#include <QString>

#include <cstddef>
#include <vector>

#include "alarm/missedreminder.h"

// The reminders listed in "Missed reminders" that wait for the user's answer,
// kept per document so that they are listed again after the program starts
// anew: each document has a small JSON file of its own in a folder beside
// the settings, named as its last moment seen is (see LastSeenStore). The
// whole list is written at once and atomically; an empty one removes the file.
class MissedReminderStore {
public:
    // The folder beside the settings file.
    static constexpr const char* kFolder = "DocumentMissed";
    // More is never kept: the oldest go first.
    static constexpr size_t kMaxReminders = 1000;
    // A larger file is not read.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // The program's own folder.
    MissedReminderStore();
    // Another folder (the tests').
    explicit MissedReminderStore(QString folder);

    // What was kept for the document at `path`; nothing when nothing was, or
    // when the file cannot be read, when `error` says why.
    std::vector<MissedReminder> Load(const QString& path, QString* error = nullptr) const;
    // Keeps `waiting` for the document (nothing for an unnamed one). False,
    // with `error` saying why, when it could not be written.
    bool Save(const QString& path, const std::vector<MissedReminder>& waiting,
              QString* error = nullptr) const;

    QString FileOf(const QString& path) const;
    static QString DefaultFolder();

private:
    QString m_folder;
};
