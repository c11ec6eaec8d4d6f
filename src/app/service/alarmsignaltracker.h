#pragma once

#include <string>
#include <vector>

#include "alarm/showingreminder.h"

// Turns the reminders showing at each tick into news for listeners: which
// reminders began showing since the last look, and whether the alarm as a
// whole has ended. A reminder that shows again later (postponed, or a daily
// one on another day) begins again.
class AlarmSignalTracker {
public:
    struct News {
        std::vector<std::string> started;  // texts, in list order
        bool ended = false;
    };

    News Update(const std::vector<ShowingReminder>& showing);
    // Whether anything is showing as far as the last look knew; with nothing
    // showing and nothing known, a tick has no news to look for.
    bool Tracking() const { return !m_showing.empty(); }

private:
    std::vector<ShowingReminder> m_showing;
};
