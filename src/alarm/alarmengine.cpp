#include "alarm/alarmengine.h"

#include <algorithm>

#include "alarm/alarmhost.h"
#include "alarm/alarmprogram.h"
#include "alarm/alarmwindow.h"
#include "alarm/effectskin.h"
#include "alarm/reminderschedule.h"
#include "model/alarmdoc.h"
#include "model/clock.h"

namespace {
// What of a reminder the lists show and the file keeps, as the tick may change it.
struct StoredState {
    int32_t state;
    DateTime time;

    explicit StoredState(const CAlarmLine& r) : state(r.m_nState), time(r.m_dtTime) {}
    bool Same(const CAlarmLine& r) const { return state == r.m_nState && time.SameAs(r.m_dtTime); }
};
}  // namespace

AlarmEngine::AlarmEngine(CAlarmDoc& doc, const Clock& clock, AlarmHost& host)
    : m_doc(doc),
      m_clock(clock),
      m_host(host),
      m_tickSchedule(
          doc, TickSchedule::Settler{[this](CAlarmLine& r, const DateTime& now,
                                            bool alarmInProgress, int64_t& shown, bool& changed) {
                                         m_bAlarmInProgress = alarmInProgress ? 1 : 0;
                                         TickReminder(r, now, shown, changed);
                                     },
                                     [this](const DateTime& now) { ExpireStickers(now); }}) {}

AlarmEngine::Window AlarmEngine::WindowAt(const CAlarmLine& alarm, const DateTime& now) {
    return AlarmWindow::At(alarm, now);
}

void AlarmEngine::OnTimer() {
    if (m_bClosing) {
        return;
    }
    const Clock::Reading reading = m_clock.Read();
    const DateTime now = reading.local;
    FollowLocalTime(now, reading.utcOffset);

    if (now.GetDay() != m_nLastDay) {
        RefreshDay();
    }
    m_host.RecreateTrayIfGone();

    // Ticks of the reminders showing so far in list order; the first showing
    // one is the one whose count equals it.
    int64_t shown = 0;
    bool changed = false;
    if (m_walkEveryReminder || !now.IsValid()) {
        m_tickSchedule.Invalidate();  // the schedule is not kept meanwhile
        for (CAlarmLine* r = m_doc.GetFirstAlarm(); r; r = m_doc.GetNextAlarm()) {
            TickReminder(*r, now, shown, changed);
        }
    } else {
        const std::vector<uint32_t>& visits =
            m_tickSchedule.CollectVisits(now, m_lastTick, m_stickers);
        const int32_t inProgress = m_bAlarmInProgress;
        int64_t firstActive = TickSchedule::kNoAlarm;
        for (const uint32_t i : visits) {
            const bool before = m_bAlarmInProgress != 0;
            TickReminder(m_tickSchedule.ForTick(i), now, shown, changed);
            if (!before && m_bAlarmInProgress != 0 && firstActive == TickSchedule::kNoAlarm) {
                firstActive = i;
            }
        }
        const int32_t afterVisits = m_bAlarmInProgress;
        m_tickSchedule.Settle(now, inProgress != 0 ? -1 : firstActive, m_nShowTime, changed);
        m_bAlarmInProgress = afterVisits;
    }
    m_lastTick = now;
    m_showTimeAtTick = m_nShowTime;
    FollowShowing();
    if (shown > 0) {
        ShowEveryText();
    }
    if (changed) {
        // Once for the whole walk, after it: the lists show the new state.
        TellViews();
    }

    if (shown == 0) {
        if (EndAlarm(now)) {
            return;
        }
    } else {
        // A reminder that came due in the very tick after a turn-off carries
        // the alarm on without having started it; it can be turned off too.
        m_bAlarmShowing = 1;
    }
    m_host.SayTime();
    m_host.ChangeWallpaper(false);
}

