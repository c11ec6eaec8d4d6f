/*
 * Shows an analog clock as a child widget whose shape comes from a face image, either the built-in
 * resource or a BMP file. Each paint renders the face, date and hands through the painter held in
 * m_look, at the current time of m_clock. Every setter stores a value in m_look and calls Redraw,
 * which repaints only once Create has run. The one-second timer runs only while the widget is
 * shown; each tick repaints and calls AnnounceMinute. At a drawing ratio other than 1, the shape
 * is cut from the scaled face's alpha instead of from the colour key, and paintEvent calls
 * FollowRatio so that a change of ratio rebuilds the shape.
 */
#include "clock/roundclockstatic.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QPalette>

#include "clock/deviceimage.h"
#include "desktop/colorref.h"
#include "desktop/dibimage.h"
#include "desktop/regionfrombitmap.h"
#include "skin/analogclocklook.h"

namespace {

// Magenta, up to 16 off in each component, is cut out of the face.
constexpr std::uint32_t kFaceKey = 0xFF00FF;
constexpr std::uint32_t kFaceTolerance = 0x101010;
const char* const kBuiltInFacePath = ":/clock/face143.bmp";

// Returns a null image when the resource cannot be opened or decoded as a BMP; SetSkin takes a
// null image as a failure and keeps the current face.
QImage LoadBuiltInFace() {
    QFile file(QString::fromLatin1(kBuiltInFacePath));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    CDibImage dib;
    if (!dib.LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.constData()),
                            static_cast<size_t>(bytes.size()), DibData::Bmp)) {
        return {};
    }
    return dib.ToQImage();
}

// An empty name returns a null image without touching the file system.
QImage LoadFaceFile(const QString& file) {
    if (file.isEmpty()) {
        return {};
    }
    CDibImage dib;
    // QFile::encodeName turns the name into the local 8-bit bytes of a file path.
    if (!dib.Load(QFile::encodeName(file).toStdString(), DibData::Bmp)) {
        return {};
    }
    return dib.ToQImage();
}

}  // namespace

CRoundClockStatic::CRoundClockStatic(const Clock& clock, QWidget* parent)
    : CRgnStatic(parent), m_clock(clock) {
    // A plain child of the view, not a desktop window of its own; clicks on
    // it reach the view underneath.
    setWindowFlags(Qt::Widget);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // At a scale other than 1 the edge of the face is see-through in part,
    // so the parent is painted beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The largest countdown; OnTimer below never decrements it anyway.
    m_nCountdown = 0xFFFFFFFF;
    m_nTimerPeriodMs = 1000;
    // The default background is the palette's button colour, stored as 0x00BBGGRR like every
    // colour of the look.
    m_look.m_clrBack = ColorRefFrom(palette().color(QPalette::Button));
    // Until a skin names a face the clock shows its own, so it never goes
    // without a shape.
    m_bmpFace = LoadBuiltInFace();
}

bool CRoundClockStatic::SetSkin(const QString& file, int resourceId, std::uint32_t handsColor) {
    m_look.m_clrHands = handsColor;
    QImage face;
    // A nonzero id other than kBuiltInFace leaves the face null, so the call fails; whenever the
    // id is nonzero, `file` is ignored.
    if (resourceId != 0) {
        if (resourceId == kBuiltInFace) {
            face = LoadBuiltInFace();
        }
    } else {
        face = LoadFaceFile(file);
    }
    // Even on failure the hands colour has already been stored, so the widget is still redrawn.
    if (face.isNull()) {
        Redraw();
        return false;
    }
    m_bmpFace = face;
    // Before Create there is no window to shape; the base Create builds the shape from the face
    // then.
    if (IsCreated()) {
        UpdateRegion();
    }
    Redraw();
    return true;
}

void CRoundClockStatic::SetDatePos(int x, int y) {
    m_look.m_ptDate = QPoint(x, y);
    Redraw();
}

void CRoundClockStatic::SetBackColor(std::uint32_t colorref) {
    m_look.m_clrBack = colorref;
    Redraw();
}

void CRoundClockStatic::SetHandsColor(std::uint32_t colorref) {
    m_look.m_clrHands = colorref;
    Redraw();
}

void CRoundClockStatic::SetMinuteHandColor(std::uint32_t colorref) {
    m_look.m_clrMinuteHand = colorref;
    Redraw();
}

void CRoundClockStatic::SetSecondHandColor(std::uint32_t colorref) {
    m_look.m_clrSecondHand = colorref;
    Redraw();
}

void CRoundClockStatic::SetDateColor(std::uint32_t colorref) {
    m_look.m_clrDate = colorref;
    Redraw();
}

void CRoundClockStatic::SetHandType(int type) {
    m_look.m_nHandType = type;
    Redraw();
}

void CRoundClockStatic::SetHandSizes(int second, int minute, int hour) {
    m_look.m_nSecondSize = second;
    m_look.m_nMinuteSize = minute;
    m_look.m_nHourSize = hour;
    Redraw();
}

void CRoundClockStatic::SetDatePresent(bool on) {
    m_look.m_bDatePresent = on;
    Redraw();
}

