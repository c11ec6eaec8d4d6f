#include "desktop/notifier/taskbarnotifier.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QStringList>

#include "clock/onscreenwindows.h"
#include "desktop/colorref.h"
#include "desktop/dibimage.h"
#include "desktop/regionfrombitmap.h"
#include "desktop/scaledskin.h"

namespace {

// Left, top, right, bottom with right and bottom outside, as skins give them.
QRect FromSkinRect(const CBaseStaticContext::Rect& r) {
    return QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top));
}

QFont SkinFont(const std::string& face, int tenthsOfPoint, std::uint32_t style) {
    QFont font(QString::fromStdString(face));
    if (tenthsOfPoint > 0) {
        font.setPointSizeF(tenthsOfPoint / 10.0);
    }
    font.setWeight((style & CBaseStaticContext::kFontBold) ? QFont::Bold : QFont::Normal);
    font.setItalic((style & CBaseStaticContext::kFontItalic) != 0);
    font.setUnderline((style & CBaseStaticContext::kFontUnderline) != 0);
    return font;
}

// Word wrapping cannot break a word that is wider than the area, so such a
// word is cut short with an ellipsis instead.
QString ElideLongWords(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        QStringList words = line.split(QLatin1Char(' '));
        for (QString& word : words) {
            if (metrics.horizontalAdvance(word) > width) {
                word = metrics.elidedText(word, Qt::ElideRight, width);
            }
        }
        line = words.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

namespace {

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

}  // namespace

CTaskbarNotifier::CTaskbarNotifier(QWidget* owner)
    : QWidget(owner, kWindowFlags),
      m_normalColor(ColorFromRef(0xB59285)),
      m_selectedColor(ColorFromRef(0x6A240A)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("TaskbarNotifier"));
    // What window lists and tests see; the popup itself has no title bar.
    setWindowTitle(QStringLiteral("TaskbarNotifier"));
    OnScreenWindows::Add(this, OnScreenWindows::Role::Notification);
    for (QTimer* timer : {&m_appearTimer, &m_stayTimer, &m_disappearTimer}) {
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_appearTimer, &QTimer::timeout, this, &CTaskbarNotifier::OnAppearTimer);
    connect(&m_stayTimer, &QTimer::timeout, this, &CTaskbarNotifier::OnStayTimer);
    connect(&m_disappearTimer, &QTimer::timeout, this, &CTaskbarNotifier::OnDisappearTimer);
    setGeometry(0, 0, 0, 0);
    ApplyOpacity();
    UseSurface(OnScreenSurface::Current());
}

