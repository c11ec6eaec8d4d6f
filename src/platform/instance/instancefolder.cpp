/*
 * Chooses the folder where copies of the program meet, and refuses any folder the current user
 * does not control alone. Find takes the usual folder and judges it with Refusal. When it fails,
 * Find walks numbered fallbacks in the temporary folder using the same check. As a last resort it
 * makes a private mkdtemp folder, or returns an empty path. Refusal relies only on lstat, so it
 * judges each path itself and never what a link points to.
 */
#include "platform/instance/instancefolder.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The user's login name, as other programs name their runtime folder after
// it; the number where the system has no name.
QString UserName() {
    // The 16 KiB buffer is a fixed size for getpwuid_r. Any failed lookup, or an empty name, falls
    // back to the numeric user id.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr && *found->pw_name != '\0') {
        return QFile::decodeName(found->pw_name);
    }
    return QString::number(::geteuid());
}

QString Mode(mode_t mode) {
    // Keeps the permission and special bits as four octal digits, so mode 040750 prints as 0750.
    return QStringLiteral("%1").arg(unsigned(mode & 07777), 4, 8, QLatin1Char('0'));
}

}  // namespace

QString InstanceFolder::UsualFolder(const QString& requested, bool* madeWhenMissing) {
    *madeWhenMissing = false;
    // A requested folder is returned as given, even when it is missing. Only the temporary
    // fallback is flagged for creation.
    if (!requested.isEmpty()) {
        return requested;
    }
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        return QFile::decodeName(runtime);
    }
    // As other programs of the session do without one.
    *madeWhenMissing = true;
    return QDir::tempPath() + QStringLiteral("/runtime-") + UserName();
}

QString InstanceFolder::Refusal(const QString& path, const QStringList& entries) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (S_ISLNK(info.st_mode)) {
        return QStringLiteral("it is a link");
    }
    if (!S_ISDIR(info.st_mode)) {
        return QStringLiteral("it is not a folder");
    }
    if (info.st_uid != ::geteuid()) {
        return QStringLiteral("it belongs to user %1").arg(info.st_uid);
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return QStringLiteral("other users may use it (mode %1)").arg(Mode(info.st_mode));
    }
    // A folder of ours that was open once may still hold what others put there.
    for (const QString& entry : entries) {
        struct stat held {};
        const QByteArray entryName = QFile::encodeName(path + u'/' + entry);
        // An entry that does not exist yet passes. Only an entry that is present and owned by
        // another user refuses the folder.
        if (::lstat(entryName.constData(), &held) == 0 && held.st_uid != ::geteuid()) {
            return QStringLiteral("its \"%1\" belongs to user %2").arg(entry).arg(held.st_uid);
        }
    }
    return {};
}

InstanceFolder::Choice InstanceFolder::Find(const QString& requested, const QStringList& entries) {
    bool make = false;
    const QString usual = UsualFolder(requested, &make);
    if (make) {
        ::mkdir(QFile::encodeName(usual).constData(), 0700);
    }
    const QString why = Refusal(usual, entries);
    if (why.isEmpty()) {
        return {usual, {}};
    }
    const auto notice = [&](const QString& instead) {
        return QStringLiteral(
                   "the folder %1 is not this user's alone (%2); the running copy is "
                   "looked for in %3 instead")
            .arg(usual, why, instead);
    };

    const QString base =
        QDir::tempPath() + QStringLiteral("/zorvane-") + QString::number(::geteuid());
    for (int i = 0; i < kFallbacks; ++i) {
        // With kFallbacks at 8, the candidates are base, base-2, up to base-8, tried in the same
        // order by every copy.
        const QString candidate = i == 0 ? base : base + u'-' + QString::number(i + 1);
        if (candidate == usual) {
            continue;
        }
        // Made by this user just now, or found: either way only the rule decides.
        ::mkdir(QFile::encodeName(candidate).constData(), 0700);
        if (Refusal(candidate, entries).isEmpty()) {
            return {candidate, notice(candidate)};
        }
    }
    // Every place the copies could meet is taken: this copy runs on its own.
    QByteArray fresh = QFile::encodeName(base + QStringLiteral("-XXXXXX"));
    // mkdtemp fills in XXXXXX with a unique suffix and makes the folder with mode 0700. The folder
    // passes the rule, but no other copy looks there.
    if (::mkdtemp(fresh.data()) != nullptr) {
        const QString path = QFile::decodeName(fresh);
        return {path, notice(path) + QStringLiteral(", where no other copy can be found")};
    }
    // An empty path means there is no folder at all. errno still comes from the failed mkdtemp.
    return {QString(),
            QStringLiteral("the folder %1 is not this user's alone (%2), and no folder of this "
                           "user's alone could be made in %3: %4; another running copy cannot "
                           "be found")
                .arg(usual, why, QDir::tempPath(), QString::fromLocal8Bit(std::strerror(errno)))};
}
