#include "alarm/dialogs/turnoffcontroller.h"

#include <algorithm>
#include <utility>

#include "alarm/dialogs/postponedlg.h"
#include "alarm/postponefromnow.h"
#include "model/clock.h"

TurnOffController::TurnOffController(const Clock& clock, ShowingReminders showing,
                                     StopAlarms stopAlarms, QWidget* dialogParent)
    : m_clock(clock),
      m_showing(std::move(showing)),
      m_stopAlarms(std::move(stopAlarms)),
      m_dialogParent(dialogParent) {}

TurnOffController::~TurnOffController() {
    // The dialog's finished handler refers to this controller, so it must not outlive it.
    delete m_dialog.data();
}

void TurnOffController::OnTurnOff() {
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    std::vector<ShowingReminder> reminders =
        m_showing ? m_showing() : std::vector<ShowingReminder>{};
    if (reminders.empty()) {
        return;
    }
    m_reminders = std::move(reminders);
    m_openedAt = m_clock.Now();
    CPostPoneDlg* dialog = new CPostPoneDlg(m_openedAt, m_dialogParent, m_texts);
    dialog->SetReminders(m_reminders);
    m_dialog = dialog;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [this](int result) { OnFinished(result); });
    dialog->open();
    // Opened from the tray or a hotkey while another program has the
    // keyboard: without this the keys would not reach it.
    dialog->raise();
    dialog->activateWindow();
}

void TurnOffController::OnAlarmsChanged() {
    if (!m_dialog) {
        return;
    }
    const std::vector<ShowingReminder> showing =
        m_showing ? m_showing() : std::vector<ShowingReminder>{};
    const auto ended = [&](const ShowingReminder& mine) {
        return std::none_of(showing.begin(), showing.end(),
                            [&](const ShowingReminder& s) { return s.SameShowing(mine); });
    };
    if (std::erase_if(m_reminders, ended) == 0) {
        return;
    }
    if (m_reminders.empty()) {
        m_dialog->reject();
    } else {
        m_dialog->SetReminders(m_reminders);
    }
}

void TurnOffController::OnFinished(int result) {
    CPostPoneDlg* dialog = m_dialog.data();
    if (dialog == nullptr) {
        return;
    }
    // Forget the dialog first: the stop callback may well lead to another turn-off.
    m_dialog.clear();
    const std::vector<ShowingReminder> which = std::exchange(m_reminders, {});
    // The choice is taken now, from the finished signal's own result and the
    // values the dialog's OK stored, never read back from a dialog that may
    // have been reset or reused since.
    const PostponeChoice choice = dialog->Choice();
    dialog->deleteLater();
    if (result != QDialog::Accepted) {
        return;
    }
    const PostponeChoice::Result decided = choice.Decide(m_openedAt);
    if (!m_stopAlarms) {
        return;
    }
    if (choice.m_nMode == PostponeChoice::RemindIn && decided.postponeSeconds != 0) {
        // "Remind in" counts from this moment, the user's OK, however long
        // each reminder has been showing.
        for (const PostponeFromNow::Part& part :
             PostponeFromNow::Split(which, m_clock.Now(), decided.postponeSeconds)) {
            m_stopAlarms(part.reminders, false, part.seconds);
        }
        return;
    }
    m_stopAlarms(which, decided.executeExitAction, decided.postponeSeconds);
}
