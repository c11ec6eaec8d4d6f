// Zorvane: the desktop program.

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QSettings>

#include <cstdio>
#include <cstring>
#include <optional>

#include "app/appsettings.h"
#include "app/installlayout.h"
#include "app/program/alarmapp.h"
#include "app/program/platformthemechoice.h"
#include "app/program/terminationsignals.h"
#include "app/service/remoterequest.h"
#include "app/service/scriptedreminders.h"
#include "app/service/servicecall.h"
#include "app/tray/dayiconprocess.h"
#include "model/manualclock.h"
#include "model/systemclock.h"
#include "platform/interfaceformat.h"
#include "platform/qtplatformchoice.h"

namespace {

constexpr char kHome[] = "home";
constexpr char kAdd[] = "add";
constexpr char kAction[] = "action";
// Stops the program's clock at one local moment, YYYY-MM-DDTHH:MM:SS, so
// screenshots and tests of the whole program show the same time on every run.
constexpr char kFixedTimeVariable[] = "ZORVANE_FIXED_TIME";

// The moment of kFixedTimeVariable: nullopt when it is not set; false in
// `readable` when it is set to something that is not a time.
std::optional<DateTime> FixedTime(bool& readable) {
    readable = true;
    if (!qEnvironmentVariableIsSet(kFixedTimeVariable)) {
        return std::nullopt;
    }
    const DateTime at = DateTime::FromIso(qEnvironmentVariable(kFixedTimeVariable).toStdString());
    readable = at.IsValid();
    return at;
}

// Where the program's shipped files are: beside it in a build folder, under
// its install prefix in an installation.
InstallLayout ProgramLayout() {
    InstallDirs dirs;
    dirs.data = ZRV_BIN_TO_DATA;
    dirs.libraries = ZRV_BIN_TO_LIBRARIES;
    dirs.dataRoot = ZRV_BIN_TO_DATA_ROOT;
    return InstallLayout::Find(QCoreApplication::applicationDirPath().toStdString(), dirs);
}

void SetProgramNames() {
    QCoreApplication::setOrganizationName(QStringLiteral("Zorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Zorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZRV_VERSION));
}

// zorvane --draw-tray-day: draws the tray's day pictures for the running
// program (see DayIconProcess), off screen, with no window and no setting.
int DrawDayIcons(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QGuiApplication app(argc, argv);
    return WriteDayIcons(QCoreApplication::arguments().mid(2));
}

// The options of the program and of its requests to the running copy.
void DescribeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("Zorvane, the desktop reminder program."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QString::fromLatin1(kHome),
                      QStringLiteral("Use DIR as the program's home folder."),
                      QStringLiteral("DIR")});
    parser.addOption({QString::fromLatin1(kAdd),
                      QStringLiteral("Add a reminder to the running copy (started first when none "
                                     "runs), as Quick add reads it: \"tomorrow 9:00 dentist\"."),
                      QStringLiteral("\"EXPRESSION TEXT\"")});
    parser.addOption({QString::fromLatin1(kAction),
                      QStringLiteral("Ask the running copy (started first when none runs) to "
                                     "carry out NAME, one of: %1.")
                          .arg(ServiceCall::ActionNames().join(QStringLiteral(", "))),
                      QStringLiteral("NAME")});
    parser.addPositionalArgument(QStringLiteral("document"),
                                 QStringLiteral("The *.alr document to open."),
                                 QStringLiteral("[FILE]"));
}

// Whether the command line asks for help, the version, or a request to the
// running copy: none of them opens a window, so they need no display.
bool NeedsNoWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) {
            return false;
        }
        // (--help-all lists the options of Qt's windows too: it makes them.)
        for (const char* option : {"-h", "-?", "--help", "-v", "--version"}) {
            if (std::strcmp(arg, option) == 0) {
                return true;
            }
        }
        for (const char* option : {"--add", "--action"}) {
            const size_t length = std::strlen(option);
            if (std::strncmp(arg, option, length) == 0 &&
                (arg[length] == '\0' || arg[length] == '=')) {
                return true;
            }
        }
    }
    return false;
}

// The interface language the user chose, as the program reads it at start.
int InterfaceLanguage() {
    AppSettings settings;
    QSettings store(QStringLiteral("Zorvane"), QStringLiteral("Zorvane"));
    settings.LoadSettings(store, ScreenInfo{});
    return settings.Language;
}