void AlarmEngine::TickReminder(CAlarmLine& alarm, const DateTime& now, int64_t& shown,
                               bool& changed) {
    CAlarmLine* r = &alarm;
    const StoredState before(*r);
    const Window window = WindowAt(*r, now);
    const DateTime& end = window.end;
    // Ticks counted in a window the clock is no longer in belong to that
    // window alone: it ended, or the machine slept or the clock was set out
    // of it. The reminder is armed for its next window and sits this tick
    // out, so an alarm caught by sleep ends now, and a window the machine
    // woke into starts afresh, effects and all, instead of carrying the
    // stale alarm on as its own.
    bool leftWindow = false;
    if (r->m_nShownTicks > 0) {
        const Window counted = WindowAt(*r, m_lastTick);
        leftWindow = !counted.due || now < counted.start || counted.end < now;
        if (leftWindow) {
            r->m_nShownTicks = 0;
            if (r->m_nState != CAlarmLine::Inactive) {
                r->m_nState = CAlarmLine::Armed;
            }
        }
    }
    // A window that came before the clock went back does not start again.
    const bool active = window.due && !leftWindow &&
                        !(r->m_nState == CAlarmLine::Armed && r->m_nShownTicks == 0 &&
                          m_repeated.CameAlready(*r, window.start));

    if (active && r->m_nState != CAlarmLine::Inactive) {
        if (r->m_nShownTicks == 0 && r->m_nState == CAlarmLine::Armed) {
            // The moment it rang, shown with it once it is done.
            r->SetRang(now);
        }
        // A reminder starts an alarm, effects and all, when none is in
        // progress, and also when none of those showing has been on screen:
        // the one on screen was turned off and this one waited behind it, or
        // one turned off earlier is still inside its window.
        const bool starts =
            r->m_nState == CAlarmLine::Armed && (m_bAlarmInProgress == 0 || !m_showing.AnySeen());
        if (starts && m_bAlarmInProgress != 0) {
            // The alarm goes on with this one: the music of the one before
            // stops, and its text goes when this one has none to put up.
            m_host.StopAlarmMusic();
            if (!r->m_bShowOSD) {
                m_bAlarmTextShown = 0;
                m_host.HideAlarmText();
            }
        }
        if (starts) {
            // An exit action chosen when the one before was turned off still
            // runs at the end, unless this one brings its own.
            if (m_bAlarmInProgress == 0 || r->m_nAfterAction != CAlarmLine::DoNothing) {
                m_nAfterAction = r->m_nAfterAction;
                m_bAfterActionPending = r->m_nAfterAction != 0;
            }
            ++m_alarmStarts;
            m_showing.MarkSeen(*r, window.start);
            r->m_nShownTicks = 1;
            if (r->m_bShowOSD) {
                ShowAlarmText(r->m_strText, true);
            }
            const std::string notifier = EffectSkin::Resolve(
                r->m_strNotifier, m_doc.GetSkinCatalog(), EffectSkin::Kind::Notifier);
            if (!notifier.empty()) {
                m_host.ShowNotification(r->m_strText, r->m_nShowSeconds, notifier);
            }
            if (!r->m_strWallpaper.empty()) {
                m_host.SetReminderWallpaper(r->m_strWallpaper);
            }
            m_bAlarmShowing = 1;
        }
        if (starts) {
            if (!r->m_strSound.empty()) {
                m_host.PlayAlarmMusic(r->m_strSound);
            }
            if (!r->m_strProgram.empty()) {
                if (!m_host.RunAlarmProgram(r->m_strProgram)) {
                    // The alarm goes on; the user only learns the program did not start.
                    m_host.ShowError(UnableToExecuteMessage(r->m_strProgram));
                }
            }
        }
        m_bAlarmInProgress = 1;
        r->m_nShownTicks += 1;
    } else if (r->m_nState > CAlarmLine::Armed) {
        // Outside its window a finished reminder is armed again, however many
        // ticks it counted: its count only runs on while it sits turned off
        // (or capped) inside the window, and waiting for a zero count would
        // keep a daily reminder silent for good.
        r->m_nState = CAlarmLine::Armed;
        r->m_nShownTicks = 0;
    }

    if (r->m_nState == CAlarmLine::Inactive) {
        if (m_host.AlarmTextWindowExists()) {
            r->m_nShownTicks = 0;
        }
    } else if (m_bAlarmInProgress > 0 && (r->m_nShownTicks > m_nShowTime || end < now)) {
        r->m_nState = CAlarmLine::Fired;
        r->m_nShownTicks = 0;
    }

    if (r->m_nState == CAlarmLine::Armed) {
        shown += r->m_nShownTicks;
        // The first showing reminder is on screen (the text goes up after the
        // tick, with the others showing; see ShowEveryText).
        if (r->m_bShowOSD && shown > 0 && shown == r->m_nShownTicks) {
            m_showing.MarkSeen(*r, window.start);
        }
    }
    // The sticker test is the window test already made above.
    const bool due = active && r->m_nState != CAlarmLine::Inactive;
    UpdateAlarmStickers(*r, now, due, end);
    changed = changed || !before.Same(*r);
}

