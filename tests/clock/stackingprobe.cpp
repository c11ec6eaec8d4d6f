// Shows an alarm text window on the X display it is started on and reports
// on stdout: "ready ID" with the window's X id once it is on screen, then
// "raised" each time the window is put over the other windows. Argument:
// the time in ms after which it gives up.
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

#include "clock/textstatic.h"
#include "probeprogram.h"

namespace {

class RaiseReporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange) {
            Say(QStringLiteral("raised"));
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = ProbeArguments(app, 1, "timeout-ms");
    if (args.isEmpty()) {
        return 2;
    }
    const int timeoutMs = args[1].toInt();

    CTextStatic text;
    text.SetFontFace(-40, 700, false, QStringLiteral("DejaVu Sans"));
    text.SetText(QStringLiteral("Tea time"));
    if (!text.Create(nullptr, QStringLiteral("AlarmText"), QRect(20, 30, 400, 120))) {
        return 1;
    }
    text.Show(0xFFFF);
    const QDeadlineTimer deadline(timeoutMs);
    while (!(text.windowHandle() && text.windowHandle()->isExposed()) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QCoreApplication::processEvents();
    RaiseReporter reporter;
    text.installEventFilter(&reporter);
    Say(QStringLiteral("ready %1").arg(text.winId()));
    return app.exec();
}
