#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "alarm/activesticker.h"
#include "alarm/alarmwindow.h"
#include "alarm/missedreminder.h"
#include "alarm/repeatedwindows.h"
#include "alarm/showingreminder.h"
#include "alarm/showingtracker.h"
#include "alarm/tickschedule.h"
#include "model/datetime.h"

class AlarmHost;
class CAlarmDoc;
class CAlarmLine;
class CDayInfo;
class Clock;

// The once-a-second heart of the program: starts, runs and ends alarms,
// refreshes the day, and carries out what follows an alarm. It reads the clock
// on every tick, so a late or missed tick never replays the seconds it missed.
//
// When a tick, a turn-off or a postponement changes what a reminder keeps (its
// state or its time), the document's views hear it once, through the
// document's UpdateAllViews, so the lists never show a stale time. A
// reminder's notifier and sticker named as the default skin are looked up in
// the document's skins at the moment they are shown.
//
// A tick looks only at the reminders something can happen to (see
// TickSchedule). Changes made from outside the engine must be announced
// through the document's UpdateAllViews, as they are for the lists; the clock
// set back is noticed by the engine.
class AlarmEngine {
public:
    AlarmEngine(CAlarmDoc& doc, const Clock& clock, AlarmHost& host);

    // A reminder's window around a moment (see AlarmWindow).
    using Window = AlarmWindow;
    static Window WindowAt(const CAlarmLine& alarm, const DateTime& now);

    // The default message duration, the cap on how long any alarm shows.
    void SetShowTime(int32_t seconds) { m_nShowTime = seconds; }

    // Every tick walks every reminder, as the engine did before it kept a
    // schedule. Kept as the reference the schedule is checked against.
    void SetWalkEveryReminder(bool walk);
    // The earliest moment after the last tick at which a tick could do
    // anything an idle tick does not: the next second while an alarm runs or a
    // reminder needs every tick, else the next window, sticker expiry or
    // midnight. Invalid before the first tick and once the program is closing.
    // A host that reports every idle tick (the spoken time, the wallpaper
    // changer) needs every second regardless.
    DateTime NextBusyTick();
    // The earliest second after the last tick whose tick can do more than a
    // quiet one. A quiet tick, during an alarm too, only adds one to the count
    // of each reminder counting its ticks: no effect, no change of state.
    // Invalid when NextBusyTick is.
    DateTime NextChangingTick();
    // Counts the quiet ticks of every second after the last tick up to
    // `through` at once, as if each had been ticked, for a run that jumps
    // over them (a late tick of the real timer counts once, as it should).
    // False, and nothing done, when a second in between is not quiet.
    bool PassQuietTicks(const DateTime& through);

    void OnTimer();
    void RefreshDay();
    // Turns the showing reminders off (postponeSeconds 0) or moves them on.
    // A turn-off is for the reminders that have been on screen: those waiting
    // behind them stay, and the first of them starts at the next tick, effects
    // and all; a postponement moves them all.
    void StopAlarms(bool executeExitAction, int32_t postponeSeconds);
    // The reminders showing now, in list order: on screen, or waiting behind.
    std::vector<ShowingReminder> ShowingReminders();
    // The same for exactly these reminders, those of them still showing in the
    // window they were named in; the rest go on. False when none of them is
    // showing any more: nothing is changed then.
    bool StopAlarms(const std::vector<ShowingReminder>& which, bool executeExitAction,
                    int32_t postponeSeconds);
    // The alarms that ended by themselves since the last call, their window
    // or the cap on showing run out before the user turned them off or
    // postponed them, whether they were on screen or waited behind another
    // all the while: missed reminders "not answered". In the order they ended.
    std::vector<MissedReminder> TakeUnanswered();
    // Counts the alarms started, each with its effects (text, popup, sound,
    // program): one more when a reminder waiting behind another starts after
    // a turn-off, though the alarm as a whole goes on.
    uint64_t AlarmStarts() const { return m_alarmStarts; }

