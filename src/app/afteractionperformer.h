#pragma once

#include <cstdint>
#include <string>

class ApplicationShell;
class PowerControl;

// Carries out what a reminder asked for when its alarm ended. Shutting down
// and restarting save the document and end the program first; the machine is
// turned off or restarted only at process exit, after the settings are written.
class AfterActionPerformer {
public:
    enum class PowerAction { None, PowerOff, Reboot };

    AfterActionPerformer(ApplicationShell& shell, PowerControl& power);

    // Action codes of a reminder: 1 shut down, 2 sleep, 3 restart, 4 close.
    void Perform(int32_t code);
    PowerAction GetPendingPowerAction() const { return m_pending; }
    // The last step of the program's exit. A refusal is not shown: the program
    // ends either way; `error` says why for the log.
    bool PerformPowerActionAtExit(std::string* error);

private:
    ApplicationShell& m_shell;
    PowerControl& m_power;
    PowerAction m_pending = PowerAction::None;
};
