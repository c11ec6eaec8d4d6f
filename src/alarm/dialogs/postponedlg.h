#pragma once

#include <QDialog>

#include <functional>

#include "alarm/postponechoice.h"
#include "model/datetime.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;

// The "Turn off alarm" dialog: postpone the showing reminders by a number of
// minutes or to another date, or turn them off. What was chosen is available
// from Choice() once the dialog is accepted.
class CPostPoneDlg : public QDialog {
    Q_OBJECT

public:
    // The dialog's texts by key ("title", "remindIn", "minutes", "remindOn",
    // "turnOff", "executeExitAction", "alwaysPerform", "ok", "cancel"), in the
    // interface language; an empty answer or no source gives the English text.
    using TextSource = std::function<QString(const QString& key)>;

    // `now` seeds the date field; its time of day is kept whatever date is picked.
    explicit CPostPoneDlg(const DateTime& now, QWidget* parent = nullptr, TextSource texts = {});

    const PostponeChoice& Choice() const { return m_choice; }
    int32_t Mode() const { return m_nMode; }

    void accept() override;

private:
    void OnModeClicked();
    void UpdateEnableStates();
    DateTime RemindOnFromField() const;

    int32_t m_nMode = PostponeChoice::TurnOff;
    int32_t m_bAlwaysPerform =
        0;  // its box is shown disabled; the value is read but nothing uses it
    DateTime m_dtRemindOn;
    PostponeChoice m_choice;

    QRadioButton* m_remindInRadio = nullptr;
    QComboBox* m_minutesList = nullptr;
    QLabel* m_minutesLabel = nullptr;
    QRadioButton* m_remindOnRadio = nullptr;
    QDateEdit* m_dateField = nullptr;
    QRadioButton* m_turnOffRadio = nullptr;
    QCheckBox* m_executeExitActionBox = nullptr;
    QCheckBox* m_alwaysPerformBox = nullptr;
};
