/*
 * Gives one test a private X server, session bus and set of user folders, then runs the program
 * and outside tools inside them. Start must succeed before anything else is used: it fills
 * m_display, m_busAddress and m_env, and every later process (program, helpers, tools) is launched
 * with that m_env. Windows are observed only through xdotool, xwininfo and xprop run via Run, and
 * waiting is done by PollUntil. The settings helpers read and write the INI file under the
 * session's config folder, which the program itself reads.
 */
#include "desktopsession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

#include <sys/prctl.h>

#include <csignal>

#include "testprocesses.h"

namespace {

// Between two looks at a state the test waits for.
constexpr int kPollPauseMs = 50;

// Variables of the user's own desktop that would lead the program (or Qt) to
// a session manager, theme, compositor or wallpaper tool outside the test.
const char* const kForeignVariables[] = {"XDG_CURRENT_DESKTOP",
                                         "XDG_SESSION_DESKTOP",
                                         "DESKTOP_SESSION",
                                         "GNOME_DESKTOP_SESSION_ID",
                                         "KDE_FULL_SESSION",
                                         "KDE_SESSION_VERSION",
                                         "WAYLAND_DISPLAY",
                                         "SESSION_MANAGER",
                                         "XAUTHORITY",
                                         "QT_QPA_PLATFORMTHEME",
                                         "QT_STYLE_OVERRIDE",
                                         "QT_SCALE_FACTOR",
                                         "QT_SCREEN_SCALE_FACTORS",
                                         "QT_AUTO_SCREEN_SCALE_FACTOR",
                                         "QT_ENABLE_HIGHDPI_SCALING"};

// Settings every test starts from: no music player and no speech.
const QVariantMap kQuietSettings = {
    {QStringLiteral("SoundSettings/IsMusic"), 0},
    {QStringLiteral("SoundSettings/IsSayTime"), 0},
};

// Pulls an integer after "label:" out of xwininfo output, e.g. "Width: 640" gives 640 and
// "Absolute upper-left X:  -5" gives -5. A label that is not found gives 0, not an error.
int Field(const QByteArray& text, const char* label) {
    const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
    const QRegularExpressionMatch match = re.match(QString::fromUtf8(text));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// A test that dies (a crash, a timeout of ctest) takes its servers, helpers
// and the program with it instead of leaving them running.
void EndWithTheTest(QProcess* process) {
    // The modifier runs in the child between fork and exec, so the kernel sends SIGKILL to the
    // child when the parent that started it dies.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

}  // namespace

DesktopSession::DesktopSession() {
    EnsureTestApplication();
}

DesktopSession::~DesktopSession() {
    // The bus goes before the X server, the reverse of the order Start brings them up in.
    StopProcess(&m_bus);
    StopProcess(&m_xvfb);
}

bool DesktopSession::Start() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no scratch folder");
        return false;
    }
    EndWithTheTest(&m_xvfb);
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd 1 makes Xvfb pick a free display number itself and write it to stdout, so
    // parallel tests never race for a display. -noreset keeps the server from resetting when its
    // last client disconnects.
    m_xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x800x24",
                                          "-nolisten", "tcp", "-noreset", "-wr"});
    QByteArray number;
    if (!m_xvfb.waitForStarted(kTestWaitMs) || !ReadProcessLine(m_xvfb, &number)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_xvfb.readAllStandardError();
        return false;
    }
    // The line read from Xvfb is just the number, e.g. "3", which becomes ":3".
    m_display = QStringLiteral(":") + QString::fromUtf8(number);

    EndWithTheTest(&m_bus);
    m_busAddress = StartPrivateBus(&m_bus, m_dir.path());
    if (m_busAddress.isEmpty()) {
        m_error = QStringLiteral("the session bus did not start");
        return false;
    }

    m_env = QProcessEnvironment::systemEnvironment();
    // These are removed from a copy of the system environment, so PATH and the rest still reach
    // the tools.
    for (const char* name : kForeignVariables) {
        m_env.remove(QString::fromLatin1(name));
    }
    const QString runtime = Path(QStringLiteral("runtime"));
    for (const char* folder : {"home", "config", "data", "cache", "state", "runtime", "work"}) {
        QDir().mkpath(Path(QString::fromLatin1(folder)));
    }
    // The XDG runtime folder must be readable, writable and searchable by its owner only (0700).
    // Clients may refuse a runtime folder with wider permissions.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_env.insert(QStringLiteral("DISPLAY"), m_display);
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    m_env.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
    m_env.insert(QStringLiteral("XDG_CACHE_HOME"), Path(QStringLiteral("cache")));
    m_env.insert(QStringLiteral("XDG_STATE_HOME"), Path(QStringLiteral("state")));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    // No sound server of the user's is reached, and none is started on the
    // session's behalf.
    const QString pulseClient = Path(QStringLiteral("pulse-client.conf"));
    QFile clientFile(pulseClient);
    // With autospawn off, a client that finds no sound server at PULSE_SERVER gives up instead of
    // launching one.
    if (!clientFile.open(QIODevice::WriteOnly) || clientFile.write("autospawn = no\n") < 0) {
        m_error = QStringLiteral("cannot write ") + pulseClient;
        return false;
    }
    clientFile.close();
    m_env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), pulseClient);
    m_env.insert(QStringLiteral("PULSE_SERVER"),
                 QStringLiteral("unix:") + Path(QStringLiteral("runtime/no-sound")));
    return true;
}

