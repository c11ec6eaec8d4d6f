/*
 * Brings up and drives a private sway desktop for one test. Start writes a bus config and a sway
 * config into the scratch folder, hands the folder to the session user, and replaces the caller's
 * desktop variables with scratch folders and a headless backend. It then starts dbus-daemon and
 * sway through StartAsUser and waits until sway's IPC socket answers. sway's config execs the
 * program; later calls reach the session through swaymsg on the socket found at start (Command,
 * Tree, Exec) or through grim on the Wayland display found then (Screenshot). WriteSettings must
 * come before Start, because Start's GiveToUser is what hands its files to the user.
 */
#include "swaysession.h"

#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <functional>

#include "testprocesses.h"

namespace {

// Pause between two tries of Poll's condition.
constexpr int kPollPauseMs = 50;
// The user a root test runs the desktop as.
constexpr char kUser[] = "nobody";

// Tries `done` at least once, even with a zero timeout, then about every kPollPauseMs until it
// holds or the deadline has passed after a failed try.
bool Poll(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(kPollPauseMs);
    }
    return true;
}

// Only a root run (effective uid 0) has someone to switch to; otherwise null, and callers keep the
// current user. It is also null when getpwnam finds no such user.
const passwd* SessionUser() {
    return ::geteuid() == 0 ? ::getpwnam(kUser) : nullptr;
}

// Gives the folder, and everything in it, to the session's user.
void GiveToUser(const QString& path) {
    const passwd* user = SessionUser();
    if (!user) {
        return;
    }
    // A failed chown ends the walk here, so nothing below this path is handed over either.
    if (::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0) {
        return;
    }
    if (QFileInfo(path).isDir()) {
        // Hidden is needed so dot-files such as the bus socket's neighbours are handed over too;
        // the walk recurses into each subfolder.
        for (const QString& name :
             QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            GiveToUser(path + QLatin1Char('/') + name);
        }
    }
}

// For root, {"test","-x",P} becomes setpriv --reuid=<uid> --regid=<gid> --clear-groups -- test -x
// P; without a session user the command is returned unchanged.
QStringList AsUser(const QStringList& command) {
    const passwd* user = SessionUser();
    if (!user) {
        return command;
    }
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(user->pw_uid),
                       QStringLiteral("--regid=%1").arg(user->pw_gid),
                       QStringLiteral("--clear-groups"), QStringLiteral("--")} +
           command;
}

}  // namespace

SwaySession::SwaySession() {
    EnsureTestApplication();
}

SwaySession::~SwaySession() {
    // The program, XWayland and swaybg end with sway's display.
    StopProcess(&m_sway);
    // The bus goes last, after sway and everything it started, which used it.
    StopProcess(&m_bus);
}

QString SwaySession::Unavailable() {
    // The first missing tool decides the message; a non-root run needs nothing beyond the tools.
    for (const char* tool : {"sway", "swaymsg", "swaybg", "grim", "Xwayland", "dbus-daemon"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            return QStringLiteral("%1 is not installed (scripts/setup-deps.sh installs it)")
                .arg(QString::fromLatin1(tool));
        }
    }
    if (::geteuid() != 0) {
        return QString();
    }
    // sway will not run as root: the desktop runs as an unprivileged user,
    // who must reach the program.
    if (!SessionUser() || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        return QStringLiteral(
                   "sway refuses root, and there is no user \"%1\" (or no setpriv) to "
                   "run it as")
            .arg(QString::fromLatin1(kUser));
    }
    // Runs `test -x` on the program as the session user, which fails when any folder on the path
    // is closed to that user.
    QProcess probe;
    const QStringList test =
        AsUser({QStringLiteral("test"), QStringLiteral("-x"), QStringLiteral(ZRV_PROGRAM)});
    probe.start(test.front(), test.mid(1));
    if (!probe.waitForFinished(kTestWaitMs) || probe.exitCode() != 0) {
        return QStringLiteral(
                   "sway refuses root, and the user \"%1\" cannot run %2 (a folder on "
                   "its way is closed to other users)")
            .arg(QString::fromLatin1(kUser), QStringLiteral(ZRV_PROGRAM));
    }
    return QString();
}

