// The least a Qt program in the tray costs: an icon and a tip, nothing else.
// The idle benchmark runs it beside Zorvane as the floor to measure against.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkBlue);
    QSystemTrayIcon tray{QIcon(pixmap)};
    tray.setToolTip(QStringLiteral("idle"));
    tray.show();
    return app.exec();
}
