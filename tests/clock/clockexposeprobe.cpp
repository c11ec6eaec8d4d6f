// Shows the on-screen clock on the X display it is started on and reports on
// stdout what the X server sends it. Argument: the time in ms after which it
// gives up. It says "ready" once the clock is on screen; then, on "grow"
// from stdin, the clock turns to a minute whose text is wider (its shape
// grows) and is redrawn, and it says "grown"; on "report" it waits for the
// exposure that another window leaving the clock brings and says "growth G
// uncover U": the Expose events that came for the wider minute, and those
// that came after it.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clock/clockstatic.h"
#include "model/manualclock.h"
#include "probeprogram.h"

namespace {

xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Counts the Expose events of one window, before and after a mark: a client
// message the probe sends itself, which the server puts in the event stream
// after everything it sent before.
class ExposeCounter : public QAbstractNativeEventFilter {
public:
    static constexpr uint32_t kMark = 0x5A52564D;

    explicit ExposeCounter(xcb_window_t window) : m_window(window) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_EXPOSE &&
            reinterpret_cast<const xcb_expose_event_t*>(event)->window == m_window) {
            ++(marked ? after : before);
        } else if (kind == XCB_CLIENT_MESSAGE &&
                   reinterpret_cast<const xcb_client_message_event_t*>(event)->data.data32[0] ==
                       kMark) {
            marked = true;
        }
        return false;
    }

    bool marked = false;
    int before = 0;
    int after = 0;

private:
    xcb_window_t m_window;
};

void SendMark(xcb_window_t window) {
    xcb_client_message_event_t mark;
    std::memset(&mark, 0, sizeof mark);
    mark.response_type = XCB_CLIENT_MESSAGE;
    mark.format = 32;
    mark.window = window;
    mark.type = XCB_ATOM_STRING;
    mark.data.data32[0] = ExposeCounter::kMark;
    xcb_send_event(Connection(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&mark));
    xcb_flush(Connection());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = ProbeArguments(app, 1, "timeout-ms");
    if (args.isEmpty()) {
        return 2;
    }
    const int timeoutMs = args[1].toInt();

    ManualClock time(DateTime(2024, 5, 15, 9, 11, 0));
    CClockStatic clock(time);
    clock.SetFontFace(-60, 700, false, QStringLiteral("DejaVu Sans"));
    clock.SetFormat(QStringLiteral("%H:%M"));
    if (!clock.Create(nullptr, QStringLiteral("AlarmClock"), QRect(20, 30, 500, 120))) {
        return 1;
    }
    clock.Show(0xFFFFFFFFu);
    clock.OnClockTimer();
    const QDeadlineTimer deadline(timeoutMs);
    while (!(clock.windowHandle() && clock.windowHandle()->isExposed()) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    clock.repaint();
    const auto window = static_cast<xcb_window_t>(clock.winId());
    ExposeCounter counter(window);
    app.installNativeEventFilter(&counter);
    Say(QStringLiteral("ready"));

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[64] = {};
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            app.exit(1);
            return;
        }
        const std::string command(line);
        if (command == "grow\n") {
            time.Set(DateTime(2024, 5, 15, 9, 48, 0));
            clock.OnClockTimer();
            clock.repaint();
            SendMark(window);
            Say(QStringLiteral("grown"));
        } else if (command == "report\n") {
            const QDeadlineTimer wait(timeoutMs);
            while (!(counter.marked && counter.after > 0) && !wait.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            }
            Say(QStringLiteral("growth %1 uncover %2").arg(counter.before).arg(counter.after));
        }
    });
    return app.exec();
}
