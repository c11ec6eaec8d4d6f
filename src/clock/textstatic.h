#pragma once

#include <cstdint>

#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "clock/onscreenwindows.h"
#include "clock/rgnstatic.h"
#include "clock/textpainter.h"

// The on-screen alarm text: shaped text with an optional gradient and shadow,
// shown for a countdown and hidden when it runs out. The window always fits
// its text with a 5-pixel margin on each side when centred.
//
// The text may hold line feeds and the control characters of textlayout.h
// (U+0080 symbol, U+0081 small raised, U+0082 main font). Colours are
// 0x00BBGGRR. Setters store their value and, once the window exists, redraw;
// those that change the shape mark it to be rebuilt on the next Refresh.
class CTextStatic : public CRgnStatic {
    Q_OBJECT

public:
    explicit CTextStatic(QWidget* parent = nullptr);

    // Carriage returns are dropped. A new text is announced (AnnounceText).
    void SetText(const QString& text);
    QString Text() const { return m_look.m_strText; }
    void SetTextColor(std::uint32_t colorref);
    void SetGradEndColor(std::uint32_t colorref);
    void SetShadowColor(std::uint32_t colorref);
    void SetGradient(bool on, bool vertical);
    // Takes effect with the next Refresh.
    void SetShadow(bool on);
    void SetShadowOffset(QPoint offset);
    // Bits of TextAlign.
    void SetAlign(int flags);
    void SetFont(const QFont& font);
    // `height` is a logical font height (see textfonts.h).
    void SetFontFace(int height, int weight, bool italic, const QString& face);

    // Display time, in tenths of a second, that Show(0) uses.
    void SetDefaultCountdown(std::uint32_t n);
    // Shows the window for n tenths of a second (the default when n is 0),
    // over the other windows.
    void Show(std::uint32_t n);
    std::uint32_t GetCountdown() const { return m_nCountdown; }
    // Hides the window and ends its countdown. (A plain hide() leaves the
    // countdown running, so the next Refresh would show the window again.)
    void Hide();

    // Makes the window as an on-screen window of the desktop (see
    // OnScreenWindows), in the role DesktopRole gives.
    bool Create(QWidget* parent, const QString& name, const QRect& rect) override;
    // An alarm's text comes and goes with the alarm.
    virtual OnScreenWindows::Role DesktopRole() const {
        return OnScreenWindows::Role::Notification;
    }
    // Rebuilds the shape when it is out of date; while the countdown runs,
    // brings the window's visibility in line, and raises it when it was just
    // shown (or Show was called). Another window that comes over it later is
    // seen by OnScreenWindows, which raises it again: nothing is raised on a
    // timer.
    void Refresh() override;
    // Sizes the window to the text plus 10 pixels, keeping its top-left, and
    // rebuilds its shape.
    void UpdateRegion() override;
    void DrawMask(QPainter& p) override;
    void Draw(QPainter& p) override;
    // Every 500 ms: the countdown runs down by 5 tenths (never below 0) and
    // the window hides when it reaches 0. The timer runs only while the
    // countdown does (or the window shows with none, to hide it): a hidden
    // window with nothing to count never wakes the program.
    void OnTimer() override;
    // Whether the window counts its display time down on a timer of its own
    // (the alarm text); false for a window its owner updates.
    virtual bool RunsOwnTimer() const { return true; }

    // Tells assistive technologies that the window's text changed: an
    // alarm's text is announced, a clock's is not (it would be every
    // second). True when it was told.
    bool AnnounceText();

    // The measured text block (cx, cy).
    QSize MeasureText() const;
    // The text block's top-left in a window of size `windowSize`.
    QPoint Placement(QSize windowSize) const;
    // The shape must be rebuilt before it matches the text.
    bool IsDirty() const { return m_bDirty; }
    // The look as set.
    const CTextPainter& Look() const { return m_look; }
    QRect CreateRect() const { return m_rcCreate; }

protected:
    // Repaints once the window exists.
    void Redraw();
    // Runs the timer while there is a countdown to run down.
    void UpdateTimer();

    CTextPainter m_look;
    std::uint32_t m_nDefaultCountdown = 10;
    QSize m_sizeText;
    QRect m_rcCreate;
    bool m_bDirty = false;
    // Show was called: the next Refresh raises the window.
    bool m_bRaisePending = false;
};
