// The whole program at a moment fixed by the test, for screenshots that can
// be compared with a reviewed picture: the main window with its skin, the
// analog clock and the calendar all show that moment.
//
//   zrv_frame_snapshot HOME SHIPPED_DATA YYYY-MM-DDTHH:MM:SS
//
// Settings come from the environment's settings folder as for the program.
// Prints "ready" once the main window is up, then runs until ended.
#include <QApplication>
#include <QTimer>

#include <cstdio>

#include "app/frame/mainframe.h"
#include "app/program/alarmapp.h"
#include "model/manualclock.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zrv_frame_snapshot HOME SHIPPED_DATA ISO-TIME\n");
        return 2;
    }
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zorvane"));
    QApplication::setApplicationName(QStringLiteral("Zorvane"));
    QApplication::setQuitOnLastWindowClosed(false);

    const DateTime at = DateTime::FromIso(argv[3]);
    if (!at.IsValid()) {
        std::fprintf(stderr, "zrv_frame_snapshot: not a time: %s\n", argv[3]);
        return 2;
    }
    ManualClock clock(at);
    CAlarmApp::Options options;
    options.homeFolder = QString::fromLocal8Bit(argv[1]);
    options.shippedData = QString::fromLocal8Bit(argv[2]);
    options.clock = &clock;
    options.registerDocumentType = false;
    CAlarmApp alarmApp(options);
    if (!alarmApp.InitInstance()) {
        std::fprintf(stderr, "zrv_frame_snapshot: the program did not start\n");
        return 1;
    }
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return alarmApp.ExitInstance(app.exec());
}
