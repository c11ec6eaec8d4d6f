/*
 * Implements one reminder record. The text is bounded by a count of code points. Copies never
 * carry the run-time shown ticks or late start, and a side block holding late start, last ring and
 * repeat end is allocated only when one of them differs from its default. From the stored moment
 * the code works out a one-time, timer or daily reminder's due window, whether it is enabled on a
 * day and whether it is finished. Load reads the body in Store's order, and fields added in
 * schemas 10 and 11 are read only when present.
 */
#include "model/alarmline.h"

#include <ctime>
#include <utility>

#include "model/archivereader.h"
#include "model/archivewriter.h"
#include "model/datetimespan.h"
#include "model/utf8.h"

namespace {

// `out` is assigned only when the read succeeds, so a failed read leaves it unchanged.
void ReadShared(ArchiveReader& ar, SharedString& out) {
    std::string text;
    if (ar.ReadString(text)) {
        out = text;
    }
}

}  // namespace

bool CAlarmLine::TextFits(std::string_view text) {
    // A character takes at least one byte.
    return text.size() <= kMaxTextLength || Utf8Prefix(text, kMaxTextLength) == text.size();
}

std::string CAlarmLine::FittingText(std::string text) {
    if (!TextFits(text)) {
        // Cutting at that prefix keeps whole characters only.
        text.resize(Utf8Prefix(text, kMaxTextLength));
    }
    return text;
}

CAlarmLine::CAlarmLine(const DateTime& time, int32_t showSeconds)
    : m_dtTime(time), m_nShowSeconds(showSeconds) {}

// Delegates with a duration of 0, then copies every field through operator=. Because operator=
// keeps this record's ticks, they are set to zero again afterwards.
CAlarmLine::CAlarmLine(const CAlarmLine& other) : CAlarmLine(other.m_dtTime, 0) {
    *this = other;
    m_nShownTicks = 0;
}

CAlarmLine& CAlarmLine::operator=(const CAlarmLine& other) {
    if (this == &other) {
        return *this;
    }
    const int32_t keptTicks = m_nShownTicks;
    m_dtTime = other.m_dtTime;
    m_nState = other.m_nState;
    m_bTimer = other.m_bTimer;
    m_bDaily = other.m_bDaily;
    m_nTimerMinutes = other.m_nTimerMinutes;
    m_strText = other.m_strText;
    m_strSound = other.m_strSound;
    m_nShowSeconds = other.m_nShowSeconds;
    m_bShowOSD = other.m_bShowOSD;
    m_strNotifier = other.m_strNotifier;
    m_strWallpaper = other.m_strWallpaper;
    m_strSticker = other.m_strSticker;
    m_nAfterAction = other.m_nAfterAction;
    m_strProgram = other.m_strProgram;
    m_nWeekDays = other.m_nWeekDays;
    // Passes this record's own late start, so only the last ring and repeat end come from `other`.
    SetExtras(GetLateStart(), other.GetRang(), other.GetRepeatEnd());
    m_nShownTicks = keptTicks;
    return *this;
}

void CAlarmLine::SetLateStart(DateTime start) {
    SetExtras(start, GetRang(), GetRepeatEnd());
}

void CAlarmLine::SetRang(DateTime rang) {
    SetExtras(GetLateStart(), rang, GetRepeatEnd());
}

void CAlarmLine::SetRepeatEnd(RepeatEnd end) {
    SetExtras(GetLateStart(), GetRang(), end);
}

void CAlarmLine::SetExtras(DateTime lateStart, DateTime rang, RepeatEnd end) {
    // Exactly the defaults, bit for bit: anything else is kept as it was given.
    const DateTime none = DateTime::MakeInvalid();
    // When every value is exactly the default, the block is freed, so typical records carry no
    // allocation.
    if (lateStart.SameAs(none) && rang.SameAs(none) && end.count == 0 && end.last.SameAs(none)) {
        m_extras.reset();
        return;
    }
    if (!m_extras) {
        m_extras = std::make_unique<RunTimeExtras>();
    }
    *m_extras = {lateStart, rang, end};
}

DateTime CAlarmLine::GetAlarmTime(const DateTime& now) const {
    if (!m_bDaily) {
        return m_dtTime;
    }
    // Today's date with the hour and minute of the stored moment; this runs for
    // every daily reminder on every tick, so it avoids the calendar.
    int64_t today = 0, storedDay = 0;
    int nowSeconds = 0, storedSeconds = 0;
    if (!now.GetDayAndSeconds(today, nowSeconds) ||
        !m_dtTime.GetDayAndSeconds(storedDay, storedSeconds)) {
        // If either moment cannot be split into day and seconds, the result is invalid.
        return DateTime::MakeInvalid();
    }
    // Drops the seconds: a stored 08:30:45 is 30645 seconds, which becomes 30600, or 08:30:00 on
    // today's day.
    return DateTime::FromDayAndSeconds(today, storedSeconds - storedSeconds % 60);
}

DateTime CAlarmLine::GetAlarmEnd(const DateTime& now) const {
    return WindowEnd(GetAlarmTime(now));
}

DateTime CAlarmLine::WindowEnd(const DateTime& start) const {
    const int64_t s = m_nShowSeconds;
    // Splits the duration into days, hours, minutes and seconds: 90061 seconds gives 1 day, 1 h, 1
    // min and 1 s.
    return start + DateTimeSpan(s / 86400, s / 3600 % 24, s / 60 % 60, s % 60);
}

bool CAlarmLine::IsActiveAt(const DateTime& now) const {
    const DateTime start = GetAlarmTime(now);
    const DateTime end = GetAlarmEnd(now);
    // "not end < now" rather than "now <= end": an invalid end must keep the window shut.
    return start <= now && end.IsValid() && !(end < now);
}

