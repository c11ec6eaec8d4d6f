#include "app/tools/stopwatchdlg.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "app/tools/elapsedtimerclock.h"
#include "app/tools/stopwatchface.h"
#include "app/tools/trianglebutton.h"
#include "strings/stringtable.h"

namespace {

QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("stopwatch"), QString::fromLatin1(key));
}

QFont DisplayFont() {
    QFont font;
    // Tahoma where the user has it; DejaVu Sans, which every setup has, otherwise.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(15);
    font.setWeight(QFont::Bold);
    return font;
}

}  // namespace

CStopWatchDlg::CStopWatchDlg(QWidget* parent, std::shared_ptr<const StopwatchClock> clock)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_clock(clock ? std::move(clock) : std::make_shared<ElapsedTimerClock>()) {
    setObjectName(QStringLiteral("StopWatchDlg"));
    setWindowTitle(Text("title"));
    setAccessibleName(Text("title"));
    setAccessibleDescription(Text("help"));
    setFixedSize(stopwatchface::kSize);
    // Only the case shows: its rounded corners leave the desktop visible.
    setMask(stopwatchface::Shape());

    m_state.Reset(m_clock->Milliseconds());

    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("display"));
    // The reading is what a screen reader says for the display (a label
    // without a name of its own is read by its text, and Qt tells it each
    // change); the caption says what the reading is.
    m_display->setAccessibleDescription(Text("time"));
    m_display->setGeometry(stopwatchface::kDisplay);
    m_display->setAlignment(Qt::AlignCenter);
    m_display->setFont(DisplayFont());
    QPalette palette = m_display->palette();
    palette.setColor(QPalette::Window, stopwatchface::kDisplayColor);
    palette.setColor(QPalette::WindowText, QColor(0x1A, 0x1E, 0x22));
    m_display->setPalette(palette);
    m_display->setAutoFillBackground(true);
    // Clicks on the digits act on the window like clicks anywhere else.
    m_display->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_close = new CTriangleButton(stopwatchface::kCloseButton.width(), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAccessibleName(Text("close"));
    m_close->setToolTip(Text("close"));
    m_close->move(stopwatchface::kCloseButton.topLeft());
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);

    AddAccelerators();

    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &CStopWatchDlg::OnTick);
    m_timer.start();
    OnTick();
}

void CStopWatchDlg::AddAccelerators() {
    struct Accelerator {
        QKeySequence keys;
        void (CStopWatchDlg::*handler)();
    };
    const Accelerator table[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F2), &CStopWatchDlg::OnReset},
        {QKeySequence(Qt::CTRL | Qt::Key_F3), &CStopWatchDlg::OnToggleFreeze},
        {QKeySequence(Qt::CTRL | Qt::Key_F4), &CStopWatchDlg::OnToggleFreeze},
    };
    for (const Accelerator& accelerator : table) {
        auto* action = new QAction(this);
        action->setShortcut(accelerator.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, accelerator.handler);
        addAction(action);
    }
}

QString CStopWatchDlg::DisplayText() const {
    return m_display->text();
}

void CStopWatchDlg::OnTick() {
    // A timer that fell behind does not queue its ticks, and each tick reads
    // the clock afresh, so a busy moment never shows stale times in a row.
    if (m_state.Tick(m_clock->Milliseconds())) {
        m_display->setText(QString::fromStdString(m_state.Text()));
    }
}

void CStopWatchDlg::OnReset() {
    m_state.Reset(m_clock->Milliseconds());
    OnTick();
}

void CStopWatchDlg::OnToggleFreeze() {
    // Freezing brings the display up to the moment first, so a split time is
    // the time of the click, not of the refresh up to 100 ms before it;
    // releasing shows the running time at once.
    const bool freezing = !m_state.IsFrozen();
    if (freezing) {
        OnTick();
    }
    m_state.ToggleFreeze();
    if (!freezing) {
        OnTick();
    }
}

void CStopWatchDlg::done(int result) {
    m_timer.stop();
    QDialog::done(result);
}

void CStopWatchDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    stopwatchface::Paint(p);
}

void CStopWatchDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_grab = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
    } else if (event->button() == Qt::RightButton) {
        OnReset();
        event->accept();
    } else {
        QDialog::mousePressEvent(event);
    }
}

void CStopWatchDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_grab);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void CStopWatchDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
    }
    QDialog::mouseReleaseEvent(event);
}

void CStopWatchDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        OnToggleFreeze();
        event->accept();
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}
