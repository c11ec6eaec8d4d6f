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
// "Also show a desktop notification" is a choice of this program on Linux;
// its setter also puts it into its box at once, so the frame can give it to a
// page already made.
//
// Tests find the controls as "generalGroup", "launchAtLoginBox",
// "loadLastDocumentBox", "startMinimizedBox", "showTimeLabel", "showTimeEdit",
// "secondsLabel" and "desktopNotificationBox"; the note that the machine
// cannot be woken for a reminder as "wakeRefusedLabel".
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
    void SetDesktopNotification(bool on);
    // Says on the page that this system does not let the program wake the
    // computer (shown at once; hidden again with false).
    void SetWakeRefused(bool refused);
    bool IsWakeRefusedShown() const { return m_bWakeRefused; }

    bool StartMinimized() const { return m_bStartMinimized; }
    bool LoadLastDocument() const { return m_bLoadLastDocument; }
    bool LaunchAtLogin() const { return m_bLaunchAtLogin; }
    bool DesktopNotification() const { return m_bDesktopNotification; }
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
    QCheckBox* m_desktopNotification = nullptr;
    QLabel* m_wakeRefused = nullptr;

    bool m_bStartMinimized = false;
    bool m_bLoadLastDocument = false;
    bool m_bLaunchAtLogin = false;
    bool m_bDesktopNotification = false;
    bool m_bWakeRefused = false;
    QString m_strShowTime;
};
