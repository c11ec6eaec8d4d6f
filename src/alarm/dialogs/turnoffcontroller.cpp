#include "alarm/dialogs/turnoffcontroller.h"

#include <utility>

#include "alarm/dialogs/postponedlg.h"
#include "model/clock.h"

TurnOffController::TurnOffController(const Clock& clock, StopAlarms stopAlarms,
                                     QWidget* dialogParent)
    : m_clock(clock), m_stopAlarms(std::move(stopAlarms)), m_dialogParent(dialogParent) {}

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
    m_openedAt = m_clock.Now();
    CPostPoneDlg* dialog = new CPostPoneDlg(m_openedAt, m_dialogParent, m_texts);
    m_dialog = dialog;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [this](int result) { OnFinished(result); });
    dialog->open();
}

void TurnOffController::OnFinished(int result) {
    CPostPoneDlg* dialog = m_dialog.data();
    if (dialog == nullptr) {
        return;
    }
    // Forget the dialog first: the stop callback may well lead to another turn-off.
    m_dialog.clear();
    const PostponeChoice choice = dialog->Choice();
    dialog->deleteLater();
    if (result != QDialog::Accepted) {
        return;
    }
    const PostponeChoice::Result decided = choice.Decide(m_openedAt);
    if (m_stopAlarms) {
        m_stopAlarms(decided.executeExitAction, decided.postponeSeconds);
    }
}
