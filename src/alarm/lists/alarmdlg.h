#pragma once

#include <QDialog>

#include "alarm/lists/alarmeditorform.h"
#include "alarm/lists/editorchoosers.h"

class CAlarmDoc;
class CAlarmLine;
class Clock;
class NumberSpinBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// "Reminder": edits one reminder. It works on the record it is given, which
// the caller passes as a copy, and writes into it only when OK is accepted.
class CAlarmDlg : public QDialog {
    Q_OBJECT

public:
    // doc: the skins offered by the pickers and their default names.
    // clock: the moment a timer counts from.
    CAlarmDlg(CAlarmLine& line, const CAlarmDoc& doc, const Clock& clock,
              QWidget* parent = nullptr);

    // How the "..." buttons ask for a file or a skin (the real dialogs by default).
    void SetChoosers(EditorChoosers choosers) { m_choosers = std::move(choosers); }

    void accept() override;

private:
    void BuildControls();
    void LoadFields(const AlarmEditorForm::Fields& fields);
    AlarmEditorForm::Fields ReadFields() const;
    void OnDailyClicked(bool checked);
    void OnTimerClicked(bool checked);
    void ApplyScheduleRules();
    void ApplyEffectRules();
    void OnActiveClicked();
    // The field of a refused value gets the keyboard, and a box says why.
    void Refuse(QWidget* field, const QString& message);
    // "Please enter an integer." naming the field.
    void RefuseNotInteger(QWidget* field);
    // The weekday box the row starts with, whichever day that is.
    QCheckBox* FirstWeekDayBox() const;

    CAlarmLine& m_line;
    const CAlarmDoc& m_doc;
    const Clock& m_clock;
    EditorChoosers m_choosers;
    int m_storedAfterAction = 0;

    QLineEdit* m_messageEdit = nullptr;
    QCheckBox* m_activeBox = nullptr;
    QLabel* m_stateIcon = nullptr;
    NumberSpinBox* m_secondsEdit = nullptr;
    QDateEdit* m_dateField = nullptr;
    NumberSpinBox* m_hourEdit = nullptr;
    NumberSpinBox* m_minuteEdit = nullptr;
    QCheckBox* m_timerBox = nullptr;
    QCheckBox* m_dailyBox = nullptr;
    QCheckBox* m_weekDayBoxes[7] = {};  // by bit: Sunday first
    QCheckBox* m_osdBox = nullptr;
    QCheckBox* m_notifierBox = nullptr;
    QLineEdit* m_notifierField = nullptr;
    QPushButton* m_notifierButton = nullptr;
    QCheckBox* m_wallpaperBox = nullptr;
    QLineEdit* m_wallpaperEdit = nullptr;
    QPushButton* m_wallpaperButton = nullptr;
    QCheckBox* m_stickerBox = nullptr;
    QLineEdit* m_stickerField = nullptr;
    QPushButton* m_stickerButton = nullptr;
    QLineEdit* m_soundEdit = nullptr;
    QLineEdit* m_programEdit = nullptr;
    QComboBox* m_afterActionList = nullptr;
};
