#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "alarm/showingreminder.h"
#include "model/datetime.h"

class CPostPoneDlg;
class Clock;
class QWidget;

// Turning off a showing alarm: opens the "Turn off alarm" dialog, one at a
// time, for the reminders showing at that moment, and on OK hands what was
// chosen to the alarm's stop operation for exactly those reminders. Every way
// of asking (tray, hotkey, popup click) comes here, so a second request only
// brings the open dialog forward. When the reminders the dialog is for stop
// showing by themselves, it closes as if cancelled: a choice made for one
// alarm never lands on another.
// "Remind in" counts from the user's OK, whenever the reminders fell due;
// "Remind on" names its moment from when the dialog opened.
// The dialog is opened without blocking (QDialog::open) and its result is
// taken from its finished signal, so callers and tests keep their own loop.
class TurnOffController {
public:
    // The reminders showing now, in list order.
    using ShowingReminders = std::function<std::vector<ShowingReminder>()>;
    // Turns off (postponeSeconds 0) or postpones those of `which` still
    // showing, counting from the start of the window each shows in; false
    // when none of them was.
    using StopAlarms = std::function<bool(const std::vector<ShowingReminder>& which,
                                          bool executeExitAction, int32_t postponeSeconds)>;
    using TextSource = std::function<QString(const QString& key)>;

    TurnOffController(const Clock& clock, ShowingReminders showing, StopAlarms stopAlarms,
                      QWidget* dialogParent = nullptr);
    ~TurnOffController();
    TurnOffController(const TurnOffController&) = delete;
    TurnOffController& operator=(const TurnOffController&) = delete;

    // Where the dialogs opened from now on take their texts (see CPostPoneDlg).
    void SetTextSource(TextSource texts) { m_texts = std::move(texts); }

    // Opens the dialog for the reminders showing now (nothing when none is),
    // or brings the open one forward.
    void OnTurnOff();
    // To be called after every tick: the dialog forgets the reminders that
    // stopped showing, and closes as cancelled when none is left.
    void OnAlarmsChanged();

    // The open dialog, or null when none is open.
    CPostPoneDlg* Dialog() const { return m_dialog.data(); }
    // The reminders the open dialog acts on.
    const std::vector<ShowingReminder>& Reminders() const { return m_reminders; }

private:
    void OnFinished(int result);

    const Clock& m_clock;
    ShowingReminders m_showing;
    StopAlarms m_stopAlarms;
    QWidget* m_dialogParent;
    TextSource m_texts;
    QPointer<CPostPoneDlg> m_dialog;
    std::vector<ShowingReminder> m_reminders;
    DateTime m_openedAt;
};