// Maps day 0 to weekday 6, Saturday. The +7 and second %7 keep negative days in range: day -7
// gives -1, then 6, Saturday again.
bool CAlarmLine::IsEnabledToday(const DateTime& now) const {
    int64_t today = 0;
    int seconds = 0;
    if (!now.GetDayAndSeconds(today, seconds)) {
        return false;
    }
    // Day 0, 1899-12-30, was a Saturday.
    return IsEnabledOn(today, static_cast<int>(((today + 6) % 7 + 7) % 7));
}

bool CAlarmLine::IsEnabledOn(int64_t dayNumber, int weekday) const {
    if (m_bDaily) {
        // For a daily reminder only the weekday bit decides.
        return (m_nWeekDays >> weekday) & 1;  // bit 0 Sunday
    }
    // A one-time reminder is enabled on its own day, and a timer reminder on any day.
    if (m_dtTime.IsValid() && m_dtTime.GetDayNumber() == dayNumber) {
        return true;
    }
    return m_bTimer != 0;
}

bool CAlarmLine::IsFinishedAt(const DateTime& now) const {
    if (m_bDaily || m_nState == Inactive || !now.IsValid()) {
        return false;
    }
    // "end < now" is false for an invalid end: a reminder that never falls
    // due is never done.
    const DateTime lateStart = GetLateStart();
    // A late window that has not ended yet keeps the reminder unfinished, whatever its own window
    // says.
    if (lateStart.IsValid() && !(WindowEnd(lateStart) < now)) {
        return false;
    }
    return m_dtTime.IsValid() && WindowEnd(m_dtTime) < now;
}

void CAlarmLine::SetTimer(int hours, int minutes, const DateTime& now) {
    int days = 0;
    // Carries the excess into larger units: 90 minutes becomes 1 h 30 min, and 26 hours becomes 1
    // day 2 h. After that, m_nTimerMinutes counts only the hours and minutes left.
    if (minutes >= 60) {
        hours += minutes / 60;
        minutes %= 60;
    }
    if (hours >= 24) {
        days = hours / 24;
        hours %= 24;
    }
    std::tm tm;
    if (now.GetAsTm(tm)) {
        tm.tm_mday += days;
        tm.tm_hour += hours;
        tm.tm_min += minutes;
        // mktime normalizes the out-of-range fields, and a DST flag of -1 makes it decide summer
        // time itself. A result of -1 means failure, which leaves the moment invalid.
        tm.tm_isdst = -1;
        const std::time_t t = std::mktime(&tm);
        m_dtTime =
            t == static_cast<std::time_t>(-1) ? DateTime::MakeInvalid() : DateTime::FromTimeT(t);
    } else {
        m_dtTime = DateTime::MakeInvalid();
    }
    m_nTimerMinutes = hours * 60 + minutes;
}

void CAlarmLine::SetDateTime(const DateTime& date, int hour, int minute) {
    // Only the date part of `date` is used, and seconds are always zero.
    m_dtTime = date.IsValid()
                   ? DateTime(date.GetYear(), date.GetMonth(), date.GetDay(), hour, minute, 0)
                   : DateTime::MakeInvalid();
}

void CAlarmLine::Store(ArchiveWriter& ar) const {
    // Load reads the fields back in this exact order.
    ar.WriteDateTime(m_dtTime);
    ar.WriteInt32(m_bTimer);
    ar.WriteInt32(m_bDaily);
    ar.WriteInt32(m_nState);
    ar.WriteString(m_strText);
    ar.WriteString(m_strSound);
    ar.WriteInt32(m_nTimerMinutes);
    ar.WriteString(m_strProgram);
    ar.WriteInt32(m_nAfterAction);
    ar.WriteInt32(m_nWeekDays);
    ar.WriteInt32(m_nShowSeconds);
    ar.WriteInt32(m_bShowOSD);
    ar.WriteString(m_strNotifier);
    ar.WriteString(m_strWallpaper);
    ar.WriteString(m_strSticker);
}

bool CAlarmLine::Load(ArchiveReader& ar, uint16_t schema) {
    // Resets the fields to defaults before reading. m_nShowSeconds is left alone, so a schema
    // before 10 keeps the prototype's default duration.
    m_strText.clear();
    m_strSound.clear();
    m_strProgram.clear();
    m_nShownTicks = 0;
    m_extras.reset();
    m_bShowOSD = 1;
    m_strNotifier.clear();
    m_strWallpaper.clear();
    m_strSticker.clear();

    // Individual reads are not checked; the final ar.ok() reports the reader's overall state.
    ar.ReadDateTime(m_dtTime);
    ar.ReadInt32(m_bTimer);
    ar.ReadInt32(m_bDaily);
    ar.ReadInt32(m_nState);
    ar.ReadString(m_strText);
    // Written by another program, or by a version without the limit.
    m_strText = FittingText(std::move(m_strText));
    ReadShared(ar, m_strSound);
    ar.ReadInt32(m_nTimerMinutes);
    ReadShared(ar, m_strProgram);
    ar.ReadInt32(m_nAfterAction);
    ar.ReadInt32(m_nWeekDays);
    // Schema 10 added the duration; schema 11 added the OSD flag and the notifier, wallpaper and
    // sticker names.
    if (schema >= 10) {
        ar.ReadInt32(m_nShowSeconds);
    }
    if (schema >= 11) {
        ar.ReadInt32(m_bShowOSD);
        ReadShared(ar, m_strNotifier);
        ReadShared(ar, m_strWallpaper);
        ReadShared(ar, m_strSticker);
    }
    return ar.ok();
}