QString DesktopSession::Path(const QString& name) const {
    return m_dir.filePath(name);
}

QString DesktopSession::SettingsPath() const {
    return Path(QStringLiteral("config/Zorvane/Zorvane.conf"));
}

void DesktopSession::WriteSettings(const QVariantMap& values) {
    QSettings store(SettingsPath(), QSettings::IniFormat);
    QVariantMap all = kQuietSettings;
    // insert overwrites keys that are already present, so a test that sets SoundSettings/IsMusic
    // overrides the quiet default. Keys already in the file but not in the map are left as they
    // are.
    all.insert(values);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        store.setValue(it.key(), it.value());
    }
    // Flushing here puts the file on disk before the program is started and reads it.
    store.sync();
}

QVariant DesktopSession::ReadSetting(const QString& key) const {
    // A fresh QSettings on each call reads the file as the program last wrote it, not a cached
    // copy.
    return QSettings(SettingsPath(), QSettings::IniFormat).value(key);
}

QString DesktopSession::BuildDocument(const QString& name, const QJsonObject& json) {
    const QString source = Path(name + QStringLiteral(".json"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(json).toJson()) < 0) {
        m_error = QStringLiteral("cannot write ") + source;
        return {};
    }
    file.close();
    const QString document = Path(name);
    // For the name "alarm.alr", the JSON goes to alarm.alr.json and the built document to
    // alarm.alr, both in the scratch folder.
    const ToolRun built = Run(QStringLiteral(ZRV_TOOL), {"build", source, "-o", document});
    if (built.exitCode != 0) {
        m_error = QStringLiteral("zorvane-tool build: ") + built.err;
        return {};
    }
    return document;
}

void DesktopSession::StartProgram(QProcess* program, const QStringList& args) const {
    EndWithTheTest(program);
    // The environment is copied at start time, so SetEnvironment calls made before this line reach
    // the program.
    program->setProcessEnvironment(m_env);
    program->setWorkingDirectory(Path(QStringLiteral("work")));
    program->setProcessChannelMode(QProcess::SeparateChannels);
    program->start(QStringLiteral(ZRV_PROGRAM),
                   QStringList{"--home", Path(QStringLiteral("zorvane-home"))} + args);
}

ToolRun DesktopSession::Run(const QString& program, const QStringList& args, int timeoutMs) const {
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, args);
    ToolRun run;
    // On timeout the output read so far is kept, the process is stopped, and exitCode stays -1.
    if (!process.waitForFinished(timeoutMs)) {
        run.out = process.readAllStandardOutput();
        StopProcess(&process);
        run.err = program.toUtf8() + " did not finish";
        return run;
    }
    // A crash also gives -1, so callers cannot tell it apart from a timeout by the code alone.
    // Only err tells them.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

