#pragma once

#include <QWidget>

#include "model/alarmline.h"

class CAlarmDoc;
class Clock;
class QLabel;
class QLineEdit;

// The quick-add line above the reminder list: a reminder typed as one line
// ("tomorrow 9:00 dentist"). While it is typed the resolved time, or why the
// line cannot be read, shows beside it (and is the line's accessible
// description); Enter hands the new reminder on and clears the line, or
// keeps the line with the reason when it cannot be read.
//
// Tests find "quickAddLabel", "quickAddEdit" and "quickAddResult".
class CQuickAddBar : public QWidget {
    Q_OBJECT

public:
    CQuickAddBar(const CAlarmDoc& doc, const Clock& clock, QWidget* parent = nullptr);

    // The interface language changed.
    void ReloadTexts();

signals:
    // A reminder made from the line, with a new reminder's defaults.
    void reminderEntered(const CAlarmLine& reminder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowReading();
    void Enter();
    void Show(const QString& text);

    const CAlarmDoc& m_doc;
    const Clock& m_clock;
    QLabel* m_label = nullptr;
    QLineEdit* m_edit = nullptr;
    QLabel* m_result = nullptr;
};