void SwaySession::WriteSettings(const QVariantMap& values) {
    // The file sits under config/, which Start makes XDG_CONFIG_HOME, so the program reads it
    // there.
    QDir().mkpath(Path(QStringLiteral("config/Zorvane")));
    QSettings store(Path(QStringLiteral("config/Zorvane/Zorvane.conf")), QSettings::IniFormat);
    // Music and spoken time are switched off first; the caller's values are written after them and
    // can still turn them back on.
    store.setValue(QStringLiteral("SoundSettings/IsMusic"), 0);
    store.setValue(QStringLiteral("SoundSettings/IsSayTime"), 0);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        store.setValue(it.key(), it.value());
    }
}

QProcess* SwaySession::StartAsUser(QProcess* process, const QStringList& command) {
    const QStringList full = AsUser(command);
    // The environment is taken as m_env stands at this call, so the bus starts without
    // DBUS_SESSION_BUS_ADDRESS and sway starts with it.
    process->setProcessEnvironment(m_env);
    // Separate channels keep stderr out of stdout, so the bus address line read from stdout is not
    // mixed with messages.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // A test that dies takes its desktop with it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->start(full.front(), full.mid(1));
    return process;
}

bool SwaySession::Start(const QStringList& programArgs) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no scratch folder");
        return false;
    }
    for (const char* folder : {"home", "config", "data", "cache", "state", "runtime", "runs"}) {
        QDir().mkpath(Path(QString::fromLatin1(folder)));
    }
    // The runtime folder is owner-only, as the XDG base directory rules ask of XDG_RUNTIME_DIR.
    QFile::setPermissions(Path(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QFile busConfig(Path(QStringLiteral("bus.conf")));
    if (!busConfig.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the bus configuration");
        return false;
    }
    // Nothing is started on demand: the desktop's portals and services of this
    // machine stay out of the test.
    busConfig.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
        "1.0//EN\"\n \"http://www.freedesktop.org/standards/dbus/1.0/"
        "busconfig.dtd\">\n<busconfig>\n  <type>session</type>\n  <listen>unix:path=" +
        Path(QStringLiteral("runtime/bus")).toUtf8() +
        "</listen>\n  <policy context=\"default\">\n    <allow send_destination=\"*\" "
        "eavesdrop=\"true\"/>\n    <allow eavesdrop=\"true\"/>\n    <allow "
        "own=\"*\"/>\n  </policy>\n</busconfig>\n");
    busConfig.close();

    // The program, started by sway, with its output kept.
    QString command = QStringLiteral("exec '%1'").arg(QStringLiteral(ZRV_PROGRAM));
    // Each argument is single-quoted because the whole line is later wrapped in sh -c "…"; `exec`
    // makes the program replace that shell. Example: exec '<program>' '<dir>/alarm.alr'
    // >'<dir>/program.log' 2>&1.
    for (const QString& arg : programArgs) {
        command += QStringLiteral(" '") + arg + QLatin1Char('\'');
    }
    // ProgramLog reads this file.
    command += QStringLiteral(" >'%1' 2>&1").arg(Path(QStringLiteral("program.log")));
    QFile config(Path(QStringLiteral("sway.conf")));
    if (!config.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the sway configuration");
        return false;
    }
    config.write(
        "xwayland enable\n"
        "output HEADLESS-1 resolution 1280x800 position 0 0\n"
        "default_border none\n"
        "default_floating_border none\n"
        "exec sh -c \"" +
        command.toUtf8() + "\"\n");
    config.close();
    // Runs after every file is written, so the user owns the configs, the runtime folder and the
    // folders the program writes to.
    GiveToUser(m_dir.path());

    // Removes whatever would lead the session to the caller's own display, desktop, toolkit
    // settings or bus.
    m_env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
          "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION",
          "SWAYSOCK", "SESSION_MANAGER", "XAUTHORITY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME",
          "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
          "DBUS_SESSION_BUS_ADDRESS"}) {
        m_env.remove(QString::fromLatin1(name));
    }
    // User folders point into the scratch folder; wlroots gets its headless backend, no input
    // devices and the pixman renderer. Sound points at a path in runtime that nothing here
    // creates.
    const struct {
        const char* name;
        QString value;
    } vars[] = {
        {"HOME", Path(QStringLiteral("home"))},
        {"XDG_CONFIG_HOME", Path(QStringLiteral("config"))},
        {"XDG_DATA_HOME", Path(QStringLiteral("data"))},
        {"XDG_CACHE_HOME", Path(QStringLiteral("cache"))},
        {"XDG_STATE_HOME", Path(QStringLiteral("state"))},
        {"XDG_RUNTIME_DIR", Path(QStringLiteral("runtime"))},
        {"WLR_BACKENDS", QStringLiteral("headless")},
        {"WLR_LIBINPUT_NO_DEVICES", QStringLiteral("1")},
        {"WLR_RENDERER", QStringLiteral("pixman")},
        {"NO_AT_BRIDGE", QStringLiteral("1")},
        {"PULSE_SERVER", QStringLiteral("unix:") + Path(QStringLiteral("runtime/no-sound"))},
    };
    for (const auto& var : vars) {
        m_env.insert(QString::fromLatin1(var.name), var.value);
    }

    // The bus comes before sway: its address is put into m_env only after it starts, and sway, and
    // so the program, inherit it.
    StartAsUser(&m_bus, {QStringLiteral("dbus-daemon"),
                         QStringLiteral("--config-file=") + Path(QStringLiteral("bus.conf")),
                         QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QByteArray address;
    // With --print-address the first line of stdout is the bus address.
    if (!m_bus.waitForStarted(kTestWaitMs) || !ReadProcessLine(m_bus, &address)) {
        m_error = QStringLiteral("the session bus did not start: ") + m_bus.readAllStandardError();
        return false;
    }
    m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address.trimmed()));

    StartAsUser(&m_sway,
                {QStringLiteral("sway"), QStringLiteral("-c"), Path(QStringLiteral("sway.conf"))});
    const QDir runtime(Path(QStringLiteral("runtime")));
    // Finds sway's IPC socket by name pattern (QDir::System is needed because sockets are not
    // regular files) and stores it in m_socket, which Swaymsg uses. get_version answering proves
    // sway listens.
    auto answers = [&] {
        const QStringList sockets =
            runtime.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
        if (sockets.isEmpty()) {
            return false;
        }
        m_socket = runtime.filePath(sockets.front());
        return !Swaymsg({QStringLiteral("-t"), QStringLiteral("get_version")}).isEmpty();
    };
    // Each wait may take up to kTestWaitMs on its own.
    const bool up = m_sway.waitForStarted(kTestWaitMs) && Poll(answers, kTestWaitMs);
    if (!up) {
        m_error =
            QStringLiteral("sway did not start: ") + m_sway.readAllStandardError().right(2000);
        return false;
    }
    // The regular expression drops names such as wayland-1.lock and keeps only wayland-<digits>.
    const QStringList displays = runtime.entryList({QStringLiteral("wayland-*")}, QDir::System)
                                     .filter(QRegularExpression(QStringLiteral("^wayland-\\d+$")));
    if (displays.isEmpty()) {
        m_error = QStringLiteral("sway made no Wayland display");
        return false;
    }
    m_wayland = displays.front();
    return true;
}

