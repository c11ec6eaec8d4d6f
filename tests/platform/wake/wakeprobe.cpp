// Arms a TimerfdWakeAlarm an hour ahead and prints what the system said:
// "armed", "refused: REASON" or "failed: REASON". The test runs it as
// another user, who has no right to wake the machine.
#include <QCoreApplication>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/timerfdwakealarm.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TimerfdWakeAlarm alarm;
    std::string error;
    bool refused = false;
    if (alarm.Arm(std::time(nullptr) + 3600, &error, &refused)) {
        std::printf("armed\n");
        return 0;
    }
    std::printf("%s: %s\n", refused ? "refused" : "failed", error.c_str());
    return 1;
}
