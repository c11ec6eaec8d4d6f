/*
 * Carries out a reminder's after-action code: shutting down or restarting records a pending power
 * action, then saves the document and exits, closing only saves and exits, and sleep suspends at
 * once. PerformPowerActionAtExit runs the recorded action at the end of the program's exit and
 * clears it.
 */
#include "app/afteractionperformer.h"

#include "app/applicationshell.h"
#include "model/alarmline.h"
#include "platform/powercontrol.h"

AfterActionPerformer::AfterActionPerformer(ApplicationShell& shell, PowerControl& power)
    : m_shell(shell), m_power(power) {}

void AfterActionPerformer::Perform(int32_t code) {
    // Cleared first, so a later code other than shut down or restart drops any power action
    // pending from before.
    m_pending = PowerAction::None;
    switch (code) {
        case CAlarmLine::Shutdown:
        case CAlarmLine::Restart:
            m_pending = code == CAlarmLine::Shutdown ? PowerAction::PowerOff : PowerAction::Reboot;
            m_shell.SaveDocument();
            m_shell.Exit();
            break;
        case CAlarmLine::CloseProgram:
            m_shell.SaveDocument();
            m_shell.Exit();
            break;
        case CAlarmLine::Sleep: {
            std::string ignored;
            // The reason a suspend fails is dropped; nothing reports it.
            m_power.Suspend(&ignored);
            break;
        }
        default:
            break;
    }
}

bool AfterActionPerformer::PerformPowerActionAtExit(std::string* error) {
    const PowerAction action = m_pending;
    // Cleared before acting, so a second call finds None and returns true.
    m_pending = PowerAction::None;
    switch (action) {
        case PowerAction::PowerOff:
            return m_power.PowerOff(error);
        case PowerAction::Reboot:
            return m_power.Reboot(error);
        case PowerAction::None:
            return true;
    }
    return true;
}
