/*
 * Compares each tick's showing reminders with the previous tick's list through SameShowing,
 * reporting texts not seen before. It reports an end only when a non-empty list turns empty.
 */
#include "app/service/alarmsignaltracker.h"

#include <algorithm>

AlarmSignalTracker::News AlarmSignalTracker::Update(const std::vector<ShowingReminder>& showing) {
    News news;
    for (const ShowingReminder& reminder : showing) {
        const bool known =
            std::any_of(m_showing.begin(), m_showing.end(),
                        [&](const ShowingReminder& seen) { return seen.SameShowing(reminder); });
        if (!known) {
            news.started.push_back(reminder.text);
        }
    }
    news.ended = !m_showing.empty() && showing.empty();
    m_showing = showing;
    return news;
}