// zorvane --add / --action: hands the request to the running copy, starting
// one when none runs, and ends with the request's exit code.
int SendRequest(const QCommandLineParser& parser, const Clock& clock) {
    const QString add = QString::fromLatin1(kAdd);
    const QString action = QString::fromLatin1(kAction);
    if (parser.isSet(add) == parser.isSet(action)) {
        std::fprintf(stderr, "zorvane: give one of --add and --action\n");
        return RemoteRequest::kUnreadable;
    }
    ServiceCall call;
    if (parser.isSet(action)) {
        const std::optional<ServiceCall> named = ServiceCall::ForAction(parser.value(action));
        if (!named) {
            std::fprintf(stderr, "zorvane: unknown action \"%s\"; the actions are %s\n",
                         qPrintable(parser.value(action)),
                         qPrintable(ServiceCall::ActionNames().join(QStringLiteral(", "))));
            return RemoteRequest::kUnreadable;
        }
        call = *named;
    } else {
        // An expression that cannot be read starts no program; the running
        // copy reads it again at its own moment, as its interface language
        // reads it. (Qt counts weekdays from Monday 1, the parser from Sunday 1.)
        const InterfaceFormat format(InterfaceLanguage());
        const std::string error =
            UnreadableExpression(parser.value(add).toStdString(), clock.Now(),
                                 format.FirstDayOfWeek() % 7 + 1, format.ForTypedReminders());
        if (!error.empty()) {
            std::fprintf(stderr, "zorvane: %s\n", error.c_str());
            return RemoteRequest::kUnreadable;
        }
        call = ServiceCall::ForAdd(parser.value(add));
    }

    // A copy started for the request starts as this one was asked to.
    RemoteRequest::Start start;
    start.program = QCoreApplication::applicationFilePath();
    if (parser.isSet(QString::fromLatin1(kHome))) {
        start.arguments << QStringLiteral("--home")
                        << QFileInfo(parser.value(QString::fromLatin1(kHome))).absoluteFilePath();
    }
    if (!parser.positionalArguments().isEmpty()) {
        start.arguments << QFileInfo(parser.positionalArguments().front()).absoluteFilePath();
    }
    RemoteRequest request(QDBusConnection::sessionBus(), start);
    const RemoteRequest::Outcome outcome = request.Send(call);
    if (!outcome.output.isEmpty()) {
        std::printf("%s\n", qPrintable(outcome.output));
    }
    if (!outcome.error.isEmpty()) {
        std::fprintf(stderr, "zorvane: %s\n", qPrintable(outcome.error));
    }
    return outcome.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kDrawDayIconsOption) == 0) {
        return DrawDayIcons(argc, argv);
    }
    bool fixedTimeReadable = true;
    const std::optional<DateTime> fixedTime = FixedTime(fixedTimeReadable);
    if (!fixedTimeReadable) {
        // A wrong moment would quietly give the real one: say so instead.
        std::fprintf(stderr, "zorvane: %s is not a time of the form YYYY-MM-DDTHH:MM:SS: \"%s\"\n",
                     kFixedTimeVariable, qgetenv(kFixedTimeVariable).constData());
        return 2;
    }
    ManualClock fixedClock(fixedTime.value_or(DateTime()));
    SystemClock systemClock;
    const Clock& clock = fixedTime ? static_cast<const Clock&>(fixedClock) : systemClock;

    if (NeedsNoWindow(argc, argv)) {
        QCoreApplication app(argc, argv);
        SetProgramNames();
        QCommandLineParser parser;
        DescribeOptions(parser);
        // Help and the version end here.
        parser.process(app);
        return SendRequest(parser, clock);
    }

    // Nothing here draws with OpenGL; without the GL integration the X11
    // platform does not map the GL libraries and drivers into the program.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    // Through shared memory, Qt asks the X server for a round trip before it
    // paints a window again, to be sure the last picture was taken: the
    // clock's minute would wake the program twice more. Its windows are
    // small or drawn once, and go over the socket as well.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    // The desktop's own file chooser where the session offers one; Qt
    // settles its theme while the application object is made.
    const bool themeChosen = !PlatformThemeChoice::ApplyToEnvironment().isEmpty();
    // On Wayland the windows go through XWayland, where they keep their
    // places and stay above (see QtPlatformChoice).
    const bool platformChosen = !QtPlatformChoice::ApplyToEnvironment().platform.empty();
    QApplication app(argc, argv);
    // Programs that alarms start choose their own.
    if (themeChosen) {
        qunsetenv("QT_QPA_PLATFORMTHEME");
    }
    if (platformChosen) {
        qunsetenv("QT_QPA_PLATFORM");
    }
    // Before any window exists: every window carries the program's icon and
    // the window class "zorvane", "Zorvane" (the program's file name, then
    // this name), by which panels find the desktop entry zorvane.desktop.
    SetProgramNames();
    QApplication::setDesktopFileName(QStringLiteral("zorvane"));
    QIcon icon(QStringLiteral(":/icons/zorvane.png"));
    icon.addFile(QStringLiteral(":/icons/zorvane16.png"));
    QApplication::setWindowIcon(icon);
    // The program lives in the tray: closing a dialog must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(app);
    const QString home = QString::fromLatin1(kHome);

    CAlarmApp::Options options;
    // Paths of the command line are taken relative to where the program was
    // started, before it moves into its home folder.
    if (!parser.positionalArguments().isEmpty()) {
        options.documentPath = QFileInfo(parser.positionalArguments().front()).absoluteFilePath();
    }
    if (parser.isSet(home)) {
        options.homeFolder = QFileInfo(parser.value(home)).absoluteFilePath();
    }
    const InstallLayout layout = ProgramLayout();
    options.shippedData = QString::fromStdString(layout.ShippedData());
    options.shippedPlugins = QString::fromStdString(layout.ShippedPlugins());
    options.privateLibraries = QString::fromStdString(layout.PrivateLibraries());
    // An installation registers its desktop entry and document type for
    // everyone; a build folder's program registers itself for the user. The
    // user's own files are left as they are either way.
    options.registerDocumentType = !layout.SystemRegistersDocuments(SystemDataDirs());
    options.clock = &clock;
    options.dayIconProgram = QCoreApplication::applicationFilePath();

    CAlarmApp alarmApp(options);
    // Logging out, `kill` or Ctrl+C end the program through the way out of
    // the session's end, so window positions and settings are written, even
    // while a box of the start is open.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &alarmApp,
                     &CAlarmApp::OnTerminationRequest);
    if (!alarmApp.InitInstance()) {
        return alarmApp.AnotherInstanceRunning() ? 0 : 1;
    }
    const int code = alarmApp.TerminationRequested() ? 0 : app.exec();
    return alarmApp.ExitInstance(code);
}
