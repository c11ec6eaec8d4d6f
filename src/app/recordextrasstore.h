#pragma once

#include <QString>

#include <cstddef>

class CAlarmDoc;

// What a document file has no room for about its records, kept per document
// between runs: the moment each reminder last rang (CAlarmLine::GetRang),
// and where a repetition taken from a calendar ends (the repeat end of
// reminders and day notes). Each document has a small JSON file of its own
// in a folder beside the settings, named as its last moment seen is (see
// LastSeenStore); the whole file is written at once and atomically, and a
// document with nothing to keep has none.
//
// An entry names its record by what the record holds (text, time, kind), as
// a missed reminder does, so it finds its record again when the list has
// changed in between, and never lands on another. Ring moments are kept in
// UTC, so a change of time zone does not move them.
class RecordExtrasStore {
public:
    // The folder beside the settings file.
    static constexpr const char* kFolder = "DocumentRecordExtras";
    // A larger file is not read.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // The program's own folder.
    RecordExtrasStore();
    // Another folder (the tests').
    explicit RecordExtrasStore(QString folder);

    // Puts what was kept for the document at `path` back on its records;
    // how many records got something. Nothing for an unnamed document or one
    // without a file; when the file cannot be read, `error` says why and
    // nothing is put back.
    size_t Restore(const QString& path, CAlarmDoc& doc, QString* error = nullptr) const;
    // Keeps what the document's records carry (nothing for an unnamed
    // document). False, with `error` saying why, when it could not be written.
    bool Save(const QString& path, const CAlarmDoc& doc, QString* error = nullptr) const;

    QString FileOf(const QString& path) const;
    static QString DefaultFolder();

private:
    QString m_folder;
};
