#pragma once

#include <cstdint>
#include <vector>

#include "alarm/missedreminder.h"
#include "model/datetime.h"

class CAlarmDoc;
class CAlarmLine;

// Follows the reminders showing from one tick to the next, each in the
// window it shows in: which have been on screen (the reminder started the
// alarm, or its text went up when the one before it ended) and which are only
// waiting behind another, and which stopped showing by themselves, their
// window or the cap on showing having run out before the user turned them
// off or postponed them. Those are kept as missed reminders "not answered",
// whether they were on screen or waited behind another all the while, until
// taken.
class ShowingTracker {
public:
    // A reminder showing at the end of a tick: its place in the list, its
    // record and the start of the window it shows in.
    struct Showing {
        uint32_t index;
        const CAlarmLine* alarm;
        DateTime start;
    };

    // The showing is on screen now.
    void MarkSeen(const CAlarmLine& alarm, const DateTime& start);
    bool IsSeen(const CAlarmLine& alarm, const DateTime& start) const;
    // Some reminder showing has been on screen.
    bool AnySeen() const { return !m_seen.empty(); }
    // Some reminder showing has not been on screen yet.
    bool AnyWaiting() const { return m_seen.size() < m_showing.size(); }
    // The user turned it off or postponed it: its end is answered.
    void Answered(const CAlarmLine& alarm, const DateTime& start);
    // The clock moved the window it shows in.
    void Moved(const CAlarmLine& alarm, const DateTime& from, const DateTime& to);

    // After each tick, the reminders showing now, in list order. The ones
    // showing before that are no longer and were not answered ended by
    // themselves; one that is no longer in the document, or has been changed
    // since it began showing, is let go.
    void Follow(const CAlarmDoc& doc, const std::vector<Showing>& showing);
    bool IsEmpty() const { return m_showing.empty(); }

    // The showings that ended by themselves since the last call, in the
    // order they ended.
    std::vector<MissedReminder> TakeUnanswered();

private:
    struct Entry {
        const CAlarmLine* alarm;  // compared; read only once found in the document
        DateTime start;
        MissedReminder record;  // the reminder as it began showing
    };
    struct Key {
        const CAlarmLine* alarm;
        DateTime start;
        bool operator==(const Key& o) const { return alarm == o.alarm && start == o.start; }
    };
    bool StillInDocument(const CAlarmDoc& doc, const Entry& entry) const;

    std::vector<Entry> m_showing;  // as at the last Follow
    std::vector<Key> m_seen;
    std::vector<MissedReminder> m_unanswered;
};
