/*
 * Translates between a CDayInfo note and the plain field values of the day editor, with no widgets
 * involved. Load fills Fields for the dialog, Check decides what OK refuses, and Store writes
 * fields that passed Check back into the note. The three *Enabled functions say which of the date,
 * weekday and interval fields the chosen repetition uses. Wallpaper and sticker texts go through
 * AlarmEditorForm, so both editors show and store them alike.
 */
#include "alarm/lists/dayeditorform.h"

#include "alarm/lists/alarmeditorform.h"
#include "alarm/lists/qdateconvert.h"
#include "model/dayinfo.h"

DayEditorForm::Fields DayEditorForm::Load(const CDayInfo& day, const DateTime& now) {
    Fields f;
    f.note = QString::fromStdString(day.m_strText);
    // A note with no valid stored date opens on `now`, so the date field does not start on an
    // unusable value.
    f.date = ToQDate(day.m_dtDate.IsValid() ? day.m_dtDate : now);
    f.weekDay = day.GetWeekDay();
    f.type = day.m_nType;
    f.repeat = day.m_nRepeat;
    f.interval = QString::number(day.m_nInterval);
    f.wallpaper = QString::fromStdString(day.m_strWallpaper);
    // The wallpaper box is ticked exactly when a wallpaper name is stored.
    f.wallpaperOn = !f.wallpaper.isEmpty();
    f.blockWallpaper = day.m_bBlockWallpaper;
    f.sticker = AlarmEditorForm::ShownEffect(day.m_strSticker);
    // The sticker box follows the stored name, not the text ShownEffect puts in the field.
    f.stickerOn = !day.m_strSticker.empty();
    return f;
}

DayEditorForm::Error DayEditorForm::Check(const Fields& f) {
    if (f.note.trimmed().isEmpty()) {
        return Error::EmptyText;
    }
    if (!AlarmEditorForm::IsInteger(f.interval)) {
        return Error::IntervalNotANumber;
    }
    // Only an interval repetition uses the number. For example, Interval with "0" gives
    // ZeroInterval, while Weekly with "0" gives None.
    if (f.repeat == CDayInfo::Interval && f.interval.toInt() == 0) {
        return Error::ZeroInterval;
    }
    return Error::None;
}

void DayEditorForm::Store(const Fields& f, CDayInfo& day) {
    day.m_nInterval = AlarmEditorForm::FieldNumber(f.interval);
    // The old date is passed along so the note keeps its time of day.
    day.m_dtDate = FromQDate(f.date, day.m_dtDate);
    day.m_strText = f.note.toStdString();
    day.m_nWeekDay = f.weekDay;
    day.m_nType = f.type;
    day.m_nRepeat = f.repeat;
    day.m_bBlockWallpaper = f.blockWallpaper;
    day.m_strWallpaper = AlarmEditorForm::StoredEffect(f.wallpaperOn, f.wallpaper).toStdString();
    // A cleared box takes the sticker away, as it does the wallpaper.
    day.m_strSticker = AlarmEditorForm::StoredEffect(f.stickerOn, f.sticker).toStdString();
}

bool DayEditorForm::DateEnabled(int repeat) {
    return repeat != CDayInfo::Weekly;
}

bool DayEditorForm::WeekDayEnabled(int repeat) {
    return repeat == CDayInfo::Weekly;
}

bool DayEditorForm::IntervalEnabled(int repeat) {
    return repeat == CDayInfo::Interval;
}
