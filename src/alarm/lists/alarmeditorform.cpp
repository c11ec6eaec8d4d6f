/*
 * Converts between a stored reminder record and the editor's text fields, and applies the editor's
 * rules. Load turns the record into Fields, splitting a timer's minutes into hours and minutes and
 * showing a stored default-skin mark as a ticked box with an empty name. Check applies the rules
 * in a fixed order and returns the first one broken. Store expects fields that passed Check and
 * writes them back, turning a ticked box with an empty name into the default-skin mark.
 */
#include "alarm/lists/alarmeditorform.h"

#include "alarm/effectskin.h"
#include "alarm/lists/qdateconvert.h"
#include "model/alarmline.h"

AlarmEditorForm::Fields AlarmEditorForm::Load(const CAlarmLine& line, const DateTime& now) {
    Fields f;
    // Date, hour and minute all come from this one moment.
    const DateTime& shown = line.m_dtTime.IsValid() ? line.m_dtTime : now;
    f.message = QString::fromStdString(line.m_strText);
    f.active = line.m_nState != CAlarmLine::Inactive;
    f.showSeconds = QString::number(line.m_nShowSeconds);
    f.date = ToQDate(shown);
    if (line.m_bTimer) {
        // Worked split: 150 timer minutes show as "2" and "30".
        f.hour = QString::number(line.m_nTimerMinutes / 60);
        f.minute = QString::number(line.m_nTimerMinutes % 60);
    } else {
        // A moment shows as two-digit texts such as "07" and "05".
        f.hour = QString::fromStdString(shown.Format("%H"));
        f.minute = QString::fromStdString(shown.Format("%M"));
    }
    f.timer = line.m_bTimer != 0;
    f.daily = line.m_bDaily != 0;
    f.weekDays = line.m_nWeekDays;
    f.osd = line.m_bShowOSD != 0;
    f.notifier = ShownEffect(line.m_strNotifier);
    // The box follows the stored text, so the default-skin mark ticks it while ShownEffect leaves
    // the field empty.
    f.notifierOn = !line.m_strNotifier.empty();
    f.wallpaper = QString::fromStdString(line.m_strWallpaper);
    // Wallpapers have no default mark; the box is ticked only when a path is stored.
    f.wallpaperOn = !f.wallpaper.isEmpty();
    f.sticker = ShownEffect(line.m_strSticker);
    f.stickerOn = !line.m_strSticker.empty();
    f.sound = QString::fromStdString(line.m_strSound);
    f.program = QString::fromStdString(line.m_strProgram);
    f.afterAction = line.m_nAfterAction;
    return f;
}

AlarmEditorForm::Error AlarmEditorForm::Check(const Fields& f) {
    // A message of blanks alone counts as empty.
    if (f.message.trimmed().isEmpty()) {
        return Error::EmptyMessage;
    }
    if (!IsInteger(f.showSeconds)) {
        return Error::SecondsNotANumber;
    }
    if (!IsInteger(f.hour)) {
        return Error::HourNotANumber;
    }
    if (!IsInteger(f.minute)) {
        return Error::MinuteNotANumber;
    }
    if (!f.timer) {
        // A timer carries minutes into hours and hours into days; a moment of
        // day cannot, and out of range it would be stored as a time that
        // never comes.
        const int hour = f.hour.toInt();
        const int minute = f.minute.toInt();
        if (hour < 0 || hour > kMaxHour || minute < 0 || minute > kMaxMinute) {
            return Error::TimeOutOfRange;
        }
    }
    // Only a daily moment needs a weekday; bits outside kAllWeekDays do not count.
    if (f.daily && !f.timer && (f.weekDays & CAlarmLine::kAllWeekDays) == 0) {
        return Error::NoWeekDay;
    }
    return Error::None;
}

void AlarmEditorForm::Store(const Fields& f, const DateTime& now, CAlarmLine& line) {
    const int minute = FieldNumber(f.minute);
    const int hour = FieldNumber(f.hour);
    line.m_bTimer = f.timer ? 1 : 0;
    line.m_bDaily = f.daily ? 1 : 0;
    // A ticked box always stores Armed, whatever state the record held before.
    line.m_nState = f.active ? CAlarmLine::Armed : CAlarmLine::Inactive;
    line.m_strText = f.message.toStdString();
    line.m_strSound = CleanPath(f.sound).toStdString();
    line.m_strProgram = CleanPath(f.program).toStdString();
    line.m_nShowSeconds = f.showSeconds.toInt();
    line.m_nAfterAction = f.afterAction;
    // A timer ignores the date field; a moment combines the date with hour and minute.
    if (f.timer) {
        line.SetTimer(hour, minute, now);
    } else {
        line.SetDateTime(FromQDate(f.date), hour, minute);
    }
    // Bits above the seven weekdays are dropped.
    line.m_nWeekDays = f.weekDays & CAlarmLine::kAllWeekDays;
    line.m_strWallpaper = StoredEffect(f.wallpaperOn, f.wallpaper).toStdString();
    line.m_strNotifier = StoredEffect(f.notifierOn, f.notifier).toStdString();
    line.m_strSticker = StoredEffect(f.stickerOn, f.sticker).toStdString();
    line.m_bShowOSD = f.osd ? 1 : 0;
}

// Examples: ticked with "" gives the default-skin mark, ticked with a name gives that name, and
// cleared gives "", dropping the name.
QString AlarmEditorForm::StoredEffect(bool ticked, const QString& field) {
    if (!ticked) {
        return {};
    }
    return field.isEmpty() ? QString::fromLatin1(EffectSkin::kDefault) : field;
}

QString AlarmEditorForm::ShownEffect(const std::string& stored) {
    return EffectSkin::IsDefault(stored) ? QString() : QString::fromStdString(stored);
}

bool AlarmEditorForm::IsInteger(const QString& text) {
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

QString AlarmEditorForm::CleanPath(const QString& typed) {
    // Trailing blanks go first, then every double quote. So `"a b.wav"  ` becomes `a b.wav`, but
    // `a " ` becomes `a ` with a blank left at the end.
    QString path = typed;
    while (path.endsWith(u' ')) {
        path.chop(1);
    }
    path.remove(u'"');
    return path;
}

int AlarmEditorForm::FieldNumber(const QString& text, bool* ok) {
    // An empty text counts as 0 and as valid; any other text is parsed by toInt, which also
    // reports whether it parsed.
    if (text.isEmpty()) {
        if (ok != nullptr) {
            *ok = true;
        }
        return 0;
    }
    return text.toInt(ok);
}
