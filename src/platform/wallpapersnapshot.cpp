/*
 * Gives each wallpaper apply a fresh copy of the composed picture beside it, and clears away the
 * copies made earlier. Take checks that the source opens, picks a free stamped name through
 * CopyName and copies the file. It records both the source and the copy's path, which RemoveOthers
 * and Discard then rely on. RemoveOthers does nothing until a Take has succeeded, and it deletes
 * only names that IsCopyName accepts as stamped copies of the same source.
 */
#include "platform/wallpapersnapshot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {

// The name of a copy of `source` with the given stamp.
QString CopyName(const QFileInfo& source, qint64 stamp) {
    // For example, "/tmp/wall.bmp" with stamp 42 gives "wall-42.bmp". completeBaseName keeps
    // everything before the last dot, so "a.b.bmp" gives "a.b-42.bmp".
    QString name = source.completeBaseName() + QLatin1Char('-') + QString::number(stamp);
    if (!source.suffix().isEmpty()) {
        name += QLatin1Char('.') + source.suffix();
    }
    return name;
}

// Whether `name` is a copy of `source`: the base name, "-", digits, the suffix.
bool IsCopyName(const QFileInfo& source, const QString& name) {
    const QString prefix = source.completeBaseName() + QLatin1Char('-');
    const QString suffix =
        source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
    // The size test requires at least one character between the prefix and the suffix, so
    // "wall-.bmp" is rejected. With no suffix, endsWith of an empty string always holds.
    if (!name.startsWith(prefix) || !name.endsWith(suffix) ||
        name.size() <= prefix.size() + suffix.size()) {
        return false;
    }
    for (qsizetype i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        if (!name.at(i).isDigit()) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool WallpaperSnapshot::Take(const std::string& bmpPath, std::string* error) {
    // Both fields are reset first, so a failed Take leaves no copy path for RemoveOthers or
    // Discard to act on.
    m_source = bmpPath;
    m_path.clear();
    const QFileInfo source(QString::fromStdString(bmpPath));
    QFile input(source.absoluteFilePath());
    if (!input.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = "Cannot read the wallpaper file " + bmpPath + ": " +
                     input.errorString().toStdString();
        }
        return false;
    }
    input.close();
    const QDir dir = source.absoluteDir();
    qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    QString target = dir.filePath(CopyName(source, stamp));
    // Two applies within one millisecond, or a clock set back, meet a name
    // that is taken; the next free stamp serves as well.
    for (int tries = 0; QFileInfo::exists(target) && tries < 1000; ++tries) {
        target = dir.filePath(CopyName(source, ++stamp));
    }
    // QFile::copy does not overwrite an existing file, so if all of the further stamps were taken,
    // the copy fails here.
    if (!input.copy(target)) {
        if (error) {
            *error = "Cannot copy the wallpaper file to " + target.toStdString() + ": " +
                     input.errorString().toStdString();
        }
        return false;
    }
    m_path = target.toStdString();
    return true;
}

void WallpaperSnapshot::RemoveOthers() const {
    if (m_path.empty()) {
        return;
    }
    const QFileInfo source(QString::fromStdString(m_source));
    const QString keep = QFileInfo(QString::fromStdString(m_path)).fileName();
    QDir dir = source.absoluteDir();
    // Hidden files are listed as well, so copies are still found when the picture's name starts
    // with a dot.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name != keep && IsCopyName(source, name)) {
            // A failed removal is ignored, and the loop goes on to the next name.
            dir.remove(name);
        }
    }
}

void WallpaperSnapshot::Discard() {
    if (!m_path.empty()) {
        // The result of the removal is ignored. Clearing the path makes a second Discard, or a
        // later RemoveOthers, do nothing.
        QFile::remove(QString::fromStdString(m_path));
        m_path.clear();
    }
}
