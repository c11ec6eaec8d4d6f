// Zorvane: the desktop program.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include "app/frame/alarmapp.h"
#include "app/frame/platformthemechoice.h"
#include "app/frame/terminationsignals.h"

namespace {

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
    // The desktop's own file chooser where the session offers one; Qt
    // settles its theme while the application object is made.
    const bool themeChosen = !PlatformThemeChoice::ApplyToEnvironment().isEmpty();
    QApplication app(argc, argv);
    if (themeChosen) {
        // Programs that alarms start choose their own.
        qunsetenv("QT_QPA_PLATFORMTHEME");
    }
    // Before any window exists: every window carries the program's icon and
    // the window class "zorvane", "Zorvane" (the program's file name, then
    // this name), by which panels find the desktop entry zorvane.desktop.
    QApplication::setOrganizationName(QStringLiteral("Zorvane"));
    QApplication::setApplicationName(QStringLiteral("Zorvane"));
    QApplication::setApplicationVersion(QStringLiteral(ZRV_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zorvane"));
    QIcon icon(QStringLiteral(":/icons/zorvane.png"));
    icon.addFile(QStringLiteral(":/icons/zorvane16.png"));
    QApplication::setWindowIcon(icon);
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
