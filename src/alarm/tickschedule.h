#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "alarm/activesticker.h"
#include "alarm/reminderschedule.h"
#include "model/datetime.h"

class CAlarmDoc;
class CAlarmLine;

// Which reminders a tick of the engine looks at, and what becomes of the
// rest. A tick visits the reminders something can happen to: those counting
// ticks, waiting to be armed again or inside a window, and those whose next
// window has just come (see ReminderSchedule). Every other reminder would sit
// the tick out all but unchanged: while an alarm is in progress the walk over
// every reminder marks those whose window lies behind finished, and arms them
// again once none is. Settle does that much for the reminders left out,
// cheaply, from what placing them last worked out, and places the visited
// ones again.
//
// It holds for the list as it was placed: a reminder added, removed or
// changed from outside the engine (announced through the document's
// UpdateAllViews) makes it stale, and the next tick places every reminder
// again; so does the clock set back.
class TickSchedule {
public:
    // Where a tick found the alarm in progress: kNoAlarm for nowhere, -1 for
    // the whole list, else from after that list position on; kUnsettled when
    // nothing is known of the reminders left out.
    static constexpr int64_t kNoAlarm = INT64_MAX;
    static constexpr int64_t kUnsettled = -2;

    // What settling a reminder left out takes from the engine: the reminder's
    // own tick with an alarm in progress at its place or not (`shown` sums the
    // showing reminders' ticks as the walk does), and expired stickers coming
    // off the desktop.
    struct Settler {
        std::function<void(CAlarmLine& alarm, const DateTime& now, bool alarmInProgress,
                           int64_t& shown, bool& changed)>
            tick;
        std::function<void(const DateTime& now)> expireStickers;
    };

    TickSchedule(CAlarmDoc& doc, Settler settler);

    // Placed for the list as it stands now.
    bool Usable() const;
    // Every reminder is placed again at the next tick (the engine walked the
    // list itself meanwhile).
    void Invalidate() { m_scheduledCount = SIZE_MAX; }
    // The engine has told the views of its own changes: a schedule usable
    // before stays so, unless someone changed something on hearing it.
    void AfterOwnAnnouncement(bool wasUsable);

    // The list positions the tick at `now` visits, in list order. `lastTick`
    // is the moment of the tick before; `stickers` those on the desktop (an
    // inactive reminder of the same text takes one off, the first reminder's
    // part of the walk takes the expired ones off).
    const std::vector<uint32_t>& CollectVisits(const DateTime& now, const DateTime& lastTick,
                                               const std::vector<ActiveSticker>& stickers);
    // After the visited reminders have had their tick: brings those left out
    // to where the walk would have, with the alarm in progress as `alarmFrom`
    // says, and places every visited one again. `showTime` is the cap in force.
    void Settle(const DateTime& now, int64_t alarmFrom, int32_t showTime, bool& changed);

    // Where the last tick found the alarm in progress (see kNoAlarm).
    int64_t AlarmFrom() const { return m_alarmFrom; }
    // The reminders that need every tick, as placed after the last one.
    const std::vector<uint32_t>& Watched() const { return m_schedule.Watched(); }
    // The earliest second any other reminder waits for.
    int64_t NextWake() { return m_schedule.NextWake(); }
    // Inactive reminders carrying a sticker with this text, or null.
    const std::vector<uint32_t>* InactiveStickers(const std::string& text) const {
        return m_schedule.InactiveStickers(text);
    }

private:
    void Reschedule(const DateTime& now);
    void PlaceAll(const DateTime& now);
    void Place(uint32_t index, const DateTime& now);
    // Brings m_newlyPassed into m_passed, keeping list order.
    void MergeNewlyPassed();
    // Ticks a reminder left out, as the walk would have.
    void TickLeftOut(uint32_t index, const DateTime& now, bool alarmInProgress, int64_t& shown,
                     bool& changed);

    CAlarmDoc& m_doc;
    Settler m_settler;

    // Where in the list the last tick found an alarm in progress, and whether
    // the cap was below zero: every reminder the tick left out stands as that
    // tick would have left it.
    int64_t m_alarmFrom = kUnsettled;
    bool m_showTimeNegative = false;
    // Reminders placed with their window behind them: a superset of those the
    // rule above can mark finished when an alarm starts. Kept in list order;
    // those placed since the last alarm start wait in m_newlyPassed.
    std::vector<uint32_t> m_passed;
    std::vector<uint32_t> m_newlyPassed;
    // What placing a reminder outside its window worked out, so that an alarm
    // starting or ending can mark a passed one, as its tick would, without
    // working its window out again (about half the list, at every start and
    // end). It holds for the seconds before the reminder wakes: its next
    // possible start, and for a daily one the day's end. Whatever else
    // decides its window is changed only by an edit, which places every
    // reminder again, or while it shows, when it is watched instead.
    // One entry per reminder in each of two arrays, the second of flags, so
    // that a large list costs little.
    std::vector<int64_t> m_validUntil;  // the second the schedule wakes it at
    enum Flag : uint8_t {
        kListedPassed = 1,  // in m_passed or m_newlyPassed
        kWindowPassed = 2,  // its window had ended when it was placed
        kEndValid = 4,      // its window had an end when it was placed
    };
    std::vector<uint8_t> m_flags;
    // Reminders placed finished outside their window, as that rule leaves
    // them: all that the end of an alarm arms again.
    std::vector<uint32_t> m_finished;
    size_t m_finishedSorted = 0;     // how many of m_finished stand in list order
    std::vector<uint32_t> m_settle;  // kept to reuse its buffer
    uint64_t m_scheduledRevision = 0;
    ReminderSchedule m_schedule;
    std::vector<uint32_t> m_visits;  // kept to reuse its buffer on every tick
    // The list as the schedule knows it: a reminder added or removed without
    // a word still makes the schedule stale.
    size_t m_scheduledCount = SIZE_MAX;
    const CAlarmLine* m_scheduledFirst = nullptr;
};
