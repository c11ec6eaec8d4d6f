#pragma once

#include <cstdint>
#include <string>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "clock/onscreensurface.h"
#include "desktop/notifier/notifieranimation.h"
#include "desktop/tbnotifiercontext.h"

// The skinned popup that slides out from behind the taskbar with a reminder's
// text, stays a while and slides back. While the mouse is over it, it takes
// its selected opacity, colour and font. A click asks the owner to postpone
// the reminder; a click on the close box dismisses it.
class CTaskbarNotifier : public QWidget {
    Q_OBJECT

public:
    explicit CTaskbarNotifier(QWidget* owner = nullptr);

    // Takes the skin's picture, shape, fonts, colours, opacities, text area,
    // close box and name. False when the picture could not be loaded; the
    // popup then has no size and is never shown.
    bool SetSkin(const CTBNotifierContext& skin);

    // Shows the text: slides in over showMs, stays stayMs, slides out over
    // hideMs. While out, it only refreshes the text and the stay.
    void Show(const QString& text, int showMs, int stayMs, int hideMs);
    // Gone at once, every timer stopped.
    void Hide();

    // How the popup is made on the screen (see OnScreenSurface); only before
    // its native window exists, later calls change nothing.
    void UseSurface(const OnScreenSurface& surface);
    const OnScreenSurface& Surface() const { return m_surface; }

    // The timers' handlers; public so that the animation can be stepped.
    void OnAppearTimer();
    void OnStayTimer();
    void OnDisappearTimer();

    const std::string& Name() const { return m_name; }
    const QString& Text() const { return m_text; }
    const CNotifierAnimation& Animation() const { return m_animation; }
    bool IsTimerActive(NotifierTimer timer) const;
    bool IsMouseOver() const { return m_mouseOver; }
    // The look in force now (selected while the mouse is over the popup).
    int CurrentAlpha() const;
    QColor CurrentTextColor() const { return m_mouseOver ? m_selectedColor : m_normalColor; }
    QFont CurrentFont() const { return m_mouseOver ? m_selectedFont : m_normalFont; }
    QRect TextRect() const { return m_textRect; }
    QRect CloseBox() const { return m_closeBox; }
    // The skin's picture is in memory: only from its drawing until the
    // popup is hidden again.
    bool HoldsPicture() const { return !m_skin.isNull(); }

signals:
    // The popup was clicked outside the close box.
    void clicked();
    // The close box was clicked.
    void closeBoxClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    OnScreenSurface m_surface;
    QRegion m_shape;  // the skin's shape, also the window's mask
    // Brings the window and the timers in line with the animation.
    void Follow();
    void ApplyOpacity();
    QTimer* TimerFor(NotifierTimer timer);
    static QImage LoadSkinPicture(const std::string& path);
    void DropPicture();

    std::string m_name;
    std::string m_skinPath;
    // The skin's picture, while drawn; m_hasPicture: the skin has one.
    QImage m_skin;
    bool m_hasPicture = false;
    // The skin's see-through colour (0x00BBGGRR), and the skin as last drawn
    // at a device pixel ratio other than 1.
    std::uint32_t m_transparentColor = 0xFF00FF;
    QImage m_scaledSkin;
    QString m_text;
    QRect m_textRect;
    QRect m_closeBox;
    QFont m_normalFont;
    QFont m_selectedFont;
    QColor m_normalColor;
    QColor m_selectedColor;
    std::uint32_t m_transparency = 200;
    std::uint32_t m_selectedTransparency = 255;
    bool m_mouseOver = false;
    CNotifierAnimation m_animation;
    int m_followedGeneration = 0;
    QTimer m_appearTimer;
    QTimer m_stayTimer;
    QTimer m_disappearTimer;
};