void AlarmEngine::FollowLocalTime(const DateTime& now, int32_t utcOffset) {
    const int32_t shift = utcOffset - m_lastOffset;
    m_lastOffset = utcOffset;
    m_repeated.Follow(now);
    const int64_t last = ReminderSchedule::SecondOf(m_lastTick);
    const int64_t at = ReminderSchedule::SecondOf(now);
    if (shift == 0 || last == ReminderSchedule::kNever || at == ReminderSchedule::kNever) {
        return;
    }
    if (at - utcOffset < last - (utcOffset - shift)) {
        // Real time went back too: the clock was set, and its windows come
        // again as the user asked for that time again.
        m_repeated.Forget();
        return;
    }
    // Local time moved by `shift` beside real time. A reminder showing keeps
    // the real length of its window: it goes on in the window moved with the
    // clock, as a window of its own would be cut off.
    const DateTimeSpan by = DateTimeSpan::FromSeconds(shift);
    for (const uint32_t i : PossiblyShowing()) {
        CAlarmLine* r = m_doc.StoredAlarmAt(i);
        if (r->m_nShownTicks == 0 || r->m_nState == CAlarmLine::Inactive) {
            continue;
        }
        const AlarmWindow counted = AlarmWindow::At(*r, m_lastTick);
        if (!counted.due || (counted.start <= now && !(counted.end < now))) {
            continue;
        }
        const DateTime start = counted.start + by;
        const DateTime end = r->WindowEnd(start);
        if (start <= now && end.IsValid() && !(end < now)) {
            r->SetLateStart(start);
            m_showing.Moved(*r, counted.start, start);
        }
    }
    if (at < last) {
        // The local times since `now` come round again.
        m_repeated.Note(m_doc, m_lastTick, now);
    }
    // The last tick as the clock now tells time, and every window placed again.
    m_lastTick = m_lastTick + by;
    m_tickSchedule.Invalidate();
}

void AlarmEngine::SetWalkEveryReminder(bool walk) {
    m_walkEveryReminder = walk;
    m_tickSchedule.Invalidate();
}

bool AlarmEngine::ScheduleUsable() const {
    return !m_walkEveryReminder && m_tickSchedule.Usable();
}

void AlarmEngine::TellViews() {
    const bool fresh = ScheduleUsable();
    m_doc.UpdateAllViews();
    m_tickSchedule.AfterOwnAnnouncement(fresh);
}

std::vector<uint32_t> AlarmEngine::PossiblyShowing() {
    std::vector<uint32_t> out;
    if (ScheduleUsable()) {
        out = m_tickSchedule.Watched();
        std::sort(out.begin(), out.end());
    } else {
        // By index: this may run while something else walks the list.
        out.resize(m_doc.GetAlarmCount());
        for (uint32_t i = 0; i < out.size(); ++i) {
            out[i] = i;
        }
    }
    return out;
}

void AlarmEngine::FollowShowing() {
    if (m_showing.IsEmpty() && (ScheduleUsable() && m_tickSchedule.Watched().empty())) {
        return;  // nothing showed, nothing can
    }
    std::vector<ShowingTracker::Showing> showing;
    for (const uint32_t i : PossiblyShowing()) {
        const CAlarmLine& r = *m_doc.StoredAlarmAt(i);
        if (r.m_nState == CAlarmLine::Armed && r.m_nShownTicks >= 1) {
            showing.push_back({i, &r, WindowAt(r, m_lastTick).start});
        }
    }
    m_showing.Follow(m_doc, showing);
}