    // 1 when an action was started and the program is closing.
    int ExecuteAfterAction(int32_t code);
    void ShowAlarmText(const std::string& text, bool start);

    void UpdateAlarmStickers(const CAlarmLine& alarm, const DateTime& now);
    void UpdateDayStickers(const CDayInfo* note, const DateTime& now);

    bool IsAlarmShowing() const { return m_bAlarmShowing != 0; }  // "Turn off" is enabled
    bool IsAlarmInProgress() const { return m_bAlarmInProgress != 0; }
    bool IsAlarmTextShown() const { return m_bAlarmTextShown != 0; }
    bool IsClosing() const { return m_bClosing; }
    int32_t GetAfterAction() const { return m_nAfterAction; }
    bool IsAfterActionPending() const { return m_bAfterActionPending != 0; }
    const std::vector<ActiveSticker>& GetActiveStickers() const { return m_stickers; }

private:
    // One reminder's part of a tick; `shown` sums the ticks of the showing
    // reminders so far, in list order.
    void TickReminder(CAlarmLine& r, const DateTime& now, int64_t& shown, bool& changed);
    // The first second after `last` at which a tick can change more of this
    // watched reminder than its tick count.
    int64_t FirstChangingSecond(const CAlarmLine& r, int64_t last) const;
    // Follows the clock's offset from UTC: when local time jumps while real
    // time goes on, showing reminders keep their real windows and the local
    // times that come round again start no window twice.
    void FollowLocalTime(const DateTime& now, int32_t utcOffset);
    bool ScheduleUsable() const;
    // The reminders that may be showing (those counting ticks): the watched
    // ones while the schedule holds, else all, as list positions in order.
    std::vector<uint32_t> PossiblyShowing();
    // After a tick: which reminders show now, and which stopped by themselves.
    void FollowShowing();
    // The text window shows the text of every reminder showing.
    void ShowEveryText();
    void TellViews();
    void RefreshDay(const DateTime& now);
    // The end-of-alarm steps of a tick with nothing showing; true when the
    // program is closing.
    bool EndAlarm(const DateTime& now);
    // Stops one showing reminder as the user asked; true when what the
    // document keeps of it changed.
    bool StopShowing(CAlarmLine& alarm, bool executeExitAction, int32_t postponeSeconds);
    void StopAlarm(CAlarmLine& alarm, bool executeExitAction, int32_t postponeSeconds);
    void UpdateAlarmStickers(const CAlarmLine& alarm, const DateTime& now, bool due,
                             const DateTime& end);
    void ExpireStickers(const DateTime& now);
    bool HasSticker(const std::string& text, const std::string& skin) const;
    int AddStickers(const std::string& text, const std::string& skin, const DateTime& expiry);
    void ApplyStickers();

    CAlarmDoc& m_doc;
    const Clock& m_clock;
    AlarmHost& m_host;
    int32_t m_nShowTime = 60;

    int32_t m_bAlarmInProgress = 0;
    int32_t m_nAfterAction = 0;
    int32_t m_bAfterActionPending = 0;
    int32_t m_bAlarmShowing = 0;
    int32_t m_bAlarmTextShown = 0;
    int32_t m_nLastDay = 0;
    // The moment of the last tick: the window a reminder has been counting its
    // ticks in is its window at that moment.
    DateTime m_lastTick = DateTime::MakeInvalid();
    int32_t m_lastOffset = 0;  // the clock's offset from UTC at the last tick
    RepeatedWindows m_repeated;
    ShowingTracker m_showing;
    uint64_t m_alarmStarts = 0;
    bool m_bClosing = false;

    bool m_walkEveryReminder = false;
    int32_t m_showTimeAtTick = 60;
    TickSchedule m_tickSchedule;

    std::vector<ActiveSticker> m_stickers;
    std::string m_dayNotesText;  // kept to reuse its buffer on every idle tick
};
