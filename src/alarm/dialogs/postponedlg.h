#pragma once

#include <QDialog>

#include <functional>
#include <vector>

#include "alarm/postponechoice.h"
#include "alarm/showingreminder.h"
#include "model/datetime.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QRadioButton;

// The "Turn off alarm" dialog: postpone the showing reminders by a number of
// minutes or to another moment, or turn them off. It names the reminders it is
// for. What was chosen is available from Choice() once the dialog is accepted.
//
// Tests find the controls as "reminderLabel", "remindInRadio", "minutesList"
// (editable), "minutesLabel", "remindOnRadio", "remindOnField" (date and
// time), "turnOffRadio", "executeExitActionBox", "alwaysPerformBox",
// "okButton" and "cancelButton".
class CPostPoneDlg : public QDialog {
    Q_OBJECT

public:
    // The dialog's texts by key ("title", "remindIn", "minutes", "remindOn",
    // "turnOff", "executeExitAction", "alwaysPerform", "ok", "cancel", "due"),
    // in the interface language; an empty answer or no source gives the
    // English text.
    using TextSource = std::function<QString(const QString& key)>;

    // `now` is the moment the dialog opens: the "Remind on" field starts there
    // and offers nothing earlier.
    explicit CPostPoneDlg(const DateTime& now, QWidget* parent = nullptr, TextSource texts = {});

    // The reminders the dialog acts on, each with its text and due time.
    void SetReminders(const std::vector<ShowingReminder>& reminders);

    const PostponeChoice& Choice() const { return m_choice; }
    int32_t Mode() const { return m_nMode; }
    // The choice as it stands is complete: a postponement names a number of
    // minutes from 1 to 1440, or a moment after the dialog opened. OK is
    // enabled exactly then.
    bool CanAccept() const;

    // Refused (the dialog stays open) while the choice is not complete: a
    // postponement the user did not finish never falls back to a default.
    void accept() override;

private:
    void OnModeClicked();
    void UpdateEnableStates();
    int32_t CheckedMode() const;
    DateTime RemindOnFromField() const;
    // The minutes typed or chosen, or 0 when they are not 1 to 1440.
    int TypedMinutes() const;

    int32_t m_nMode = PostponeChoice::TurnOff;
    int32_t m_bAlwaysPerform =
        0;  // its box is shown disabled; the value is read but nothing uses it
    DateTime m_openedAt;
    DateTime m_dtRemindOn;
    PostponeChoice m_choice;
    QString m_dueText;

    QLabel* m_reminderLabel = nullptr;
    QRadioButton* m_remindInRadio = nullptr;
    QComboBox* m_minutesList = nullptr;
    QLabel* m_minutesLabel = nullptr;
    QRadioButton* m_remindOnRadio = nullptr;
    QDateTimeEdit* m_remindOnField = nullptr;
    QRadioButton* m_turnOffRadio = nullptr;
    QCheckBox* m_executeExitActionBox = nullptr;
    QCheckBox* m_alwaysPerformBox = nullptr;
    QPushButton* m_ok = nullptr;
};
