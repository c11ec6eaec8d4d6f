/*
 * Keeps a fingerprint of the document as last read or written (size, modification time, SHA-1) and
 * watches both the file and its folder. Each notification renews the watch, compares the file with
 * that fingerprint, and emits changedOnDisk only for content that differs from both the kept
 * fingerprint and the one last reported. Track resets both fingerprints, and Accept takes what the
 * file holds now as the new baseline.
 */
#include "app/core/documentfilewatch.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

DocumentFileWatch::DocumentFileWatch(QObject* parent) : QObject(parent) {
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DocumentFileWatch::OnNotified);
    // A file saved the safe way is replaced by another: its folder hears of it.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &DocumentFileWatch::OnNotified);
}

// A missing file gives size and time -1 and an empty hash, so a removal differs from any existing
// file, even an empty one of size 0.
DocumentFileWatch::Fingerprint DocumentFileWatch::Read(const QString& path, bool withHash) {
    Fingerprint print;
    const QFileInfo info(path);
    if (!info.exists()) {
        return print;
    }
    print.size = info.size();
    print.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    if (withHash) {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        if (file.open(QIODevice::ReadOnly) && hash.addData(&file)) {
            print.hash = hash.result();
        }
    }
    return print;
}

bool DocumentFileWatch::IsReadOnly(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists()) {
        return false;
    }
    // Example: mode r--r--r-- has no write bit and counts as read-only even for an owner who could
    // change it; isWritable catches files this process itself may not write.
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(file.permissions() & anyWrite) || !file.isWritable();
}

void DocumentFileWatch::Track(const QString& path) {
    if (!m_watcher.files().isEmpty()) {
        m_watcher.removePaths(m_watcher.files());
    }
    if (!m_watcher.directories().isEmpty()) {
        m_watcher.removePaths(m_watcher.directories());
    }
    m_path = path;
    m_left = path.isEmpty() ? Fingerprint{} : Read(path, true);
    m_reported = m_left;
    Rewatch();
}

// Runs after each notification: a file replaced by another drops out of the watcher, and is added
// back once it exists again.
void DocumentFileWatch::Rewatch() {
    if (m_path.isEmpty()) {
        return;
    }
    if (!m_watcher.files().contains(m_path) && QFileInfo::exists(m_path)) {
        m_watcher.addPath(m_path);
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_watcher.directories().contains(folder)) {
        m_watcher.addPath(folder);
    }
}

bool DocumentFileWatch::IsAsLeft() const {
    if (m_path.isEmpty()) {
        return true;
    }
    const Fingerprint quick = Read(m_path, false);
    // A different size needs no hash, and the same size and time are taken as unchanged without
    // reading the file.
    if (quick.size != m_left.size) {
        return false;
    }
    if (quick.modifiedMs == m_left.modifiedMs) {
        return true;
    }
    // Touched, perhaps rewritten with the same bytes.
    return Read(m_path, true).hash == m_left.hash;
}

void DocumentFileWatch::Accept() {
    m_left = Read(m_path, true);
    m_reported = m_left;
}

void DocumentFileWatch::OnNotified() {
    Rewatch();
    if (m_path.isEmpty() || IsAsLeft()) {
        return;
    }
    const Fingerprint now = Read(m_path, true);
    if (now == m_reported) {
        return;
    }
    m_reported = now;
    emit changedOnDisk();
}
