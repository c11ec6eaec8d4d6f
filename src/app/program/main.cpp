// Zorvane: the desktop program.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

#include "app/frame/alarmapp.h"

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here; the loop picks the byte up.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// Logging out or `kill` ends the program through the ordinary way out, so
// window positions and settings are written as on Exit.
void QuitOnTerminationSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        sigaction(signal, &action, nullptr);
    }
}

// The shipped Skins, Notifiers and Stickers: beside the program in a build,
// under share/zorvane in an installation.
QString ShippedDataFolder() {
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {bin.filePath(QStringLiteral("res")), bin.filePath(QStringLiteral("../share/zorvane"))}) {
        if (QFileInfo(candidate).isDir()) {
            return QDir::cleanPath(candidate);
        }
    }
    return bin.filePath(QStringLiteral("res"));
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing here draws with OpenGL; without the GL integration the X11
    // platform does not map the GL libraries and drivers into the program.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zorvane"));
    QApplication::setApplicationName(QStringLiteral("Zorvane"));
    QApplication::setApplicationVersion(QStringLiteral(ZRV_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zorvane"));
    // The program lives in the tray: closing a dialog must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zorvane, the desktop reminder program."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption home(QStringLiteral("home"),
                                  QStringLiteral("Use DIR as the program's home folder."),
                                  QStringLiteral("DIR"));
    parser.addOption(home);
    parser.addPositionalArgument(QStringLiteral("document"),
                                 QStringLiteral("The *.alr document to open."),
                                 QStringLiteral("[FILE]"));
    parser.process(app);

    CAlarmApp::Options options;
    // Paths of the command line are taken relative to where the program was
    // started, before it moves into its home folder.
    if (!parser.positionalArguments().isEmpty()) {
        options.documentPath = QFileInfo(parser.positionalArguments().front()).absoluteFilePath();
    }
    if (parser.isSet(home)) {
        options.homeFolder = QFileInfo(parser.value(home)).absoluteFilePath();
    }
    options.shippedData = ShippedDataFolder();

    QuitOnTerminationSignals(app);
    CAlarmApp alarmApp(options);
    if (!alarmApp.InitInstance()) {
        return alarmApp.AnotherInstanceRunning() ? 0 : 1;
    }
    return alarmApp.ExitInstance(app.exec());
}
