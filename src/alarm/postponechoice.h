#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/datetime.h"

// What the "Turn off alarm" dialog decided, turned into the two values the
// alarm is stopped with: whether the exit action still runs, and by how many
// seconds the showing reminders come back later.
struct PostponeChoice {
    enum Mode : int32_t { RemindIn = 0, RemindOn = 1, TurnOff = 2 };

    int32_t m_nMode = TurnOff;
    int32_t m_nPostponeSeconds = 0;    // mode 0: set by SelectMinutesEntry or SetPostponeMinutes
    int32_t m_bExecuteExitAction = 0;  // mode 2
    DateTime m_dtRemindOn;             // mode 1: the date field

    // The dialog's minutes list: "5", "10" ... "60".
    static std::vector<std::string> MinutesEntries();
    // The dialog's OK: entry i of the minutes list postpones by (i + 1) x 300 seconds.
    void SelectMinutesEntry(int index) { m_nPostponeSeconds = (index + 1) * 300; }
    // A number of minutes typed instead: 1 to a day. False, and nothing set,
    // outside that range.
    static constexpr int kMinPostponeMinutes = 1;
    static constexpr int kMaxPostponeMinutes = 1440;
    static bool IsPostponeMinutes(int minutes) {
        return minutes >= kMinPostponeMinutes && minutes <= kMaxPostponeMinutes;
    }
    bool SetPostponeMinutes(int minutes) {
        if (!IsPostponeMinutes(minutes)) {
            return false;
        }
        m_nPostponeSeconds = minutes * 60;
        return true;
    }

    struct Result {
        bool executeExitAction;
        int32_t postponeSeconds;
    };
    // `openedAt` is when the dialog was opened: mode 1 counts from there, to the
    // nearest second.
    Result Decide(const DateTime& openedAt) const;
};
