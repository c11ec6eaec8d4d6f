#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "alarm/activesticker.h"
#include "alarm/reminderschedule.h"
#include "model/alarmdoc.h"
#include "model/datetime.h"

// Which reminders a tick of the engine looks at, and what becomes of the
// rest. A tick visits the reminders something can happen to: those counting
// ticks, waiting to be armed again or inside a window, and those whose next
// window has just come (see ReminderSchedule). Every other reminder would sit
// the tick out all but unchanged: while an alarm is in progress the walk over
// every reminder marks those whose window lies behind finished, and arms them
// again once none is. Settle does that much for the reminders left out: the
// mark of those whose window had passed when they were last placed is kept
// here, owed to the records, and written into one when the tick visits it or
// into all when anyone else comes to the list (see CAlarmDoc::MarkKeeper).
// So an alarm that starts or ends costs in proportion to the reminders it
// starts or ends, not to those behind it.
//
// It holds for the list as it was placed: a reminder added, removed or
// changed from outside the engine (announced through the document's
// UpdateAllViews) makes it stale, and the next tick places every reminder
// again; so does the clock set back.
class TickSchedule : public CAlarmDoc::MarkKeeper {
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
    ~TickSchedule();
    TickSchedule(const TickSchedule&) = delete;
    TickSchedule& operator=(const TickSchedule&) = delete;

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
    // A visited reminder, its owed mark written, for its tick.
    CAlarmLine& ForTick(uint32_t index);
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

    // Writes every owed mark into its record.
    void WriteOwedMarks() override;

private:
    void Reschedule(const DateTime& now);
    void PlaceAll(const DateTime& now);
    void Place(uint32_t index, const DateTime& now);
    // Whether the reminder's record owes the mark kept here: placed with its
    // window behind it before the alarm last moved, and left alone since.
    bool OwesMark(uint32_t index, const CAlarmLine& r) const;
    // Writes its owed mark, and it owes none from now on.
    void WriteOwedMark(uint32_t index);
    // The reminders left out whose mark the alarm's move from `from` changes
    // are found apart: those finished, and those listed passed whose window
    // is not behind (see m_slow).
    void SettleFinishedAndSlow(const DateTime& now, int64_t alarmFrom, int32_t showTime,
                               bool& changed);
    // Whether a reminder placed passed may stand otherwise with the alarm
    // moved between these two places (see kNoAlarm).
    bool MayMoveMarks(int64_t from, int64_t to) const;
    void SetMarksOwed(bool owed);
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
    // What placing a reminder outside its window worked out, so that an alarm
    // starting or ending can mark a passed one, as its tick would, without
    // working its window out again. It holds for the seconds before the
    // reminder wakes: its next possible start, and for a daily one the day's
    // end. Whatever else decides its window is changed only by an edit, which
    // places every reminder again, or while it shows, when it is watched
    // instead. One entry per reminder in each array, the flags apart, so that
    // a large list costs little.
    std::vector<int64_t> m_validUntil;  // the second the schedule wakes it at
    enum Flag : uint8_t {
        kListedPassed = 1,  // placed passed, and not since found with its window ahead
        kWindowPassed = 2,  // its window had ended when it was placed
        kEndValid = 4,      // its window had an end when it was placed
        kSlow = 8,          // in m_slow
    };
    std::vector<uint8_t> m_flags;
    // The mark's generation each reminder was last placed (or had its mark
    // written) in; a reminder owes the mark of a later one. A generation
    // begins whenever the alarm moves in the list.
    std::vector<uint16_t> m_placedIn;
    uint16_t m_generation = 0;
    // Where the alarm stood when the generation began (kNoAlarm: no mark is
    // owed), and that tick's second.
    int64_t m_markFrom = kNoAlarm;
    int64_t m_markSecond = 0;
    bool m_marksOwed = false;  // as the document is told
    // The lowest and highest list positions ever placed passed since every
    // reminder was placed: where owed marks can be.
    uint32_t m_passedLow = UINT32_MAX;
    uint32_t m_passedHigh = 0;
    // Listed passed, but placed with their window ahead (a daily one on a new
    // day) or with none: their tick, not a mark, settles them when the alarm
    // moves. Few: the list order is restored before use.
    std::vector<uint32_t> m_slow;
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