void CTaskbarNotifier::UseSurface(const OnScreenSurface& surface) {
    if (testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    m_surface = surface;
    // Where the window manager would centre it (sway), the popup places itself.
    setWindowFlags(surface.bypassWindowManager ? kWindowFlags | Qt::X11BypassWindowManagerHint
                                               : kWindowFlags);
    setAttribute(Qt::WA_TranslucentBackground, surface.translucent);
}

bool CTaskbarNotifier::SetSkin(const CTBNotifierContext& skin) {
    m_skinPath = skin.m_strSkinPath;
    const QImage picture = LoadSkinPicture(m_skinPath);
    const bool loaded = !picture.isNull();
    if (loaded) {
        m_transparentColor = skin.m_clrTransparent;
        m_animation.SetSize(picture.size());
        m_shape = NotifierShapeRegion(picture, skin.m_clrTransparent);
        setMask(m_shape);
    }
    // A popup waits hidden most of its life: its picture is read again when
    // it is drawn, and let go once it has slid away.
    m_hasPicture = loaded;
    DropPicture();
    m_normalFont = SkinFont(skin.m_strFontName, skin.m_nFontSize, skin.m_nFontStyle);
    m_selectedFont = SkinFont(skin.m_strFontName, skin.m_nFontSize, skin.m_nSelectedFontStyle);
    m_normalColor = ColorFromRef(skin.m_clrText);
    m_selectedColor = ColorFromRef(skin.m_clrSelectedText);
    m_transparency = skin.m_nTransparency;
    m_selectedTransparency = skin.m_nSelectedTransparency;
    m_textRect = FromSkinRect(skin.m_rcText);
    m_closeBox = FromSkinRect(skin.m_rcCloseBox);
    m_name = skin.m_strName;
    ApplyOpacity();
    update();
    return loaded;
}

void CTaskbarNotifier::Show(const QString& text, int showMs, int stayMs, int hideMs) {
    m_text = text;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect();
    const QRect workArea = screen ? screen->availableGeometry() : QRect();
    // A fresh show starts with the look for the mouse away.
    if (m_animation.State() == NotifierState::Hidden) {
        m_mouseOver = false;
    }
    m_animation.Show(showMs, stayMs, hideMs, TaskbarEdgeOf(screenRect, workArea), workArea);
    ApplyOpacity();
    Follow();
    update();
}

void CTaskbarNotifier::Hide() {
    // Every idle second of the program hides all popups: one already gone
    // is left alone.
    if (m_animation.State() == NotifierState::Hidden && !isVisible()) {
        return;
    }
    m_animation.Hide();
    Follow();
}

void CTaskbarNotifier::OnAppearTimer() {
    m_animation.AppearTick();
    Follow();
}

void CTaskbarNotifier::OnStayTimer() {
    m_animation.StayEnded();
    Follow();
}

void CTaskbarNotifier::OnDisappearTimer() {
    m_animation.DisappearTick();
    Follow();
}

bool CTaskbarNotifier::IsTimerActive(NotifierTimer timer) const {
    switch (timer) {
        case NotifierTimer::Appear:
            return m_appearTimer.isActive();
        case NotifierTimer::Stay:
            return m_stayTimer.isActive();
        case NotifierTimer::Disappear:
            return m_disappearTimer.isActive();
        case NotifierTimer::None:
            break;
    }
    return false;
}

int CTaskbarNotifier::CurrentAlpha() const {
    return NotifierAlpha(m_mouseOver ? m_selectedTransparency : m_transparency);
}

QTimer* CTaskbarNotifier::TimerFor(NotifierTimer timer) {
    switch (timer) {
        case NotifierTimer::Appear:
            return &m_appearTimer;
        case NotifierTimer::Stay:
            return &m_stayTimer;
        case NotifierTimer::Disappear:
            return &m_disappearTimer;
        case NotifierTimer::None:
            break;
    }
    return nullptr;
}

void CTaskbarNotifier::Follow() {
    if (m_animation.TimerGeneration() != m_followedGeneration) {
        m_followedGeneration = m_animation.TimerGeneration();
        m_appearTimer.stop();
        m_stayTimer.stop();
        m_disappearTimer.stop();
        if (QTimer* timer = TimerFor(m_animation.ActiveTimer())) {
            timer->start(m_animation.TimerInterval());
        }
    }
    if (m_animation.State() == NotifierState::Hidden) {
        setGeometry(0, 0, 0, 0);
        hide();
        DropPicture();
        m_mouseOver = false;
        ApplyOpacity();
        return;
    }
    setGeometry(QRect(m_animation.Current(), m_animation.Size()));
    if (!isVisible()) {
        show();
    }
}

QImage CTaskbarNotifier::LoadSkinPicture(const std::string& path) {
    CDibImage picture;
    if (picture.LoadByExtension(path) == 0 || picture.IsEmpty()) {
        return {};
    }
    return picture.ToQImage();
}

void CTaskbarNotifier::DropPicture() {
    m_skin = QImage();
    m_scaledSkin = QImage();
}

void CTaskbarNotifier::ApplyOpacity() {
    setWindowOpacity(CurrentAlpha() / 255.0);
}

void CTaskbarNotifier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_surface.translucent && !m_shape.isEmpty()) {
        // A compositor shows the window's pixels without its X shape: only
        // the skin's shape is drawn, the rest stays see-through.
        painter.setClipRegion(m_shape);
    }
    if (m_skin.isNull() && m_hasPicture) {
        m_skin = LoadSkinPicture(m_skinPath);
        // Gone or spoilt since it was read: the popup shows its text alone.
        m_hasPicture = !m_skin.isNull();
    }
    if (!m_skin.isNull()) {
        // At a scale other than 1 the skin is drawn smoothly at the device's
        // resolution, not in blocks of its own pixels.
        // (What the painter really draws on: the window's backing store, or
        // the picture the window is rendered into.)
        const QPaintDevice* target = painter.paintEngine() != nullptr
                                         ? painter.paintEngine()->paintDevice()
                                         : painter.device();
        const qreal ratio = target != nullptr ? target->devicePixelRatioF() : 1.0;
        if (qFuzzyCompare(ratio, 1.0)) {
            painter.drawImage(0, 0, m_skin);
        } else {
            if (!qFuzzyCompare(m_scaledSkin.devicePixelRatio(), ratio)) {
                m_scaledSkin = ScaledSkin(m_skin, ColorFromRef(m_transparentColor).rgb(), ratio);
            }
            painter.drawImage(0, 0, m_scaledSkin);
        }
    }
    if (m_text.isEmpty() || m_textRect.isEmpty()) {
        return;
    }
    painter.setFont(CurrentFont());
    painter.setPen(CurrentTextColor());
    const QString text = ElideLongWords(m_text, painter.fontMetrics(), m_textRect.width());
    painter.drawText(m_textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

void CTaskbarNotifier::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (!m_mouseOver) {
        m_mouseOver = true;
        ApplyOpacity();
        update();
    }
}

void CTaskbarNotifier::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (m_mouseOver) {
        m_mouseOver = false;
        ApplyOpacity();
        update();
    }
}

void CTaskbarNotifier::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (m_closeBox.contains(event->position().toPoint())) {
        emit closeBoxClicked();
    } else {
        emit clicked();
    }
}