QByteArray SwaySession::ProgramLog() const {
    QFile log(Path(QStringLiteral("program.log")));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

QByteArray SwaySession::Swaymsg(const QStringList& args) const {
    QProcess msg;
    msg.start(QStringLiteral("swaymsg"), QStringList{QStringLiteral("-s"), m_socket} + args);
    // An empty result, on timeout or a non-zero exit, is what callers treat as failure.
    if (!msg.waitForFinished(kTestWaitMs) || msg.exitCode() != 0) {
        return QByteArray();
    }
    return msg.readAllStandardOutput();
}

SwaySession::Run SwaySession::Exec(const QStringList& command, int timeoutMs) {
    const QString stem = Path(QStringLiteral("runs/%1").arg(++m_runs));
    QString line = QStringLiteral("exec sh -c \"");
    for (const QString& arg : command) {
        line += QLatin1Char('\'') + arg + QStringLiteral("' ");
    }
    line += QStringLiteral(">'%1.out' 2>'%1.err'; echo $? >'%1.tmp' && mv '%1.tmp' '%1.rc'\"")
                .arg(stem);
    Run run;
    // An empty reply means swaymsg itself failed or timed out, not that the command did.
    if (Swaymsg({line}).isEmpty()) {
        run.err = "swaymsg exec failed";
        return run;
    }
    QFile rc(stem + QStringLiteral(".rc"));
    if (!Poll([&] { return rc.exists(); }, timeoutMs) || !rc.open(QIODevice::ReadOnly)) {
        run.err = "the command did not end in time";
        return run;
    }
    run.exitCode = rc.readAll().trimmed().toInt();
    QFile out(stem + QStringLiteral(".out"));
    QFile err(stem + QStringLiteral(".err"));
    if (out.open(QIODevice::ReadOnly)) {
        run.out = out.readAll();
    }
    if (err.open(QIODevice::ReadOnly)) {
        run.err = err.readAll();
    }
    return run;
}

bool SwaySession::Command(const QString& command) const {
    // sway answers with one object per command in the line; every one must report success, and a
    // reply that is empty or not a JSON array counts as refusal.
    const QJsonArray replies = QJsonDocument::fromJson(Swaymsg({command})).array();
    if (replies.isEmpty()) {
        return false;
    }
    for (const QJsonValue& reply : replies) {
        if (!reply.toObject().value(QStringLiteral("success")).toBool()) {
            return false;
        }
    }
    return true;
}

QJsonObject SwaySession::Tree() const {
    return QJsonDocument::fromJson(Swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}))
        .object();
}