void AlarmEngine::ShowEveryText() {
    // Every reminder showing has its line, in list order: several that fall
    // due together are all seen, however their times run out. Only the one
    // that started the alarm (or took it over) is answered by a turn-off;
    // the others start in their turn, effects and all.
    std::string text;
    for (const uint32_t i : PossiblyShowing()) {
        const CAlarmLine& r = *m_doc.StoredAlarmAt(i);
        if (r.m_nState != CAlarmLine::Armed || r.m_nShownTicks < 1 || !r.m_bShowOSD) {
            continue;
        }
        if (!text.empty()) {
            text += '\n';
        }
        text += r.m_strText;
    }
    if (!text.empty() && m_host.AlarmWindowText() != text) {
        ShowAlarmText(text, true);
    }
}

std::vector<MissedReminder> AlarmEngine::TakeUnanswered() {
    return m_showing.TakeUnanswered();
}

DateTime AlarmEngine::NextBusyTick() {
    if (m_bClosing || !m_lastTick.IsValid()) {
        return DateTime::MakeInvalid();
    }
    const int64_t last = ReminderSchedule::SecondOf(m_lastTick);
    if (last == ReminderSchedule::kNever) {
        return DateTime::MakeInvalid();
    }
    bool busy = !ScheduleUsable() || m_tickSchedule.AlarmFrom() != TickSchedule::kNoAlarm ||
                !m_tickSchedule.Watched().empty() || m_bAlarmInProgress != 0 ||
                m_bAlarmShowing != 0 || m_nAfterAction != 0 || m_showTimeAtTick != m_nShowTime;
    for (const ActiveSticker& s : m_stickers) {
        busy = busy || m_tickSchedule.InactiveStickers(s.text) != nullptr;
    }
    if (busy) {
        return ReminderSchedule::MomentOf(last + 1);
    }
    // The day is refreshed at midnight; a sticker comes off the first tick
    // after it expires.
    int64_t next = (last / 86400 - (last % 86400 < 0 ? 1 : 0) + 1) * 86400;
    next = std::min(next, m_tickSchedule.NextWake());
    for (const ActiveSticker& s : m_stickers) {
        next = std::min(next, ReminderSchedule::SecondOf(s.expiry));
    }
    return ReminderSchedule::MomentOf(std::max(next, last + 1));
}

DateTime AlarmEngine::NextChangingTick() {
    if (m_bClosing || !m_lastTick.IsValid()) {
        return DateTime::MakeInvalid();
    }
    const int64_t last = ReminderSchedule::SecondOf(m_lastTick);
    if (last == ReminderSchedule::kNever) {
        return DateTime::MakeInvalid();
    }
    const DateTime next = ReminderSchedule::MomentOf(last + 1);
    if (!ScheduleUsable() || m_tickSchedule.AlarmFrom() == TickSchedule::kUnsettled ||
        m_showTimeAtTick != m_nShowTime) {
        return next;
    }
    if (m_showing.AnyWaiting() && !m_showing.AnySeen()) {
        return next;  // the first one waiting starts, as nothing on screen is left
    }
    for (const ActiveSticker& s : m_stickers) {
        // An inactive reminder of the same text takes it off, a due one puts
        // it up again, on every tick.
        if (m_tickSchedule.InactiveStickers(s.text) != nullptr) {
            return next;
        }
    }
    int64_t at = (last / 86400 - (last % 86400 < 0 ? 1 : 0) + 1) * 86400;
    at = std::min(at, m_tickSchedule.NextWake());
    for (const ActiveSticker& s : m_stickers) {
        at = std::min(at, ReminderSchedule::SecondOf(s.expiry));
    }
    // Where the next tick finds the alarm in progress: from the start when it
    // still is, else at the first reminder inside its window.
    int64_t alarmFrom = m_bAlarmInProgress != 0 ? -1 : TickSchedule::kNoAlarm;
    const CAlarmLine* firstShowing = nullptr;
    uint32_t firstShowingIndex = UINT32_MAX;
    for (const uint32_t i : m_tickSchedule.Watched()) {
        const CAlarmLine& r = *m_doc.StoredAlarmAt(i);
        if (r.m_nState != CAlarmLine::Inactive && !r.m_strSticker.empty() &&
            m_tickSchedule.InactiveStickers(r.m_strText) != nullptr) {
            return next;  // puts its sticker up for an inactive one to take off
        }
        at = std::min(at, FirstChangingSecond(r, last));
        if (r.m_nState != CAlarmLine::Inactive && alarmFrom != -1) {
            alarmFrom = std::min<int64_t>(alarmFrom, i);
        }
        if (r.m_nState == CAlarmLine::Armed && r.m_nShownTicks > 0 && i < firstShowingIndex) {
            firstShowing = &r;
            firstShowingIndex = i;
        }
    }
    if (alarmFrom != m_tickSchedule.AlarmFrom()) {
        return next;
    }
    // The first showing reminder hands its text to the window on every tick
    // the window shows another (an empty text never takes).
    if (firstShowing != nullptr && firstShowing->m_bShowOSD &&
        m_host.AlarmWindowText() != firstShowing->m_strText) {
        return next;
    }
    return ReminderSchedule::MomentOf(std::max(at, last + 1));
}