void CRoundClockStatic::SetSecondPresent(bool on) {
    m_look.m_bSecondPresent = on;
    Redraw();
}

void CRoundClockStatic::Set3DHands(bool on) {
    m_look.m_b3DHands = on;
    Redraw();
}

void CRoundClockStatic::ApplyLook(const AnalogClockLook& look) {
    m_look.Apply(look);
    Redraw();
}

bool CRoundClockStatic::Create(QWidget* parent, const QString& name, const QRect& rect) {
    if (IsCreated()) {
        return false;
    }
    // The base would make a desktop tool window of it when the parent
    // changes; the clock stays a plain child.
    if (parentWidget() != parent) {
        // The widget is reparented first so the base Create finds the final parent and does not
        // make a desktop tool window.
        setParent(parent, Qt::Widget);
    }
    if (!CRgnStatic::Create(parent, name, rect)) {
        return false;
    }
    // Made inside a window that is not shown (the frame waiting in the
    // tray): the timer waits for the first show.
    if (!isVisible()) {
        // The base Create started the timer; showEvent starts it again on the first show.
        m_timer.stop();
    }
    return true;
}

void CRoundClockStatic::Refresh() {
    Redraw();
}

void CRoundClockStatic::UpdateRegion() {
    const qreal ratio = DrawingRatio();
    // At ratio 1 the shape is the face's unkeyed pixels, in logical pixels.
    if (qFuzzyCompare(ratio, 1.0)) {
        ApplyShape(RegionFromBitmap(m_bmpFace, kFaceKey, kFaceTolerance), 1.0);
        return;
    }
    // Any pixel of the scaled face with nonzero alpha turns white and every other pixel black, and
    // only exact black is cut away. For example, at ratio 2 the 164 x 164 face gives a 328 x 328
    // image, and the region stays in those device pixels.
    const QImage face = CAnalogClockPainter::ScaledFace(m_bmpFace, ratio);
    QImage covered(face.size(), QImage::Format_RGB32);
    for (int y = 0; y < face.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(face.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(covered.scanLine(y));
        for (int x = 0; x < face.width(); ++x) {
            to[x] = qAlpha(from[x]) != 0 ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    ApplyShape(RegionFromBitmap(covered, 0x000000, 0x000000), ratio);
}

void CRoundClockStatic::DrawMask(QPainter& p) {
    // Paints every uncut rectangle of the face white in logical coordinates, the same region that
    // UpdateRegion uses at ratio 1.
    for (const QRect& rect : RegionFromBitmap(m_bmpFace, kFaceKey, kFaceTolerance)) {
        p.fillRect(rect, Qt::white);
    }
}

void CRoundClockStatic::Draw(QPainter& p) {
    p.drawImage(0, 0, Render());
}

// The base OnTimer is not called, so the countdown never runs down and the clock never hides.
void CRoundClockStatic::OnTimer() {
    update();
    AnnounceMinute();
}

bool CRoundClockStatic::AnnounceMinute() {
    const DateTime now = m_clock.Now();
    // A running minute count: for example, day 10 at 13:05 gives 10*1440 + 780 + 5 = 15185.
    const std::int64_t minute = now.GetDayNumber() * 24 * 60 + now.GetHour() * 60 + now.GetMinute();
    if (minute == m_nToldMinute) {
        return false;
    }
    // A negative value means no minute has been told yet, so the first call only records the
    // minute.
    const bool first = m_nToldMinute < 0;
    m_nToldMinute = minute;
    if (first) {
        return false;
    }
    // Without a listener Qt drops the event.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    return true;
}

void CRoundClockStatic::showEvent(QShowEvent* event) {
    CRgnStatic::showEvent(event);
    // The timer starts only after Create; an already running timer is left alone.
    if (IsCreated() && !m_timer.isActive()) {
        m_timer.start(m_nTimerPeriodMs);
    }
}

void CRoundClockStatic::hideEvent(QHideEvent* event) {
    CRgnStatic::hideEvent(event);
    m_timer.stop();
}

// The painter is given the hour, minute, second and day of the month from one reading of the
// clock.
QImage CRoundClockStatic::Render(qreal ratio) const {
    const DateTime now = m_clock.Now();
    const ClockFaceTime time{now.GetHour(), now.GetMinute(), now.GetSecond(), now.GetDay()};
    return m_look.Paint(m_bmpFace, DateFont(), time, ratio);
}

void CRoundClockStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawOnWidget(p, Render());
    // Runs after the paint, so a ratio change noticed here queues a rebuild of the shape for
    // later.
    FollowRatio();
}

QFont CRoundClockStatic::DateFont() const {
    QFont date = font();
    date.setFamily(QStringLiteral("Arial"));
    date.setWeight(QFont::Bold);
    // QFontInfo resolves the pixel size even for a font set in points; for example, 13 becomes 12,
    // and 1 stays 1 because of the floor.
    const int pixels = QFontInfo(date).pixelSize();
    date.setPixelSize(std::max(1, pixels - 1));
    return date;
}

void CRoundClockStatic::Redraw() {
    if (IsCreated()) {
        update();
    }
}
