/*
 * Carries out the user's answer to a missed reminder. Each action first locates the reminder with
 * Find, then changes its state, time or tick count and refreshes the views. Postpone with zero
 * seconds is handed to Dismiss.
 */
#include "alarm/missedreminderactions.h"

#include "model/alarmdoc.h"
#include "model/alarmline.h"
#include "model/datetimespan.h"

CAlarmLine* MissedReminderActions::Find(CAlarmDoc& doc, const MissedReminder& missed) {
    // Where it stood first; the list may have changed since, so then by content.
    if (CAlarmLine* at = doc.AlarmAt(missed.index); at && missed.IsReminder(*at)) {
        return at;
    }
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        CAlarmLine* alarm = doc.AlarmAt(i);
        // The first line that matches on text, time, daily flag and timer flag wins, so of two
        // identical reminders the earlier one is taken.
        if (missed.IsReminder(*alarm)) {
            return alarm;
        }
    }
    return nullptr;
}

bool MissedReminderActions::ShowNow(CAlarmDoc& doc, const MissedReminder& missed,
                                    const DateTime& now) {
    CAlarmLine* alarm = Find(doc, missed);
    if (alarm == nullptr || alarm->m_nState == CAlarmLine::Inactive || !now.IsValid()) {
        return false;
    }
    // The tick takes this window for the reminder's own from the next tick on.
    alarm->SetLateStart(now);
    alarm->m_nState = CAlarmLine::Armed;
    // Zeroing the count of shown ticks lets the alarm run its full showing length again.
    alarm->m_nShownTicks = 0;
    doc.UpdateAllViews();
    return true;
}

bool MissedReminderActions::Postpone(CAlarmDoc& doc, const MissedReminder& missed,
                                     const DateTime& now, int32_t seconds) {
    if (seconds == 0) {
        return Dismiss(doc, missed);
    }
    CAlarmLine* alarm = Find(doc, missed);
    if (alarm == nullptr || !now.IsValid()) {
        return false;
    }
    alarm->m_dtTime = now + DateTimeSpan::FromSeconds(seconds);
    alarm->m_nState = CAlarmLine::Armed;
    // Unlike ShowNow and Dismiss, this sets the modified flag, because the stored time itself
    // changes.
    doc.SetModifiedFlag();
    doc.UpdateAllViews();
    return true;
}

bool MissedReminderActions::Dismiss(CAlarmDoc& doc, const MissedReminder& missed) {
    CAlarmLine* alarm = Find(doc, missed);
    if (alarm == nullptr) {
        return false;
    }
    // Daily and inactive reminders are left unchanged but still count as dismissed, so the answer
    // is true.
    if (alarm->m_bDaily == 0 && alarm->m_nState != CAlarmLine::Inactive) {
        alarm->m_nState = CAlarmLine::Fired;
        doc.UpdateAllViews();
    }
    return true;
}
