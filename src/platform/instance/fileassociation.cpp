/*
 * Registers the program as the handler for its document type in the user's data folder.
 * InstallFileAssociation turns the executable path into an Exec value with DesktopExecLine. It
 * then writes a desktop entry and a shared-mime-info package through WriteIfChanged, which reports
 * whether the bytes of each file changed. Only after a change does it refresh the caches and set
 * the default handler with RunToolIfInstalled. Every failure is appended by AddError to one error
 * string that the caller owns.
 */
#include "platform/instance/fileassociation.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace {

// This applies to each wait in RunToolIfInstalled separately: start, finish, and the wait after
// kill. A hung tool can therefore hold the caller for up to 30 seconds.
constexpr int kToolWaitMs = 10000;

// The type name the shell shows for the documents.
constexpr char kDocumentTypeName[] = "Zorvane document";

// The Exec value arrives already escaped by DesktopExecLine and is pasted in as it is. The
// MimeType list ends with ';', as desktop entry lists do.
QByteArray DesktopEntry(const std::string& exec) {
    QByteArray text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=Zorvane\n";
    text += "Comment=";
    text += kDocumentTypeName;
    text += "\n";
    text += "Exec=" + QByteArray::fromStdString(exec) + "\n";
    text += "Icon=zorvane\n";
    text += "Terminal=false\n";
    text += "MimeType=";
    text += kDocumentMimeType;
    text += ";\n";
    text += "Categories=Utility;\n";
    return text;
}

QByteArray MimePackage() {
    QByteArray text;
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    text += "  <mime-type type=\"";
    text += kDocumentMimeType;
    text += "\">\n";
    text += "    <comment>";
    text += kDocumentTypeName;
    text += "</comment>\n";
    text += "    <glob pattern=\"*.alr\"/>\n";
    text += "  </mime-type>\n";
    text += "</mime-info>\n";
    return text;
}

// A null `error` discards the message. Otherwise the messages accumulate one per line, so two
// failures come out as two lines.
void AddError(std::string* error, const QString& text) {
    if (!error) {
        return;
    }
    if (!error->empty()) {
        *error += '\n';
    }
    *error += text.toStdString();
}

// Writes `content` to `path` unless the file already holds exactly that.
// Sets *changed when it wrote.
bool WriteIfChanged(const QString& path, const QByteArray& content, bool* changed,
                    std::string* error) {
    QFile current(path);
    // A file that cannot be opened, such as one that is not there yet, counts as different and is
    // written. Equal bytes return early without touching *changed, so the caller must set it to
    // false beforehand.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == content) {
        return true;
    }
    current.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        AddError(error, QStringLiteral("Cannot create the folder of ") + path);
        return false;
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        AddError(error, QStringLiteral("Cannot write ") + path + QStringLiteral(": ") +
                            file.errorString());
        return false;
    }
    *changed = true;
    return true;
}

// Runs an installed tool directly (no shell) and waits a bounded time. A
// tool that is not installed is skipped without complaint.
void RunToolIfInstalled(const QString& name, const QStringList& args, std::string* error) {
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) {
        return;
    }
    QProcess process;
    // The channels are merged so that readAll below gets stdout and stderr together for the
    // failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForStarted(kToolWaitMs)) {
        AddError(error, name + QStringLiteral(" did not start: ") + process.errorString());
        return;
    }
    if (!process.waitForFinished(kToolWaitMs)) {
        process.kill();
        process.waitForFinished(kToolWaitMs);
        AddError(error, name + QStringLiteral(" did not finish in time"));
        return;
    }
    // A crash and a nonzero exit code both count as failure. The trimmed output is appended only
    // when the tool printed something.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
        AddError(error, name + QStringLiteral(" failed (exit code ") +
                            QString::number(process.exitCode()) + QStringLiteral(")") +
                            (output.isEmpty() ? QString() : QStringLiteral(": ") + output));
    }
}

}  // namespace

bool DesktopExecLine(const std::string& executablePath, std::string* exec) {
    // The path is always one quoted argument. Inside quotes the characters
    // " ` $ \ take a backslash; '%' is doubled as a field code would start
    // with it. The value as a whole is then a desktop entry string, in which
    // every backslash is itself escaped.
    std::string quoted = "\"";
    // Example: the path /opt/a$b becomes "/opt/a\\$b" %f, with one backslash for the quoting and
    // one for the desktop entry string. A backslash in the path becomes four. A byte below 0x20 or
    // DEL rejects the whole path.
    for (const char c : executablePath) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
        switch (c) {
            case '"':
            case '`':
            case '$':
                quoted += "\\\\";
                quoted += c;
                break;
            case '\\':
                quoted += "\\\\\\\\";
                break;
            case '%':
                quoted += "%%";
                break;
            default:
                quoted += c;
        }
    }
    // %f is the desktop entry field code for a single file, and it is replaced by the document
    // being opened.
    quoted += "\" %f";
    *exec = quoted;
    return true;
}

bool InstallFileAssociation(const std::string& executablePath, std::string* error) {
    std::string exec;
    if (executablePath.empty() || !DesktopExecLine(executablePath, &exec)) {
        AddError(error, QStringLiteral("The program path cannot be registered: ") +
                            QString::fromStdString(executablePath));
        return false;
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) {
        AddError(error, QStringLiteral("No folder for the user's data"));
        return false;
    }
    const QString applications = data + QStringLiteral("/applications");
    const QString mime = data + QStringLiteral("/mime");

    bool desktopChanged = false;
    bool mimeChanged = false;
    // The writes short-circuit: when the desktop entry cannot be written, the mime package is not
    // attempted and no tool runs.
    if (!WriteIfChanged(applications + u'/' + QString::fromLatin1(kDesktopFileName),
                        DesktopEntry(exec), &desktopChanged, error) ||
        !WriteIfChanged(mime + QStringLiteral("/packages/zorvane.xml"), MimePackage(), &mimeChanged,
                        error)) {
        return false;
    }
    // With nothing changed the caches and the default are as they were left;
    // a default the user picked since then is left alone.
    if (mimeChanged) {
        // The tools run in this order: the mime cache, then the desktop cache, then the default
        // handler. A failing tool adds to `error`, but the later tools still run and the call
        // still returns true.
        RunToolIfInstalled(QStringLiteral("update-mime-database"), {mime}, error);
    }
    if (desktopChanged) {
        RunToolIfInstalled(QStringLiteral("update-desktop-database"), {applications}, error);
    }
    if (desktopChanged || mimeChanged) {
        RunToolIfInstalled(QStringLiteral("xdg-mime"),
                           {QStringLiteral("default"), QString::fromLatin1(kDesktopFileName),
                            QString::fromLatin1(kDocumentMimeType)},
                           error);
    }
    return true;
}
