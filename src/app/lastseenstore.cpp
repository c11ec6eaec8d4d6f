/*
 * Keeps one moment per document path as a short UTC text line in its own file under m_folder,
 * named by KeyOf, and reads it back. When there is no file, it falls back first to the earlier
 * settings section and then to the document's modification time. Store overwrites the line in
 * place and can wait for fdatasync. LastSeen never writes, so a fallback moment reaches a file
 * only when Store runs.
 */
#include "app/lastseenstore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <unistd.h>

namespace {

// Returns a new object the caller must own; both callers here wrap it in a unique_ptr.
QSettings* ProgramSettings() {
    return new QSettings(QStringLiteral("Zorvane"), QStringLiteral("Zorvane"));
}

// "2024-05-15T08:00:00Z": every moment of the years 1000 to 9999 has the same
// length, so a new one written over the old leaves nothing of it behind.
QByteArray TextOf(std::time_t t) {
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(Qt::ISODate).toLatin1() + '\n';
}

QDateTime MomentOf(const QString& text) {
    // trimmed drops the newline TextOf appends; text that is not ISO gives an invalid QDateTime,
    // which LastSeen treats as nothing stored.
    return QDateTime::fromString(text.trimmed(), Qt::ISODate);
}

}  // namespace

LastSeenStore::LastSeenStore()
    : LastSeenStore(DefaultFolder(), std::unique_ptr<QSettings>(ProgramSettings())) {}

LastSeenStore::LastSeenStore(QString folder) : m_folder(std::move(folder)) {}

LastSeenStore::LastSeenStore(QString folder, std::unique_ptr<QSettings> earlier)
    : m_folder(std::move(folder)), m_earlier(std::move(earlier)) {}

LastSeenStore::~LastSeenStore() = default;

QString LastSeenStore::KeyOf(const QString& path) {
    // The hex digest is always 40 characters of 0-9 and a-f, so it works both as a file name and
    // as a settings key.
    return QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString LastSeenStore::DefaultFolder() {
    const std::unique_ptr<QSettings> settings(ProgramSettings());
    return QFileInfo(settings->fileName()).absolutePath() + QLatin1Char('/') +
           QString::fromLatin1(kSection);
}

QString LastSeenStore::FileOf(const QString& path) const {
    return m_folder + QLatin1Char('/') + KeyOf(path);
}

DateTime LastSeenStore::LastSeen(const QString& path) const {
    if (path.isEmpty()) {
        return DateTime::MakeInvalid();
    }
    QDateTime stored;
    QFile file(FileOf(path));
    if (file.open(QIODevice::ReadOnly)) {
        // At most 64 bytes are read; unparsable text falls through to the earlier settings.
        stored = MomentOf(QString::fromLatin1(file.read(64)));
    }
    if (!stored.isValid() && m_earlier) {
        stored = MomentOf(
            m_earlier->value(QString::fromLatin1(kSection) + QLatin1Char('/') + KeyOf(path))
                .toString());
    }
    if (stored.isValid()) {
        return DateTime::FromTimeT(static_cast<std::time_t>(stored.toSecsSinceEpoch()));
    }
    const QFileInfo document(path);
    if (!document.exists()) {
        return DateTime::MakeInvalid();
    }
    return DateTime::FromTimeT(
        static_cast<std::time_t>(document.lastModified().toSecsSinceEpoch()));
}

bool LastSeenStore::Store(const QString& path, const DateTime& moment, Durability durability) {
    const std::time_t t = moment.ToTimeT();
    // A moment whose ToTimeT gives -1 is refused, and no file is created or changed.
    if (path.isEmpty() || t == static_cast<std::time_t>(-1)) {
        return false;
    }
    const QByteArray text = TextOf(t);
    // Written over in place: opened without truncating, so there is never a
    // moment at which the file is empty.
    QFile file(FileOf(path));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        // The first open fails while the folder does not exist yet; mkpath creates it and the open
        // is tried once more.
        if (!QDir().mkpath(m_folder) || !file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            return false;
        }
    }
    // A text shorter than what was there would leave old bytes after it, so the file is cut to the
    // new length.
    if (file.write(text) != text.size() ||
        (file.size() > text.size() && !file.resize(text.size()))) {
        return false;
    }
    // Written returns after the unbuffered write; OnDisk also waits until fdatasync on the
    // descriptor succeeds.
    return durability == Durability::Written || ::fdatasync(file.handle()) == 0;
}