namespace {

// Only visible nodes with the title that also carry window_properties are collected, searching
// both tiled and floating children.
void CollectWindows(const QJsonObject& node, const QString& title, QList<QRect>* found) {
    if (node.value(QStringLiteral("name")).toString() == title &&
        node.value(QStringLiteral("visible")).toBool() &&
        node.contains(QStringLiteral("window_properties"))) {
        const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
        found->append(QRect(rect.value(QStringLiteral("x")).toInt(),
                            rect.value(QStringLiteral("y")).toInt(),
                            rect.value(QStringLiteral("width")).toInt(),
                            rect.value(QStringLiteral("height")).toInt()));
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray()) {
            CollectWindows(child.toObject(), title, found);
        }
    }
}

}  // namespace

std::optional<QRect> SwaySession::WindowRect(const QString& title) {
    QList<QRect> found;
    CollectWindows(Tree(), title, &found);
    // Two or more matches give nullopt, as none does.
    if (found.size() == 1) {
        return found.front();
    }
    return std::nullopt;
}

QImage SwaySession::Screenshot() const {
    const QString file = Path(QStringLiteral("runs/shot.png"));
    // The old shot is removed first, so a failing grim cannot return a picture from an earlier
    // call.
    QFile::remove(file);
    QProcess grim;
    QProcessEnvironment env = m_env;
    // grim needs the Wayland display; m_env itself never carries WAYLAND_DISPLAY.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_wayland);
    grim.setProcessEnvironment(env);
    grim.start(QStringLiteral("grim"), {file});
    if (!grim.waitForFinished(kTestWaitMs) || grim.exitCode() != 0) {
        return QImage();
    }
    return QImage(file);
}

QList<QStringList> SwaySession::Processes(const QString& name) const {
    QList<QStringList> found;
    const QByteArray mark = m_dir.path().toUtf8();
    // Entries of /proc that are not processes fail to open their comm file and are skipped.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name.toUtf8()) {
            continue;
        }
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray bytes = cmdline.readAll();
        // Only processes whose command line contains the scratch folder's path count as this
        // session's; same-named processes elsewhere on the machine are ignored.
        if (!bytes.contains(mark)) {
            continue;
        }
        QStringList args;
        // cmdline separates arguments with NUL bytes and ends with one; the empty pieces this
        // leaves are dropped.
        for (const QByteArray& arg : bytes.split('\0')) {
            if (!arg.isEmpty()) {
                args << QString::fromLocal8Bit(arg);
            }
        }
        found << args;
    }
    return found;
}