bool DesktopSession::StartHelper(QProcess* helper, const QString& program,
                                 const QStringList& args) {
    EndWithTheTest(helper);
    helper->setProcessEnvironment(m_env);
    helper->setProcessChannelMode(QProcess::SeparateChannels);
    helper->start(program, args);
    QByteArray line;
    if (!helper->waitForStarted(kTestWaitMs) || !ReadProcessLine(*helper, &line) ||
        line != "ready") {
        m_error = program + QStringLiteral(" did not get ready: ") + line +
                  helper->readAllStandardError();
        return false;
    }
    return true;
}

bool DesktopSession::StartWindowManager(QProcess* manager) {
    EndWithTheTest(manager);
    manager->setProcessEnvironment(m_env);
    manager->setProcessChannelMode(QProcess::SeparateChannels);
    manager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // waitForStarted fails when the executable cannot be launched at all, which is taken to mean
    // openbox is missing.
    if (!manager->waitForStarted(kTestWaitMs)) {
        m_error = QStringLiteral("openbox is not installed");
        return false;
    }
    // A window manager announces itself on the root window.
    const bool managing = PollUntil(
        [this] {
            // xprop prints "window id" only once a window manager has set this root property.
            return Run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                .out.contains("window id");
        },
        kTestWaitMs);
    if (!managing) {
        m_error =
            QStringLiteral("openbox did not manage the screen: ") + manager->readAllStandardError();
    }
    return managing;
}

QStringList DesktopSession::FindWindows(const QString& pattern, bool onlyVisible) const {
    QStringList args{"search"};
    if (onlyVisible) {
        args << "--onlyvisible";
    }
    args << "--name" << pattern;
    // No match is exit code 1 with no output.
    const ToolRun found = Run(QStringLiteral("xdotool"), args);
    // SkipEmptyParts turns the empty output of "no match" into an empty list.
    return QString::fromUtf8(found.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::optional<XWindow> DesktopSession::Window(const QString& id) const {
    const ToolRun info = Run(QStringLiteral("xwininfo"), {"-id", id});
    // A nonzero exit, e.g. when the window is already gone, gives no window rather than a
    // zero-sized one.
    if (info.exitCode != 0) {
        return std::nullopt;
    }
    XWindow window;
    window.rect =
        QRect(Field(info.out, "Absolute upper-left X"), Field(info.out, "Absolute upper-left Y"),
              Field(info.out, "Width"), Field(info.out, "Height"));
    window.viewable = info.out.contains("Map State: IsViewable");
    return window;
}

QString DesktopSession::WaitForVisibleWindow(const QString& pattern, int timeoutMs) const {
    QStringList found;
    PollUntil(
        [&] {
            found = FindWindows(pattern, true);
            // Two matching windows count as not yet ready, the same as none. If that persists
            // until the deadline, the result is empty.
            return found.size() == 1;
        },
        timeoutMs);
    return found.size() == 1 ? found.front() : QString();
}

bool DesktopSession::WaitForViewable(const QString& id, bool viewable, int timeoutMs) const {
    return PollUntil(
        [&] {
            const std::optional<XWindow> window = Window(id);
            return window && window->viewable == viewable;
        },
        timeoutMs);
}

bool DesktopSession::PressKeys(const QString& keys) const {
    return Run(QStringLiteral("xdotool"), {"key", keys}).exitCode == 0;
}

QImage DesktopSession::Screenshot() const {
    const QString file = Path(QStringLiteral("screen.png"));
    // Deleting the old file first keeps a failed capture from leaving an earlier screenshot to be
    // read.
    QFile::remove(file);
    // ImageMagick's own name: a plain "import" may be another program.
    if (Run(QStringLiteral("import-im6.q16"), {"-window", "root", QStringLiteral("png:") + file})
            .exitCode != 0) {
        return {};
    }
    // Converting to RGB32 gives callers one pixel format to compare, whatever the PNG held.
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

bool PollUntil(const std::function<bool()>& done, int timeoutMs) {
    // With a zero timeout the deadline has already passed, so the loop is skipped and done is
    // asked once, below.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (done()) {
            return true;
        }
        QThread::msleep(kPollPauseMs);
    }
    // The final check counts a state that was reached during the last pause.
    return done();
}

bool TerminateProgram(QProcess* program) {
    program->terminate();
    if (!program->waitForFinished(kTestWaitMs)) {
        StopProcess(program);
        return false;
    }
    // Ending on SIGTERM with a nonzero code, or by a crash, also gives false.
    return program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0;
}
