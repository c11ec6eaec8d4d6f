// Shows an alarm text window on the X display it is started on and reports on
// stdout. Arguments: a folder, the text, the time in ms after which it gives up.
// It writes what the window draws (drawn.png) and its shape (shape.png, white
// inside) into the folder once the server has the window on screen, then says
// "ready X Y W H"; afterwards "notify double", "notify menu X Y" for the
// notifications to the main window and "moved X Y" when the window moves.
// Pictures and places are in the screen's pixels, which at a scale other than
// 1 (QT_SCALE_FACTOR) are not the window's own.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

#include "clock/textstatic.h"
#include "probeprogram.h"

namespace {

// Waits until the server has handled every request sent so far.
void SyncWithServer() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

class MoveReporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) {
            const auto* widget = static_cast<QWidget*>(watched);
            const qreal ratio = widget->devicePixelRatioF();
            Say(QStringLiteral("moved %1 %2")
                    .arg(qRound(widget->x() * ratio))
                    .arg(qRound(widget->y() * ratio)));
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = ProbeArguments(app, 3, "folder text timeout-ms");
    if (args.isEmpty()) {
        return 2;
    }
    const int timeoutMs = args[3].toInt();
    const QDir dir(args[1]);

    CTextStatic text;
    text.SetFontFace(-40, 700, false, QStringLiteral("DejaVu Sans"));
    text.SetAlign(kAlignCenterVert | kAlignCenterHorz);
    text.SetTextColor(0x0000FF);
    text.SetShadowColor(0x00FF00);
    text.SetShadowOffset(QPoint(3, 3));
    text.SetGradient(false, false);
    text.SetText(args[2]);
    QObject::connect(&text, &CRgnStatic::notifyMainWindow,
                     [](QWidget*, bool contextMenu, QPoint point) {
                         const qreal ratio = qGuiApp->devicePixelRatio();
                         Say(contextMenu ? QStringLiteral("notify menu %1 %2")
                                               .arg(qRound(point.x() * ratio))
                                               .arg(qRound(point.y() * ratio))
                                         : QStringLiteral("notify double"));
                     });
    if (!text.Create(nullptr, QStringLiteral("AlarmText"), QRect(20, 30, 400, 120))) {
        return 1;
    }
    text.Show(0xFFFF);

    const QDeadlineTimer deadline(timeoutMs);
    while (!(text.windowHandle() && text.windowHandle()->isExposed()) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    text.repaint();
    QCoreApplication::processEvents();
    SyncWithServer();

    const qreal ratio = text.DrawingRatio();
    const QSize device(qRound(text.width() * ratio), qRound(text.height() * ratio));
    QImage drawn(device, QImage::Format_RGB32);
    drawn.setDevicePixelRatio(ratio);
    QPainter p(&drawn);
    text.Draw(p);
    p.end();
    drawn.setDevicePixelRatio(1);
    QImage shape(device, QImage::Format_RGB32);
    shape.fill(Qt::black);
    QPainter s(&shape);
    for (const QRect& r : text.Shape()) {
        s.fillRect(r, Qt::white);
    }
    s.end();
    if (!drawn.save(dir.filePath(QStringLiteral("drawn.png"))) ||
        !shape.save(dir.filePath(QStringLiteral("shape.png")))) {
        return 1;
    }
    MoveReporter reporter;
    text.installEventFilter(&reporter);
    const QRect g = text.geometry();
    Say(QStringLiteral("ready %1 %2 %3 %4")
            .arg(qRound(g.x() * ratio))
            .arg(qRound(g.y() * ratio))
            .arg(device.width())
            .arg(device.height()));
    return app.exec();
}
