#pragma once

#include <cstdint>

#include <QSize>
#include <QWidget>

#include "model/clock.h"
#include "model/datetime.h"

class CAlarmDoc;
class CCalWnd;
class CProfile;
class CRoundClockStatic;

// The main window's contents: the analog clock on the left and the month
// calendar on the right, in the colours of the current skin. The calendar
// shows the document's day notes; its "Notes" command asks for the notes of
// the day it was chosen on.
class CAlarmView : public QWidget {
    Q_OBJECT

public:
    // String-table entry of the calendar's "Notes" command.
    static constexpr int kNotesStringId = 129;
    static constexpr std::uint32_t kDefaultHandsColor = 0xA0A0A0;

    // `doc` and `clock` must outlive the view. Whether the screen uses large
    // fonts is taken from the screen the view starts on.
    CAlarmView(CAlarmDoc& doc, const Clock& clock, QWidget* parent = nullptr);

    // Large fonts (a screen not at 96 dots per inch) move the calendar
    // further right and widen its controls; they count from the next
    // OnInitialUpdate.
    void SetLargeFonts(bool large) { m_bLargeFonts = large; }
    bool LargeFonts() const { return m_bLargeFonts; }

    // Makes the clock and the calendar (once), selects today and fits the
    // window around them.
    void OnInitialUpdate();
    // The skin's analog clock look and face, the view's background colours
    // and the calendar's colours. Call after OnInitialUpdate: before it only
    // the background colours are taken.
    void ApplySkin(CProfile& store);
    // Shows the day notes anew in the calendar's current month (after the
    // notes changed).
    void RefillCalendar();
    // The calendar's texts in the current interface language.
    void ReloadTexts();

    CCalWnd* Calendar() const { return m_wndCal; }
    CRoundClockStatic* AnalogClock() const { return m_wndClock; }
    // UI/DarkBackground1 and UI/LightBackground1 of the skin (0x00BBGGRR).
    std::uint32_t DarkColor() const { return m_clrDark; }
    std::uint32_t LightColor() const { return m_clrLight; }
    // The view's background: the dark colour until a skin gives the light one.
    std::uint32_t BackColor() const { return m_clrBrush; }

    QSize sizeHint() const override;

signals:
    // The calendar's "Notes" command on a day: show that day's notes.
    void notesRequested(DateTime date);

private:
    void OnCalendarCommand(int id);
    void SetBackColor(std::uint32_t colorref);

    CAlarmDoc& m_doc;
    const Clock& m_clock;
    bool m_bLargeFonts = false;
    CCalWnd* m_wndCal = nullptr;
    CRoundClockStatic* m_wndClock = nullptr;
    int m_nNotesCommand = 0;
    std::uint32_t m_clrDark = 0;
    std::uint32_t m_clrLight = 0;
    std::uint32_t m_clrBrush = 0;
};
