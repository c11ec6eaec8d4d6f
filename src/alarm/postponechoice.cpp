/*
 * Turns the dialog's mode into a Result. Remind-in returns the stored seconds, remind-on returns
 * the rounded distance from opening to the chosen date, and turn-off returns only the exit-action
 * flag.
 */
#include "alarm/postponechoice.h"

#include <cmath>

std::vector<std::string> PostponeChoice::MinutesEntries() {
    std::vector<std::string> entries;
    for (int minutes = 5; minutes <= 60; minutes += 5) {
        entries.push_back(std::to_string(minutes));
    }
    return entries;
}

PostponeChoice::Result PostponeChoice::Decide(const DateTime& openedAt) const {
    switch (m_nMode) {
        case RemindIn:
            return {false, m_nPostponeSeconds};
        case RemindOn: {
            const DateTimeSpan span = m_dtRemindOn - openedAt;
            if (!span.IsValid()) {
                return {false, 0};
            }
            // Days are fractional; for example, 0.5 days rounds to 43200 seconds, and a date
            // before opening gives a negative count.
            const double seconds = std::round(span.days() * 86400.0);
            // Beyond the 32-bit range the date field cannot have meant it; keep the alarm as is.
            if (std::fabs(seconds) > 2147483647.0) {
                return {false, 0};
            }
            return {false, static_cast<int32_t>(seconds)};
        }
        default:
            return {m_bExecuteExitAction != 0, 0};
    }
}