int64_t AlarmEngine::FirstChangingSecond(const CAlarmLine& r, int64_t last) const {
    const AlarmWindow w = AlarmWindow::At(r, m_lastTick);
    if (!w.due) {
        return last + 1;  // it leaves the window it counted in
    }
    const int64_t end = ReminderSchedule::SecondOf(w.end);
    const int32_t ticks = r.m_nShownTicks;
    if (r.m_nState == CAlarmLine::Inactive) {
        // Its count only drops, when the text window appears or the window ends.
        return ticks == 0 ? ReminderSchedule::kNever
                          : (m_host.AlarmTextWindowExists() ? last + 1 : end);
    }
    if (m_nShowTime < 0 || (r.m_nState == CAlarmLine::Armed && ticks == 0)) {
        return last + 1;  // finished on every tick, or about to start or join an alarm
    }
    int64_t at = std::min(end, ReminderSchedule::NextPossibleStart(r, m_lastTick));
    if (r.m_nState == CAlarmLine::Armed) {
        at = std::min(at, last + (m_nShowTime - ticks) + 1);  // the tick past the cap
    }
    // A finished one inside its window counts round the cap and stays finished.
    return at;
}

bool AlarmEngine::PassQuietTicks(const DateTime& through) {
    if (m_bClosing || !m_lastTick.IsValid()) {
        return false;
    }
    const int64_t last = ReminderSchedule::SecondOf(m_lastTick);
    const int64_t to = ReminderSchedule::SecondOf(through);
    if (last == ReminderSchedule::kNever || to == ReminderSchedule::kNever || to < last) {
        return false;
    }
    if (to == last) {
        return true;
    }
    if (to >= ReminderSchedule::SecondOf(NextChangingTick())) {
        return false;
    }
    const int64_t quiet = to - last;
    for (const uint32_t i : m_tickSchedule.Watched()) {
        CAlarmLine& r = *m_doc.StoredAlarmAt(i);
        if (r.m_nState == CAlarmLine::Armed) {
            r.m_nShownTicks += static_cast<int32_t>(quiet);
        } else if (r.m_nState != CAlarmLine::Inactive) {
            r.m_nShownTicks =
                static_cast<int32_t>((r.m_nShownTicks + quiet) % (int64_t{m_nShowTime} + 1));
        }
    }
    m_lastTick = ReminderSchedule::MomentOf(to);
    return true;
}

bool AlarmEngine::EndAlarm(const DateTime& now) {
    m_bAlarmTextShown = 0;
    m_host.HideAlarmText();
    m_host.StopTrayAnimation();
    m_host.StopAlarmMusic();
    RefreshDay(now);
    StopAlarms(true, 0);
    if (ExecuteAfterAction(m_nAfterAction)) {
        return true;
    }
    m_nAfterAction = 0;
    m_bAlarmShowing = 0;
    m_bAlarmInProgress = 0;
    return false;
}

void AlarmEngine::RefreshDay() {
    RefreshDay(m_clock.Now());
}

