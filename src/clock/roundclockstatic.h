#pragma once

#include <cstdint>

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>

#include "clock/analogclockpainter.h"
#include "clock/rgnstatic.h"
#include "model/clock.h"

struct AnalogClockLook;

// The round analog clock of the main view and of the skins page preview: a
// child window shaped by its 164 x 164 face, whose magenta pixels are cut
// away. Once a second it shows the face, the optional day of the month, the
// hour and minute hands, the centre cap and the optional second hand at the
// time of the clock given at construction (which must outlive the window).
// Clicks pass through to the parent. Colours are 0x00BBGGRR.
//
// At a device pixel ratio other than 1 the face is scaled smoothly and the
// rest drawn at full resolution (CAnalogClockPainter::Paint); the parent
// shows through the see-through pixels, which follow the scaled face's
// outline instead of a mask of whole logical pixels.
class CRoundClockStatic : public CRgnStatic {
    Q_OBJECT

public:
    // The face compiled into the program.
    static constexpr int kBuiltInFace = 143;

    explicit CRoundClockStatic(const Clock& clock, QWidget* parent = nullptr);

    // Takes handsColor, then the face: the built-in one when resourceId is
    // not 0, else the BMP file `file` (a relative name is taken from the
    // current directory). False, with the previous face and shape kept, when
    // the face cannot be loaded. The shape follows the new face.
    bool SetSkin(const QString& file, int resourceId, std::uint32_t handsColor);
    void SetDatePos(int x, int y);
    // Shown where the face is see-through (outside the shape).
    void SetBackColor(std::uint32_t colorref);
    void SetHandsColor(std::uint32_t colorref);
    void SetMinuteHandColor(std::uint32_t colorref);
    void SetSecondHandColor(std::uint32_t colorref);
    void SetDateColor(std::uint32_t colorref);
    void SetHandType(int type);
    void SetHandSizes(int second, int minute, int hour);
    void SetDatePresent(bool on);
    void SetSecondPresent(bool on);
    void Set3DHands(bool on);
    // Every value of the look but the face (see SetSkin); redraws.
    void ApplyLook(const AnalogClockLook& look);

    // A child of `parent` over `rect`, shaped by the face, showing when it is
    // meant to be visible; starts the one-second timer. False when the window
    // was already made.
    bool Create(QWidget* parent, const QString& name, const QRect& rect) override;
    void Refresh() override;
    // The shape from the face's magenta pixels, at the drawing ratio: the
    // pixels the scaled face covers at all.
    void UpdateRegion() override;
    void DrawMask(QPainter& p) override;
    void Draw(QPainter& p) override;
    // One repaint a second; the clock never counts down or hides itself.
    void OnTimer() override;
    // Tells assistive technologies that the time read out (to the minute)
    // changed, when a new minute began since the last call; true when it
    // told. The first call only notes the minute the name was first read in.
    // Called on every tick: the hands move every second, the name once a
    // minute.
    bool AnnounceMinute();

    // What the next paint shows at the clock's time: face, date, hands, cap
    // and second hand, 164 x 164 at the window's drawing ratio.
    QImage Render() const { return Render(DrawingRatio()); }
    // The same at `ratio` (see CAnalogClockPainter::Paint).
    QImage Render(qreal ratio) const;

    const CAnalogClockPainter& Look() const { return m_look; }
    // The clock whose time the hands show.
    const Clock& TimeSource() const { return m_clock; }
    const QImage& Face() const { return m_bmpFace; }

protected:
    // While the window holding the clock is hidden (the program in the tray)
    // there is nothing to repaint, so the second timer rests.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Straight from Render, see-through pixels and all.
    void paintEvent(QPaintEvent* event) override;

private:
    // The date's font: the window's font (the parent's) in Arial, bold, one
    // pixel smaller.
    QFont DateFont() const;
    void Redraw();

    const Clock& m_clock;
    CAnalogClockPainter m_look;
    QImage m_bmpFace;
    // Minutes since the calendar's start of the last minute told, -1 before
    // the first tick.
    std::int64_t m_nToldMinute = -1;
};
