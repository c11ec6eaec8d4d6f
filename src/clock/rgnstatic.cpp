#include "clock/rgnstatic.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWindow>

#include "desktop/regionfrombitmap.h"

namespace {

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

// Black up to 16 in each component is cut away.
constexpr std::uint32_t kMaskKey = 0x000000;
constexpr std::uint32_t kMaskTolerance = 0x101010;

}  // namespace

CRgnStatic::CRgnStatic(QWidget* parent) : QWidget(parent, kWindowFlags) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every paint covers the whole window from the off-screen image, so the
    // background is never erased first (no flicker).
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    connect(&m_timer, &QTimer::timeout, this, &CRgnStatic::OnTimer);
}

CRgnStatic::~CRgnStatic() = default;

bool CRgnStatic::Create(QWidget* parent, const QString& name, const QRect& rect) {
    if (m_bCreated) {
        return false;
    }
    if (parentWidget() != parent) {
        setParent(parent, kWindowFlags);
    }
    setObjectName(name);
    setWindowTitle(name);
    setGeometry(rect);
    m_bCreated = true;
    UpdateRegion();
    setVisible(m_bVisible > 0);
    raise();
    m_timer.start(m_nTimerPeriodMs);
    return true;
}

void CRgnStatic::UpdateRegion() {
    ApplyShape(RegionFromBitmap(RenderMask(size()), kMaskKey, kMaskTolerance));
}

void CRgnStatic::OnTimer() {
    // A timer that fell behind fires once, not once per missed period, so
    // there is no backlog to discard here.
    if (m_nCountdown != 0) {
        --m_nCountdown;
    }
    if (m_nCountdown == 0 && isVisible()) {
        hide();
    }
}

QImage CRgnStatic::RenderMask(QSize size) {
    QImage mask(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter p(&mask);
    DrawMask(p);
    return mask;
}

void CRgnStatic::ApplyShape(const QRegion& region) {
    m_shape = region;
    // An empty mask would mean "no mask" and show the whole black window, so
    // a shape without pixels becomes one pixel outside the window: nothing
    // of it is visible.
    setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

void CRgnStatic::paintEvent(QPaintEvent*) {
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter offscreen(&image);
    Draw(offscreen);
    offscreen.end();
    QPainter p(this);
    p.drawImage(0, 0, image);
}

void CRgnStatic::closeEvent(QCloseEvent* event) {
    m_timer.stop();
    QWidget::closeEvent(event);
}

void CRgnStatic::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_moving = false;
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressWindowPos = pos();
    event->accept();
}

void CRgnStatic::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
    if (!m_moving) {
        // The move starts with the drag, not the press, so a double click
        // never starts one.
        if (delta.manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        m_moving = true;
        // The window manager moves the window when it can; without one (or on
        // platforms that cannot) the window follows the mouse itself.
        if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
            m_pressed = false;
            m_moving = false;
            return;
        }
    }
    move(m_pressWindowPos + delta);
    event->accept();
}

void CRgnStatic::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        m_moving = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CRgnStatic::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    m_pressed = false;
    m_moving = false;
    event->accept();
    emit notifyMainWindow(this, false, QPoint());
}

void CRgnStatic::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    emit notifyMainWindow(this, true, event->globalPos());
}
