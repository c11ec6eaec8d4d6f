#pragma once

#include <string>

#include "platform/powercontrol.h"

// Power actions through systemd-logind on the system bus. Every request is
// non-interactive: an action that would need the user to authenticate is
// refused instead of waiting for a prompt nobody may answer. The bus
// connection needs the application object to be alive.
class LogindPower final : public PowerControl {
public:
    // timeoutMs bounds each call, so an unresponsive bus cannot hold up the
    // program's exit.
    explicit LogindPower(int timeoutMs = 5000) : m_timeoutMs(timeoutMs) {}

    bool PowerOff(std::string* error) override;
    bool Reboot(std::string* error) override;
    bool Suspend(std::string* error) override;

private:
    bool CallManager(const char* method, std::string* error);

    int m_timeoutMs;
};
