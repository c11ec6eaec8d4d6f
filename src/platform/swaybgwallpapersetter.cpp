/*
 * Shows the wallpaper by starting a detached swaybg on a fresh snapshot of the picture. The
 * previous swaybg is ended only after the new one has started. Its process id is read from a file
 * beside the picture, and the process is sent SIGTERM only when its /proc command line shows
 * swaybg showing a copy of the same picture. The new id is then saved for the next apply.
 */
#include "platform/swaybgwallpapersetter.h"

#include <signal.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include "platform/wallpapersnapshot.h"

namespace {

// The arguments a running process was started with; empty when it is gone
// (or not this user's to read).
QList<QByteArray> CommandLine(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray bytes = file.readAll();
    // Each argument in cmdline ends with a NUL; dropping the last one keeps split from adding an
    // empty final argument.
    if (bytes.endsWith('\0')) {
        bytes.chop(1);
    }
    return bytes.isEmpty() ? QList<QByteArray>() : bytes.split('\0');
}

// Whether `pid` is still the swaybg an earlier apply started for `bmpPath`:
// a program named swaybg whose picture is a copy of it, "DIR/NAME-..." .
bool IsOurSwaybg(qint64 pid, const std::string& bmpPath) {
    const QList<QByteArray> args = CommandLine(pid);
    if (args.isEmpty() ||
        QFileInfo(QString::fromLocal8Bit(args.front())).fileName() != QLatin1String("swaybg")) {
        return false;
    }
    const QFileInfo source(QString::fromStdString(bmpPath));
    // For "/home/u/pic.bmp" the prefix is "/home/u/pic-".
    const QString copyPrefix =
        source.absoluteDir().filePath(source.completeBaseName() + QLatin1Char('-'));
    // The loop starts at 1 to skip the program name, and the i + 1 bound ensures each flag has a
    // value after it.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if ((args[i] == "-i" || args[i] == "--image") &&
            QString::fromLocal8Bit(args[i + 1]).startsWith(copyPrefix)) {
            return true;
        }
    }
    return false;
}

qint64 ReadPid(const std::string& pidFile) {
    QFile file(QString::fromStdString(pidFile));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    bool ok = false;
    const qint64 pid = file.read(32).trimmed().toLongLong(&ok);
    // Unparsable text, 0, negative numbers and 1 all give 0, which means no earlier process.
    return ok && pid > 1 ? pid : 0;
}

void WritePid(const std::string& pidFile, qint64 pid) {
    // QSaveFile replaces the file only on commit, so a failed write leaves the old id in place.
    QSaveFile file(QString::fromStdString(pidFile));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::number(pid) + '\n');
        file.commit();
    }
}

}  // namespace

const char* SwaybgWallpaperSetter::Mode(int style) {
    switch (style) {
        case 0:
            return "center";
        case 1:
            return "tile";
        default:
            return "stretch";
    }
}

std::string SwaybgWallpaperSetter::PidFile(const std::string& bmpPath) {
    // The absolute path lets relative and absolute spellings of the same picture share one pid
    // file.
    return QFileInfo(QString::fromStdString(bmpPath)).absoluteFilePath().toStdString() +
           ".swaybg-pid";
}

bool SwaybgWallpaperSetter::Apply(const std::string& bmpPath, int style, std::string* error) {
    WallpaperSnapshot snapshot;
    if (!snapshot.Take(bmpPath, error)) {
        return false;
    }
    const QString program = QString::fromStdString(m_program);
    const QStringList args = {QStringLiteral("-i"), QString::fromStdString(snapshot.Path()),
                              QStringLiteral("-m"), QString::fromLatin1(Mode(style))};
    qint64 pid = 0;
    // Detached: the wallpaper stays when the program ends.
    if (!QProcess::startDetached(program, args, QString(), &pid) || pid <= 0) {
        // The snapshot made for this apply is no longer needed once swaybg cannot start.
        snapshot.Discard();
        if (error) {
            *error = "Cannot start " + m_program + " to show the wallpaper";
        }
        return false;
    }
    const std::string pidFile = PidFile(bmpPath);
    const qint64 previous = ReadPid(pidFile);
    // The previous != pid check keeps a reused process number from ending the swaybg just started.
    if (previous != 0 && previous != pid && IsOurSwaybg(previous, bmpPath)) {
        ::kill(pid_t(previous), SIGTERM);
    }
    WritePid(pidFile, pid);
    snapshot.RemoveOthers();
    return true;
}