void AlarmEngine::RefreshDay(const DateTime& now) {
    m_host.ApplyDayWallpaper();
    m_dayNotesText.clear();
    m_doc.AppendDayNotesText(now, m_dayNotesText);
    const CDayInfo* note = m_doc.FindDayNote(now);
    // Day stickers expire here too: without reminders nothing else would take
    // yesterday's note off the desktop.
    ExpireStickers(now);
    UpdateDayStickers(note, now);
    const uint32_t colour = note ? CDayInfo::TypeColor(note->m_nType) : 0x000000;
    m_nLastDay = now.GetDay();
    m_host.RefreshTray(now, colour, m_dayNotesText);
}

void AlarmEngine::StopAlarms(bool executeExitAction, int32_t postponeSeconds) {
    m_host.HideNotifications();
    bool changed = false;
    for (const uint32_t i : PossiblyShowing()) {
        CAlarmLine& r = *m_doc.StoredAlarmAt(i);
        if (r.m_nState == CAlarmLine::Armed && r.m_nShownTicks >= 1) {
            changed = StopShowing(r, executeExitAction, postponeSeconds) || changed;
        }
    }
    m_bAlarmShowing = 0;
    if (changed) {
        TellViews();
    }
}

std::vector<ShowingReminder> AlarmEngine::ShowingReminders() {
    std::vector<ShowingReminder> showing;
    for (const uint32_t i : PossiblyShowing()) {
        const CAlarmLine* r = m_doc.StoredAlarmAt(i);
        if (r->m_nState == CAlarmLine::Armed && r->m_nShownTicks >= 1) {
            showing.push_back({r, WindowAt(*r, m_lastTick).start, r->m_strText});
        }
    }
    return showing;
}

bool AlarmEngine::StopAlarms(const std::vector<ShowingReminder>& which, bool executeExitAction,
                             int32_t postponeSeconds) {
    std::vector<CAlarmLine*> named;
    bool othersShowing = false;
    for (const uint32_t i : PossiblyShowing()) {
        CAlarmLine* r = m_doc.StoredAlarmAt(i);
        if (r->m_nState != CAlarmLine::Armed || r->m_nShownTicks < 1) {
            continue;
        }
        const ShowingReminder showing{r, WindowAt(*r, m_lastTick).start, {}};
        if (std::any_of(which.begin(), which.end(),
                        [&](const ShowingReminder& w) { return w.SameShowing(showing); })) {
            named.push_back(r);
        } else {
            othersShowing = true;
        }
    }
    if (named.empty()) {
        return false;
    }
    m_host.HideNotifications();
    bool changed = false;
    for (CAlarmLine* r : named) {
        changed = StopShowing(*r, executeExitAction, postponeSeconds) || changed;
        othersShowing = othersShowing || r->m_nShownTicks >= 1;
    }
    if (!othersShowing) {
        m_bAlarmShowing = 0;
    }
    if (changed) {
        TellViews();
    }
    return true;
}

bool AlarmEngine::StopShowing(CAlarmLine& alarm, bool executeExitAction, int32_t postponeSeconds) {
    const DateTime start = WindowAt(alarm, m_lastTick).start;
    if (postponeSeconds == 0 && !m_showing.IsSeen(alarm, start)) {
        // Turning off is for what was on screen: one waiting behind it has
        // not been seen, and shows next.
        return false;
    }
    const StoredState before(alarm);
    StopAlarm(alarm, executeExitAction, postponeSeconds);
    m_showing.Answered(alarm, start);
    return !before.Same(alarm);
}

void AlarmEngine::StopAlarm(CAlarmLine& alarm, bool executeExitAction, int32_t postponeSeconds) {
    alarm.m_nShownTicks = 0;
    const DateTimeSpan by = DateTimeSpan::FromSeconds(postponeSeconds);
    const DateTime lateStart = alarm.GetLateStart();
    if (lateStart.IsValid() && WindowAt(alarm, m_lastTick).start == lateStart) {
        // Shown late, away from its own time: moving that time would bring it
        // back in the past, that is never. The late window itself moves, and a
        // turn-off ends it.
        alarm.SetLateStart(postponeSeconds != 0 ? lateStart + by : DateTime::MakeInvalid());
    } else if (postponeSeconds != 0) {
        alarm.m_dtTime = alarm.m_dtTime + by;
    }
    if (postponeSeconds == 0) {
        alarm.m_nState = CAlarmLine::Fired;
    }
    m_nAfterAction = executeExitAction ? alarm.m_nAfterAction : 0;
}

