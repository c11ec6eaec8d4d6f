#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// The open document's file as this program last read or wrote it, so that a
// change made by another program is noticed: when it happens (through the
// file system's notifications) and before the program writes over it.
class DocumentFileWatch : public QObject {
    Q_OBJECT

public:
    explicit DocumentFileWatch(QObject* parent = nullptr);

    // A file the user keeps from being written: no write permission for
    // anyone (as editors take it, whoever runs the program), or none for us.
    static bool IsReadOnly(const QString& path);

    // The file at `path` holds what this program just read or wrote there;
    // an empty path watches nothing.
    void Track(const QString& path);
    const QString& Path() const { return m_path; }
    // Whether the file still holds what this program last read or wrote.
    bool IsAsLeft() const;
    // What the file holds now was seen, and may be written over (the user
    // chose to keep their own document).
    void Accept();

signals:
    // Another program changed, replaced or removed the file (once for each
    // content it finds there).
    void changedOnDisk();

private:
    struct Fingerprint {
        qint64 size = -1;
        qint64 modifiedMs = -1;
        QByteArray hash;  // empty for a file that cannot be read
        bool operator==(const Fingerprint&) const = default;
    };
    static Fingerprint Read(const QString& path, bool withHash);
    void OnNotified();
    void Rewatch();

    QFileSystemWatcher m_watcher;
    QString m_path;
    Fingerprint m_left;
    // What was last reported, so one change is reported once.
    Fingerprint m_reported;
};
