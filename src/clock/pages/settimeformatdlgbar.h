#pragma once

#include <string>

#include <QWidget>

#include "model/datetime.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

// The clock format page of the configuration dialog: the clock's format text
// with a help text of its codes, and the countdown time that the countdown
// codes count to.
//
// The stored format marks raised small text with U+0081 and its end with
// U+0082; the edit field shows these as "%~" and "%-", the codes the user
// types for them, so they can be seen and edited and come back unchanged.
//
// The countdown is taken from the pickers on Commit() only when the user
// changed one of them; otherwise it stays exactly as it was given, so an
// invalid or null countdown is not turned into whatever the pickers showed.
//
// Tests find the controls as "formatGroup", "formatEdit", "helpText",
// "countdownLabel", "countdownDate" and "countdownTime".
class CSetTimeFormatDlgBar : public QWidget {
    Q_OBJECT

public:
    // The most characters the format field takes.
    static constexpr int kMaxFormatChars = 230;

    explicit CSetTimeFormatDlgBar(QWidget* parent = nullptr);

    // The clock format as stored, UTF-8.
    void SetFormat(const std::string& utf8) { m_strFormat = utf8; }
    std::string Format() const { return m_strFormat; }
    void SetCountdown(const DateTime& dt) { m_dtCountdown = dt; }
    DateTime Countdown() const { return m_dtCountdown; }

    // Loads the texts and fills the controls from the format and countdown.
    void Initialise();
    // Takes the texts of the interface language.
    void ReloadTexts();
    // Reads the format and the countdown back from the controls. Never
    // refuses a value.
    bool Commit();

private:
    void OnPickerEdited();

    QGroupBox* m_group = nullptr;
    QLineEdit* m_format = nullptr;
    QPlainTextEdit* m_help = nullptr;
    QLabel* m_countdownLabel = nullptr;
    QDateEdit* m_date = nullptr;
    QTimeEdit* m_time = nullptr;

    std::string m_strFormat;
    DateTime m_dtCountdown;
    bool m_bPickerEdited = false;
};
