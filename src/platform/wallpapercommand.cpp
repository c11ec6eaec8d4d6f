/*
 * Runs a program synchronously with stdin from the null device and separate stdout and stderr
 * channels. It returns true only for a normal exit with code 0; every failure goes through fail,
 * which sets the message and returns false.
 */
#include "platform/wallpapercommand.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

bool RunWallpaperCommand(const std::string& program, const std::vector<std::string>& args,
                         int timeoutMs, std::string* output, std::string* error) {
    QStringList arguments;
    for (const std::string& arg : args) {
        arguments << QString::fromStdString(arg);
    }
    auto fail = [&](const std::string& text) {
        if (error) {
            *error = text;
        }
        return false;
    };
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QString::fromStdString(program), arguments);
    // The timeout applies separately to starting and to finishing, so one call can wait several
    // times timeoutMs.
    if (!process.waitForStarted(timeoutMs)) {
        return fail("Cannot run " + program + ": " + process.errorString().toStdString());
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // After kill, the second wait lets the process be collected before QProcess goes out of
        // scope.
        process.waitForFinished(timeoutMs);
        return fail(program + " did not finish in time");
    }
    // Standard output is handed back before the exit is checked, so a caller also sees it when the
    // program failed.
    const QByteArray out = process.readAllStandardOutput();
    if (output) {
        *output = out.toStdString();
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        return fail(program + " crashed");
    }
    if (process.exitCode() != 0) {
        std::string text =
            program + " failed (exit code " + std::to_string(process.exitCode()) + ")";
        // Trimmed stderr is appended, giving for example "prog failed (exit code 2): message".
        const QByteArray err = process.readAllStandardError().trimmed();
        if (!err.isEmpty()) {
            text += ": " + err.toStdString();
        }
        return fail(text);
    }
    return true;
}
