#include "platform/linuxprogramlauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/commandsplitter.h"

namespace {
bool StartSplit(const std::string& text, const QString& program) {
    const auto words = SplitCommandLine(text);
    if (!words) {
        return false;
    }
    QStringList arguments;
    for (const std::string& word : *words) {
        arguments.append(QString::fromStdString(word));
    }
    QString toStart = program;
    if (toStart.isEmpty()) {
        if (arguments.isEmpty()) {
            return false;
        }
        toStart = arguments.takeFirst();
    }
    // startDetached reports a program that is missing or cannot be executed;
    // the program lives on after we end and never becomes our zombie.
    return QProcess::startDetached(toStart, arguments);
}
}  // namespace

bool LinuxProgramLauncher::Open(const std::string& file, const std::string& params) {
    if (!file.empty()) {
        const QFileInfo info(QString::fromStdString(file));
        // The whole file text is tried first so a path with blanks in it
        // needs no quoting.
        if (info.isFile() && info.isExecutable()) {
            return StartSplit(params, info.absoluteFilePath());
        }
        if (info.exists()) {
            // A document or a folder: what a double click in the file manager does.
            return QProcess::startDetached(QStringLiteral("xdg-open"), {info.absoluteFilePath()});
        }
    }
    return StartSplit(file + params, QString());
}
