#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QFont>
#include <QWidget>

#include "clock/osdlook.h"
#include "desktop/pages/colorbutton.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

// The OSD page of the configuration dialog: font, colours, gradient and
// shadow of the alarm text window (tab 0, "Reminder Text") and of the clock
// window (tab 1, "Clock"). The page edits its own copies of the two looks;
// the dialog reads them back after Commit() on OK, so nothing reaches the
// windows or the settings before that.
//
// Every change of a colour, check box or radio button goes at once into the
// look of the current tab. The shadow shifts are taken from their fields when
// the user leaves a tab and on Commit(); both times they must be integers
// from -6 to 6, else a message box ("RangeError") says so, the faulty field
// gets the focus and the tab (or the dialog) stays.
//
// Tests find the controls as "tabs", "fontButton", "colorButton",
// "gradientCheck", "verticalRadio", "horizontalRadio", "gradColorButton",
// "shadowCheck", "shadowColorButton", "shadowXEdit" and "shadowYEdit".
class CSetOSDDlgBar : public QWidget {
    Q_OBJECT

public:
    // Ask the user for a font or a colour, starting from `current`; nothing
    // when the user cancels.
    using FontChooser = std::function<std::optional<QFont>(const QFont& current, QWidget* parent)>;
    using ColorChooser = CColorButton::ColorChooser;

    enum Tab : int { kTextTab = 0, kClockTab = 1 };

    explicit CSetOSDDlgBar(QWidget* parent = nullptr);

    // The looks to edit: the alarm text window's and the clock's.
    void SetLooks(const OsdLook& text, const OsdLook& clock);
    OsdLook TextLook() const { return m_text; }
    OsdLook ClockLook() const { return m_clock; }

    // The defaults open QFontDialog and QColorDialog. The colour chooser is
    // the three colour buttons'; null restores the dialog.
    void SetFontChooser(FontChooser chooser) { m_chooseFont = std::move(chooser); }
    void SetColorChooser(const ColorChooser& chooser);

    // Loads the texts and shows the Clock tab's values.
    void Initialise();
    // Takes the tab names and the page's own texts in the interface language.
    void ReloadTexts();
    // Takes the shift fields into the current tab's look. False, after telling
    // the user, when a shift is refused.
    bool Commit();

    int CurrentTab() const { return m_nTab; }

private:
    OsdLook& Current() { return m_nTab == kTextTab ? m_text : m_clock; }
    // Fills every control from the current tab's look.
    void LoadTab();
    // Takes both shift fields into the current look; refuses (and tells the
    // user) unless both are in range.
    bool StoreShifts();
    void RefuseShift(QLineEdit* field);
    void UpdateFontCaption();
    void UpdateEnabled();

    void OnTabChanged(int index);
    void OnFont();
    void OnColor(std::uint32_t OsdLook::*color, std::uint32_t colorref);
    void OnGradient(bool on);
    void OnVertical(bool on);
    void OnShadow(bool on);

    QTabBar* m_tabs = nullptr;
    QPushButton* m_font = nullptr;
    CColorButton* m_color = nullptr;
    QCheckBox* m_gradient = nullptr;
    QRadioButton* m_vertical = nullptr;
    QRadioButton* m_horizontal = nullptr;
    CColorButton* m_gradColor = nullptr;
    QCheckBox* m_shadow = nullptr;
    CColorButton* m_shadowColor = nullptr;
    QLabel* m_xLabel = nullptr;
    QLineEdit* m_x = nullptr;
    QLabel* m_yLabel = nullptr;
    QLineEdit* m_y = nullptr;

    FontChooser m_chooseFont;

    OsdLook m_text;
    OsdLook m_clock;
    int m_nTab = kClockTab;
};
