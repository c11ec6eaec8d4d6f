#include "clock/rgnstatic.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <QtMath>

#include <utility>

#include "clock/deviceimage.h"
#include "clock/nativeshape.h"
#include "clock/onscreenwindows.h"
#include "desktop/regionfrombitmap.h"

namespace {

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

// Black up to 16 in each component is cut away.
constexpr std::uint32_t kMaskKey = 0x000000;
constexpr std::uint32_t kMaskTolerance = 0x101010;

Qt::WindowFlags WindowFlagsFor(const OnScreenSurface& surface) {
    return surface.bypassWindowManager ? kWindowFlags | Qt::X11BypassWindowManagerHint
                                       : kWindowFlags;
}

bool IsUnitRatio(qreal ratio) {
    return qFuzzyCompare(ratio, 1.0);
}

// `image` with every pixel outside `keep` (device pixels) made transparent.
QImage CutAway(QImage image, const QRegion& keep) {
    const qreal ratio = image.devicePixelRatio();
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The region counts device pixels: the painter must too.
    image.setDevicePixelRatio(1.0);
    {
        QPainter cut(&image);
        cut.setCompositionMode(QPainter::CompositionMode_Clear);
        cut.setClipRegion(QRegion(image.rect()) - keep);
        cut.fillRect(image.rect(), Qt::transparent);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

// The logical pixels that hold any of `devicePixels`.
QRegion LogicalCover(const QRegion& devicePixels, qreal ratio) {
    QRegion cover;
    for (const QRect& r : devicePixels) {
        const int left = qFloor(r.left() / ratio);
        const int top = qFloor(r.top() / ratio);
        const int right = qCeil((r.right() + 1) / ratio);
        const int bottom = qCeil((r.bottom() + 1) / ratio);
        cover += QRect(left, top, right - left, bottom - top);
    }
    return cover;
}

}  // namespace

CRgnStatic::CRgnStatic(QWidget* parent) : QWidget(parent, kWindowFlags) {
    UseSurface(OnScreenSurface::Current());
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
        setParent(parent, WindowFlagsFor(m_surface));
    }
    setObjectName(name);
    setWindowTitle(name);
    setGeometry(rect);
    m_bCreated = true;
    UpdateRegion();
    setVisible(m_bVisible > 0);
    OnScreenWindows::Raise(this);
    m_timer.start(m_nTimerPeriodMs);
    return true;
}

void CRgnStatic::UseSurface(const OnScreenSurface& surface) {
    if (testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    m_surface = surface;
    if (isWindow()) {
        setWindowFlags(WindowFlagsFor(surface));
    }
    // The alpha channel is chosen with the native window's visual.
    setAttribute(Qt::WA_TranslucentBackground, surface.translucent);
    // Qt's own see-through attribute leaves the window without a background:
    // an opaque window paints every pixel itself (see paintEvent).
    setAttribute(Qt::WA_NoSystemBackground);
}

bool CRgnStatic::CutsToShape() const {
    return m_surface.translucent && isWindow();
}

void CRgnStatic::UpdateRegion() {
    const QImage mask = RenderMask(size());
    ApplyShape(RegionFromBitmap(mask, kMaskKey, kMaskTolerance), mask.devicePixelRatio());
}

qreal CRgnStatic::DrawingRatio() const {
    return devicePixelRatioF();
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
    QImage mask = BlackDeviceImage(size, DrawingRatio());
    QPainter p(&mask);
    DrawMask(p);
    return mask;
}

void CRgnStatic::ApplyShape(const QRegion& devicePixels, qreal ratio) {
    m_shape = devicePixels;
    m_shapeRatio = ratio;
    // An empty mask would mean "no mask" and show the whole black window, so
    // a shape without pixels becomes one pixel outside the window: nothing
    // of it is visible.
    const QRegion offWindow(-1, -1, 1, 1);
    if (IsUnitRatio(ratio)) {
        m_nativeShape = false;
        // The window is drawn whole after its shape changes: the server's
        // Expose of what it gained would only wake the program again.
        m_quietShape.Change(*this,
                            [&] { setMask(devicePixels.isEmpty() ? offWindow : devicePixels); });
        return;
    }
    if (!isWindow()) {
        m_nativeShape = false;
        clearMask();
        return;
    }
    if (HasNativeShape()) {
        // Qt's mask would be pushed over ours: there is none.
        m_nativeShape = true;
        if (!mask().isEmpty()) {
            clearMask();
        }
        // Until the native window exists this does nothing; it is given the
        // shape when it is made (see event()).
        m_quietShape.Change(*this, [&] { SetNativeShape(this, devicePixels); });
        return;
    }
    // Elsewhere the mask counts whole logical pixels: those the shape touches.
    m_nativeShape = false;
    setMask(devicePixels.isEmpty() ? offWindow : LogicalCover(devicePixels, ratio));
}

void CRgnStatic::FollowRatio() {
    if (!m_bCreated || m_ratioRebuildQueued || qFuzzyCompare(DrawingRatio(), m_shapeRatio)) {
        return;
    }
    m_ratioRebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_ratioRebuildQueued = false;
        if (!qFuzzyCompare(DrawingRatio(), m_shapeRatio)) {
            UpdateRegion();
            update();
        }
    });
}

bool CRgnStatic::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A new native window (made at the first show, or again after a change of
    // flags) starts without a shape.
    if (m_nativeShape && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)) {
        SetNativeShape(this, m_shape);
    }
    return handled;
}

void CRgnStatic::paintEvent(QPaintEvent*) {
    QImage image = BlackDeviceImage(size(), DrawingRatio());
    QPainter offscreen(&image);
    Draw(offscreen);
    offscreen.end();
    QPainter p(this);
    if (CutsToShape()) {
        // Only the shape's pixels are drawn; the rest stays see-through, as
        // the compositor shows the window's pixels without its X shape.
        image = CutAway(std::move(image), m_shape);
        p.setCompositionMode(QPainter::CompositionMode_Source);
    }
    DrawOnWidget(p, image);
    FollowRatio();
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
        // A window that bypasses the window manager is moved by nobody else.
        if (!m_surface.bypassWindowManager && windowHandle() != nullptr &&
            windowHandle()->startSystemMove()) {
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
