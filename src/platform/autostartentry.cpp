/*
 * Reads, writes and removes the program's XDG autostart entry. The folders come from
 * XDG_CONFIG_HOME and XDG_CONFIG_DIRS on each call. When the user's entry is present it decides
 * alone; otherwise the first system folder that has the file decides. EntryEnabled reads the
 * [Desktop Entry] group for the keys that switch an entry off. The Exec value is built in two
 * layers: each argument is quoted as the desktop entry format asks, then the whole line is escaped
 * as a string value.
 */
#include "platform/autostartentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <utility>

namespace {

const QString kAutostartFolder = QStringLiteral("autostart");

// A base folder from the environment; the default when it is unset or not
// absolute, as the base directory rules say.
QString ConfigHome() {
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home)) {
        return home;
    }
    return QDir::homePath() + QStringLiteral("/.config");
}

// Relative entries are dropped, and /etc/xdg applies only when none is left; the variable's order
// is the order of search.
QStringList ConfigDirs() {
    QStringList dirs;
    for (const QString& dir :
         qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir)) {
            dirs.append(dir);
        }
    }
    if (dirs.isEmpty()) {
        dirs.append(QStringLiteral("/etc/xdg"));
    }
    return dirs;
}

QString EntryIn(const QString& base) {
    return base + u'/' + kAutostartFolder + u'/' + QString::fromLatin1(AutostartEntry::kFileName);
}

// Whether the entry file at `path` starts the program: not when it hides
// itself or GNOME's switch for it is off.
bool EntryEnabled(const QString& path) {
    // An entry that cannot be read counts as not starting the program.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QTextStream in(&file);
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // Keys count only inside [Desktop Entry]; the same keys in any other group are
            // ignored.
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        // Lines without "=", including blank lines and most comments, are skipped here.
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals < 0 || line.startsWith(u'#')) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Any other value, such as Hidden=false, leaves the entry enabled.
        if (key == QStringLiteral("Hidden") && value == QStringLiteral("true")) {
            return false;
        }
        if (key == QStringLiteral("X-GNOME-Autostart-enabled") &&
            value == QStringLiteral("false")) {
            return false;
        }
    }
    return true;
}

// The system entry that applies when the user has none, or empty.
QString SystemEntry() {
    // The first folder in search order that has the file wins, whether or not that entry is
    // enabled.
    for (const QString& dir : ConfigDirs()) {
        const QString path = EntryIn(dir);
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    return {};
}

bool NeedsQuotes(const QString& argument) {
    // Characters the format reserves; an argument holding any of them, e.g. "/a b", is quoted.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (argument.isEmpty()) {
        return true;  // an empty argument exists only in quotes
    }
    for (const QChar c : argument) {
        if (reserved.contains(c)) {
            return true;
        }
    }
    return false;
}

// One argument of the Exec line: "%" doubled, quoted where needed, with the
// characters special inside quotes escaped.
QString QuoteArgument(QString argument) {
    // Done before quoting, so a "%" in a path is not read as a field code: "50%" becomes "50%%",
    // which needs no quotes.
    argument.replace(u'%', QStringLiteral("%%"));
    if (!NeedsQuotes(argument)) {
        return argument;
    }
    QString quoted = QStringLiteral("\"");
    for (const QChar c : std::as_const(argument)) {
        // Inside quotes these four keep a special meaning and take a backslash: $HOME becomes
        // "\$HOME".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        }
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

// The escapes of a string value, applied over the quoting.
QString EscapeValue(const QString& value) {
    // This runs on the joined line, so a backslash added by quoting is doubled here: the argument
    // $HOME ends up as "\\$HOME" in the file.
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
            case u'\\':
                escaped += QStringLiteral("\\\\");
                break;
            case u'\n':
                escaped += QStringLiteral("\\n");
                break;
            case u'\t':
                escaped += QStringLiteral("\\t");
                break;
            case u'\r':
                escaped += QStringLiteral("\\r");
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

bool WriteEntry(const QString& path, const QString& contents, QString* error) {
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        if (error != nullptr) {
            *error = QStringLiteral("Cannot create the folder %1.").arg(folder);
        }
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so a failure
    // before that leaves any previous entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents.toUtf8()) < 0 || !file.commit()) {
        if (error != nullptr) {
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        }
        return false;
    }
    return true;
}

}  // namespace

AutostartEntry::AutostartEntry(QString program, QStringList arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments)) {}

QString AutostartEntry::FilePath() {
    return EntryIn(ConfigHome());
}

bool AutostartEntry::Exists() const {
    const QString user = FilePath();
    // A user entry decides even when it disables the program, which is how the masking entry that
    // Remove writes hides a system entry.
    if (QFileInfo::exists(user)) {
        return EntryEnabled(user);
    }
    const QString system = SystemEntry();
    return !system.isEmpty() && EntryEnabled(system);
}

QString AutostartEntry::ExecValue(const QString& program, const QStringList& arguments) {
    // Example: /usr/bin/zorvane with --home and "/a b" gives /usr/bin/zorvane --home "/a b".
    QStringList parts{QuoteArgument(program)};
    for (const QString& argument : arguments) {
        parts.append(QuoteArgument(argument));
    }
    return EscapeValue(parts.join(u' '));
}

QString AutostartEntry::Contents() const {
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Zorvane\n"
               "Comment=Reminders, alarms and an on-screen clock\n"
               "Exec=%1\n"
               "Icon=zorvane\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(ExecValue(m_program, m_arguments));
}

bool AutostartEntry::Create(QString* error) const {
    return WriteEntry(FilePath(), Contents(), error);
}

bool AutostartEntry::Remove(QString* error) const {
    const QString user = FilePath();
    // A missing user entry is not an error; there is simply nothing to remove.
    if (QFileInfo::exists(user) && !QFile::remove(user)) {
        if (error != nullptr) {
            *error = QStringLiteral("Cannot remove %1.").arg(user);
        }
        return false;
    }
    const QString system = SystemEntry();
    // With no enabled system entry, removing the user's file is enough for Exists to report false.
    if (system.isEmpty() || !EntryEnabled(system)) {
        return true;
    }
    // The system's entry would still start the program: the user's own entry
    // masks it.
    return WriteEntry(user,
                      QStringLiteral("[Desktop Entry]\n"
                                     "Type=Application\n"
                                     "Name=Zorvane\n"
                                     "Hidden=true\n"),
                      error);
}
