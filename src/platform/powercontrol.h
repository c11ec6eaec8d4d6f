#pragma once

#include <string>

// Turning the machine off, restarting it and suspending it. Each call asks
// without interaction and gives false (with the reason) when it was refused.
class PowerControl {
public:
    virtual ~PowerControl() = default;
    virtual bool PowerOff(std::string* error) = 0;
    virtual bool Reboot(std::string* error) = 0;
    virtual bool Suspend(std::string* error) = 0;
};
