// Shows the month calendar with two notes on 9 May 2024 inside a window of
// its own, and beside it a second window that takes the keyboard focus, as on
// a desktop where another window is being worked in. Reports on stdout:
// "ready X Y PX PY" once the second window is active (X Y: the middle of the
// noted day, PX PY: of a day without notes, on the screen); then
// "tooltip W H TEXT" for every tooltip that shows (W H: the size of its
// window, TEXT its plain text with line breaks as "|"). Arguments: the time in ms after which
// it gives up.
#include <QApplication>
#include <QDeadlineTimer>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <cstdio>

#include "model/alarmdoc.h"
#include "model/dayinfo.h"
#include "model/manualclock.h"
#include "probeprogram.h"
#include "view/calwnd.h"

namespace {

CDayInfo Note(const char* text, int repeat, const DateTime& date) {
    CDayInfo note(date);
    note.m_strText = text;
    note.m_nRepeat = repeat;
    return note;
}

QPoint DayCentre(const CCalWnd& cal, const DateTime& date) {
    for (const CCalBtn& cell : cal.Cells()) {
        if (cell.m_dtDate.GetDayNumber() == date.GetDayNumber()) {
            return cal.mapToGlobal(cell.m_rc.center());
        }
    }
    return {};
}

// The tooltip on screen: its window, and its text as plain text.
QWidget* ToolTipWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = ProbeArguments(app, 1, "timeout-ms");
    if (args.isEmpty()) {
        return 2;
    }

    ManualClock clock(DateTime(2024, 5, 15, 10, 0, 0));
    CAlarmDoc doc(clock);
    doc.AddDay(Note("Mum", CDayInfo::Annual, DateTime(1960, 5, 9)));
    doc.AddDay(Note("Dentist", CDayInfo::Once, DateTime(2024, 5, 9)));

    QWidget frame;
    frame.setWindowTitle(QStringLiteral("Calendar"));
    auto* cal = new CCalWnd(clock, false, &frame);
    cal->SetDocument(&doc);
    frame.setGeometry(20, 20, cal->width(), cal->height());
    frame.show();
    QWidget other;
    other.setWindowTitle(QStringLiteral("Elsewhere"));
    other.setGeometry(frame.geometry().right() + 40, 20, 200, 200);
    other.show();

    // With no window manager the focus would follow the pointer; set on a
    // window it stays there, so the calendar's window is not active.
    const QDeadlineTimer deadline(args[1].toInt());
    while (!other.isActiveWindow() && !deadline.hasExpired()) {
        other.activateWindow();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    if (!other.isActiveWindow() || frame.isActiveWindow()) {
        Say(QStringLiteral("no focus elsewhere"));
        return 1;
    }

    const QPoint noted = DayCentre(*cal, DateTime(2024, 5, 9));
    const QPoint plain = DayCentre(*cal, DateTime(2024, 5, 14));
    Say(QStringLiteral("ready %1 %2 %3 %4")
            .arg(noted.x())
            .arg(noted.y())
            .arg(plain.x())
            .arg(plain.y()));

    QString lastTip;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&lastTip] {
        QWidget* tip = ToolTipWindow();
        const QString text = tip != nullptr ? QToolTip::text() : QString();
        if (text != lastTip && tip != nullptr) {
            QTextDocument shown;
            shown.setHtml(text);
            Say(QStringLiteral("tooltip %1 %2 %3")
                    .arg(tip->width())
                    .arg(tip->height())
                    .arg(shown.toPlainText()
                             .replace(QChar::LineSeparator, u'|')
                             .replace(u'\n', u'|')));
        }
        lastTip = text;
    });
    watch.start(20);
    return app.exec();
}