int AlarmEngine::ExecuteAfterAction(int32_t code) {
    if (m_bAfterActionPending == 0 || m_bClosing || code == CAlarmLine::DoNothing) {
        return 0;
    }
    m_bAfterActionPending = 0;
    switch (code) {
        case CAlarmLine::Shutdown:
        case CAlarmLine::Restart:
        case CAlarmLine::CloseProgram:
            m_bClosing = true;
            m_host.PerformAfterAction(code);
            return 1;
        case CAlarmLine::Sleep:
            // The machine sleeps and the program carries on, so the reminders
            // after this one still come when it wakes.
            m_host.PerformAfterAction(code);
            return 0;
        default:
            // A code this program never writes has nothing to do.
            return 0;
    }
}

void AlarmEngine::ShowAlarmText(const std::string& text, bool start) {
    m_bAlarmTextShown = start ? 1 : 0;
    m_host.ShowAlarmText(text, start);
}

bool AlarmEngine::HasSticker(const std::string& text, const std::string& skin) const {
    return std::any_of(m_stickers.begin(), m_stickers.end(),
                       [&](const ActiveSticker& s) { return s.text == text && s.skin == skin; });
}

int AlarmEngine::AddStickers(const std::string& text, const std::string& skin,
                             const DateTime& expiry) {
    const int count = m_host.CountStickerSkins(skin);
    for (int i = 0; i < count; ++i) {
        m_stickers.push_back(ActiveSticker{skin, text, expiry});
    }
    return count;
}

void AlarmEngine::ExpireStickers(const DateTime& now) {
    if (!m_stickers.empty() &&
        std::erase_if(m_stickers, [&](const ActiveSticker& s) { return s.expiry < now; }) > 0) {
        ApplyStickers();
    }
}

void AlarmEngine::ApplyStickers() {
    if (!m_host.ApplyStickers(m_stickers)) {
        m_host.ChangeWallpaper(true);
    }
}

void AlarmEngine::UpdateAlarmStickers(const CAlarmLine& alarm, const DateTime& now) {
    const Window window = WindowAt(alarm, now);
    UpdateAlarmStickers(alarm, now, window.due && alarm.m_nState != CAlarmLine::Inactive,
                        window.end);
}

void AlarmEngine::UpdateAlarmStickers(const CAlarmLine& alarm, const DateTime& now, bool due,
                                      const DateTime& end) {
    if (m_stickers.empty() && (alarm.m_strSticker.empty() || !due)) {
        return;  // the common case: nothing to expire, nothing to add
    }
    // The default sticker as it is now: the one the sticker was put up with
    // unless the user chose another since.
    const std::string skin =
        EffectSkin::Resolve(alarm.m_strSticker, m_doc.GetSkinCatalog(), EffectSkin::Kind::Sticker);
    const size_t before = m_stickers.size();
    std::erase_if(m_stickers, [&](const ActiveSticker& s) {
        return s.expiry < now || (alarm.m_nState == CAlarmLine::Inactive &&
                                  s.text == alarm.m_strText && s.skin == skin);
    });
    bool changed = m_stickers.size() != before;
    if (due && !skin.empty() && !HasSticker(alarm.m_strText, skin)) {
        changed = AddStickers(alarm.m_strText, skin, end) > 0 || changed;
    }
    if (changed) {
        ApplyStickers();
    }
}

void AlarmEngine::UpdateDayStickers(const CDayInfo* note, const DateTime& now) {
    if (note == nullptr || note->m_strSticker.empty()) {
        return;
    }
    const std::string skin =
        EffectSkin::Resolve(note->m_strSticker, m_doc.GetSkinCatalog(), EffectSkin::Kind::Sticker);
    if (skin.empty() || HasSticker(note->m_strText, skin) || !note->Matches(now)) {
        return;
    }
    int64_t today = 0;
    int seconds = 0;
    if (!now.GetDayAndSeconds(today, seconds)) {
        return;
    }
    if (AddStickers(note->m_strText, skin, DateTime::FromDayAndSeconds(today + 1, 0)) > 0) {
        ApplyStickers();
    }
}
