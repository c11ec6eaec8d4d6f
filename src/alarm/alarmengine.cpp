#include "alarm/alarmengine.h"

#include <algorithm>

#include "alarm/alarmhost.h"
#include "alarm/alarmprogram.h"
#include "alarm/effectskin.h"
#include "model/alarmdoc.h"
#include "model/clock.h"

namespace {
// Day 0 of the date scale, 1899-12-30, was a Saturday; 0 is Sunday.
int WeekdayOf(int64_t day) {
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

// What of a reminder the lists show and the file keeps, as the tick may change it.
struct StoredState {
    int32_t state;
    DateTime time;

    explicit StoredState(const CAlarmLine& r) : state(r.m_nState), time(r.m_dtTime) {}
    bool Same(const CAlarmLine& r) const { return state == r.m_nState && time.SameAs(r.m_dtTime); }
};
}  // namespace

AlarmEngine::AlarmEngine(CAlarmDoc& doc, const Clock& clock, AlarmHost& host)
    : m_doc(doc), m_clock(clock), m_host(host) {}

AlarmEngine::Window AlarmEngine::WindowAt(const CAlarmLine& alarm, const DateTime& now) {
    // A window the user opened late (a missed reminder shown now) stands in for
    // the reminder's own while it lasts; then its own windows count again.
    if (alarm.m_dtLateStart.IsValid() && alarm.m_dtLateStart <= now) {
        const DateTime end = alarm.WindowEnd(alarm.m_dtLateStart);
        if (end.IsValid() && !(end < now)) {
            return {alarm.m_dtLateStart, end, true};
        }
    }
    if (!alarm.m_bDaily) {
        // One window, at its own time: the date it ends on does not matter.
        Window w{alarm.m_dtTime, alarm.WindowEnd(alarm.m_dtTime)};
        w.due = now.IsValid() && w.start.IsValid() && w.start <= now && w.end.IsValid() &&
                !(w.end < now);
        return w;
    }
    int64_t today = 0, storedDay = 0;
    int nowSecond = 0, storedSecond = 0;
    if (!now.GetDayAndSeconds(today, nowSecond) ||
        !alarm.m_dtTime.GetDayAndSeconds(storedDay, storedSecond)) {
        return {DateTime::MakeInvalid(), DateTime::MakeInvalid()};
    }
    const int startSecond = storedSecond - storedSecond % 60;
    // The latest start at or before now on a day the reminder is on; an earlier
    // start has an earlier end, so if that window has closed every one has.
    // Within a week every day it is on has come round.
    int64_t day = startSecond <= nowSecond ? today : today - 1;
    for (int i = 0; i < 7; ++i, --day) {
        const DateTime start = DateTime::FromDayAndSeconds(day, startSecond);
        const DateTime end = alarm.WindowEnd(start);
        if (!end.IsValid() || end < now) {
            break;
        }
        if (alarm.IsEnabledOn(day, WeekdayOf(day))) {
            return {start, end, true};
        }
    }
    const DateTime start = DateTime::FromDayAndSeconds(today, startSecond);
    return {start, alarm.WindowEnd(start)};
}

void AlarmEngine::OnTimer() {
    if (m_bClosing) {
        return;
    }
    const DateTime now = m_clock.Now();

    if (now.GetDay() != m_nLastDay) {
        RefreshDay();
    }
    m_host.RecreateTrayIfGone();

    // Ticks of the reminders showing so far in list order; the first showing
    // one is the one whose count equals it.
    int64_t shown = 0;
    bool changed = false;
    for (CAlarmLine* r = m_doc.GetFirstAlarm(); r; r = m_doc.GetNextAlarm()) {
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
        const bool active = window.due && !leftWindow;

        if (active && r->m_nState != CAlarmLine::Inactive) {
            if (m_bAlarmInProgress == 0 && r->m_nState == CAlarmLine::Armed) {
                m_nAfterAction = r->m_nAfterAction;
                m_bAfterActionPending = r->m_nAfterAction != 0;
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
            if (m_bAlarmInProgress == 0) {
                if (!r->m_strSound.empty() && r->m_nState == CAlarmLine::Armed) {
                    m_host.PlayAlarmMusic(r->m_strSound);
                }
                if (m_bAlarmInProgress == 0 && !r->m_strProgram.empty() &&
                    r->m_nState == CAlarmLine::Armed) {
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
            // Hands the text to the next showing reminder once the first has ended.
            if (r->m_bShowOSD && shown > 0 && shown == r->m_nShownTicks &&
                m_host.AlarmWindowText() != r->m_strText) {
                ShowAlarmText(r->m_strText, true);
            }
        }
        // The sticker test is the window test already made above.
        const bool due = active && r->m_nState != CAlarmLine::Inactive;
        UpdateAlarmStickers(*r, now, due, end);
        changed = changed || !before.Same(*r);
    }
    m_lastTick = now;
    if (changed) {
        // Once for the whole walk, after it: the lists show the new state.
        m_doc.UpdateAllViews();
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
    if (!m_stickers.empty() &&
        std::erase_if(m_stickers, [&](const ActiveSticker& s) { return s.expiry < now; }) > 0) {
        ApplyStickers();
    }
    UpdateDayStickers(note, now);
    const uint32_t colour = note ? CDayInfo::TypeColor(note->m_nType) : 0x000000;
    m_nLastDay = now.GetDay();
    m_host.RefreshTray(now, colour, m_dayNotesText);
}

void AlarmEngine::StopAlarms(bool executeExitAction, int32_t postponeSeconds) {
    m_host.HideNotifications();
    bool changed = false;
    for (CAlarmLine* r = m_doc.GetFirstAlarm(); r; r = m_doc.GetNextAlarm()) {
        if (r->m_nState == CAlarmLine::Armed && r->m_nShownTicks >= 1) {
            const StoredState before(*r);
            StopAlarm(*r, executeExitAction, postponeSeconds);
            changed = changed || !before.Same(*r);
        }
    }
    m_bAlarmShowing = 0;
    if (changed) {
        m_doc.UpdateAllViews();
    }
}

std::vector<ShowingReminder> AlarmEngine::ShowingReminders() {
    std::vector<ShowingReminder> showing;
    // By index: this may run while something else walks the list.
    for (size_t i = 0; i < m_doc.GetAlarmCount(); ++i) {
        const CAlarmLine* r = m_doc.AlarmAt(i);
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
    for (size_t i = 0; i < m_doc.GetAlarmCount(); ++i) {
        CAlarmLine* r = m_doc.AlarmAt(i);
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
        const StoredState before(*r);
        StopAlarm(*r, executeExitAction, postponeSeconds);
        changed = changed || !before.Same(*r);
    }
    if (!othersShowing) {
        m_bAlarmShowing = 0;
    }
    if (changed) {
        m_doc.UpdateAllViews();
    }
    return true;
}

void AlarmEngine::StopAlarm(CAlarmLine& alarm, bool executeExitAction, int32_t postponeSeconds) {
    alarm.m_nShownTicks = 0;
    const DateTimeSpan by = DateTimeSpan::FromSeconds(postponeSeconds);
    if (alarm.m_dtLateStart.IsValid() && WindowAt(alarm, m_lastTick).start == alarm.m_dtLateStart) {
        // Shown late, away from its own time: moving that time would bring it
        // back in the past, that is never. The late window itself moves, and a
        // turn-off ends it.
        alarm.m_dtLateStart =
            postponeSeconds != 0 ? alarm.m_dtLateStart + by : DateTime::MakeInvalid();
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
