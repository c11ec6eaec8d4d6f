#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The General page of the configuration dialog: start-up choices and how long
// an alarm's message is shown. The dialog gives the values with the setters,
// then Initialise() fills the controls; Commit() reads them back for the
// getters. "Launch at login" is only reported: the dialog makes or removes
// the autostart entry on OK.
//
// Tests find the controls as "generalGroup", "launchAtLoginBox",
// "loadLastDocumentBox", "startMinimizedBox", "showTimeLabel", "showTimeEdit"
// and "secondsLabel".
class CSetCommonDlgBar : public QWidget {
    Q_OBJECT

public:
    // The seconds field holds at most this many digits.
    static constexpr int kShowTimeDigits = 6;

    explicit CSetCommonDlgBar(QWidget* parent = nullptr);

    void SetStartMinimized(bool minimized) { m_bStartMinimized = minimized; }
    void SetLoadLastDocument(bool load) { m_bLoadLastDocument = load; }
    void SetShowTime(int seconds) { m_strShowTime = QString::number(seconds); }
    void SetLaunchAtLogin(bool launch) { m_bLaunchAtLogin = launch; }

    bool StartMinimized() const { return m_bStartMinimized; }
    bool LoadLastDocument() const { return m_bLoadLastDocument; }
    bool LaunchAtLogin() const { return m_bLaunchAtLogin; }
    // The seconds field as a decimal number; `current` when it holds none.
    int ShowTime(int current) const { return ParseShowTime(m_strShowTime, current); }

    // Loads the texts of the interface language and puts the values into the
    // controls.
    void Initialise();
    // Reads the controls back into the values. Nothing here can be refused.
    bool Commit();
    void ReloadTexts();

    // The leading decimal number of `text` (after blanks, with an optional
    // sign); `current` when the text starts with no number. Leading zeros
    // are plain decimal digits ("010" is ten).
    static int ParseShowTime(const QString& text, int current);

private:
    QGroupBox* m_group = nullptr;
    QCheckBox* m_launchAtLogin = nullptr;
    QCheckBox* m_loadLastDocument = nullptr;
    QCheckBox* m_startMinimized = nullptr;
    QLabel* m_showTimeLabel = nullptr;
    QLineEdit* m_showTime = nullptr;
    QLabel* m_secondsLabel = nullptr;

    bool m_bStartMinimized = false;
    bool m_bLoadLastDocument = false;
    bool m_bLaunchAtLogin = false;
    QString m_strShowTime;
};
