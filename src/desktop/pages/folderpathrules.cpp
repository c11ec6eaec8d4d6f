/*
 * Typed text is turned into an absolute path and checked for form: a leading "/", each name
 * checked, and byte limits in UTF-8. The path is then looked up on disk to decide between taking
 * it, creating it and refusing it. Creation walks the path from the root and makes each missing
 * level.
 */
#include "desktop/pages/folderpathrules.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

bool IsEdgeCharacter(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('.');
}

bool IsValidFolderName(const QString& name) {
    if (name.isEmpty() || IsEdgeCharacter(name.front()) || IsEdgeCharacter(name.back())) {
        return false;
    }
    if (name.contains(QLatin1Char('*')) || name.contains(QChar(0))) {
        return false;
    }
    // Counts UTF-8 bytes, not characters: a name of 128 two-byte characters is 256 bytes and is
    // refused.
    return name.toUtf8().size() <= kMaxFolderNameBytes;
}

}  // namespace

bool IsValidFolderPath(const QString& path) {
    if (!path.startsWith(QLatin1Char('/')) || path.toUtf8().size() > kMaxFolderPathBytes) {
        return false;
    }
    if (path == QLatin1String("/")) {
        return true;
    }
    // The names after the leading "/"; a doubled or final "/" gives an empty one.
    const QStringList names = path.mid(1).split(QLatin1Char('/'));
    for (const QString& name : names) {
        if (!IsValidFolderName(name)) {
            return false;
        }
    }
    return true;
}

QString ResolveTypedFolder(const QString& typed, const QString& shownFolder,
                           const QString& homeFolder) {
    if (typed.isEmpty()) {
        return shownFolder;
    }
    if (typed.startsWith(QLatin1Char('/'))) {
        return typed;
    }
    if (typed == QLatin1String("~")) {
        return homeFolder;
    }
    if (typed.startsWith(QLatin1String("~/"))) {
        // mid(1) keeps the slash, so "~/docs" with home "/home/u" gives "/home/u/docs".
        return homeFolder + typed.mid(1);
    }
    // Avoids a doubled slash at the root: "/" and "x" give "/x", while "/tmp" and "x" give
    // "/tmp/x".
    if (shownFolder.endsWith(QLatin1Char('/'))) {
        return shownFolder + typed;
    }
    return shownFolder + QLatin1Char('/') + typed;
}

FolderCheck CheckFolder(const QString& path) {
    if (!IsValidFolderPath(path)) {
        return FolderCheck::Invalid;
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        return FolderCheck::Exists;
    }
    // A dangling link still stands in the way of a new folder.
    if (info.exists() || info.isSymLink()) {
        return FolderCheck::NotFolder;
    }
    return FolderCheck::Missing;
}

bool CreateFolderLevels(const QString& path) {
    if (!IsValidFolderPath(path)) {
        return false;
    }
    QString level;
    for (const QString& name : path.mid(1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        level += QLatin1Char('/') + name;
        // An existing level is skipped; a level taken by a file makes mkdir fail and ends the walk
        // with false.
        if (QFileInfo(level).isDir()) {
            continue;
        }
        if (!QDir().mkdir(level)) {
            return false;
        }
    }
    // The walk can succeed level by level, so the whole path is checked once more at the end.
    return QFileInfo(path).isDir();
}

QString FillFolderMessage(const QString& format, const QString& folder) {
    const qsizetype at = format.indexOf(QLatin1String("%s"));
    if (at < 0) {
        return format;
    }
    // Only the first "%s" is replaced; a format without one comes back unchanged, with the folder
    // left out.
    return format.left(at) + folder + format.mid(at + 2);
}
