#pragma once

#include <QDate>
#include <QString>

#include <string>

#include "model/datetime.h"

class CAlarmLine;

// The reminder editor without its widgets: what its fields show for a
// reminder, which fields are enabled, what OK refuses and what it stores.
class AlarmEditorForm {
public:
    static constexpr int kMessageMaxLength = 80;
    // The ranges of the number fields: the seconds' eight digits, a moment of
    // day, and a timer's hours (its minutes are those of an hour too).
    static constexpr int kMaxSeconds = 99999999;
    static constexpr int kMaxHour = 23;
    static constexpr int kMaxTimerHours = 99;
    static constexpr int kMaxMinute = 59;

    // The fields as the dialog shows them; texts as typed. A ticked effect
    // box with an empty name field stands for the default skin.
    struct Fields {
        QString message;
        bool active = true;
        QString showSeconds;
        QDate date;
        QString hour;
        QString minute;
        bool timer = false;
        bool daily = false;
        int weekDays = 0x7F;  // bit 0 Sunday ... bit 6 Saturday
        bool osd = true;
        bool notifierOn = false;
        QString notifier;
        bool wallpaperOn = false;
        QString wallpaper;
        bool stickerOn = false;
        QString sticker;
        QString sound;
        QString program;
        int afterAction = 0;
    };

    enum class Error {
        None,
        EmptyMessage,  // only blanks in the message
        SecondsNotANumber,
        HourNotANumber,
        MinuteNotANumber,
        TimeOutOfRange,  // a moment of day past 23:59
        NoWeekDay,       // a daily reminder on no day of the week would never come
    };

    // now: shown instead of a stored moment that is not valid.
    static Fields Load(const CAlarmLine& line, const DateTime& now);
    static Error Check(const Fields& fields);
    // Writes checked fields into `line`; a timer counts from `now`.
    static void Store(const Fields& fields, const DateTime& now, CAlarmLine& line);

    // The date means nothing to a daily or timer reminder.
    static bool DateEnabled(bool daily, bool timer) { return !daily && !timer; }
    static bool WeekDaysEnabled(bool daily) { return daily; }
    // What an effect stores: nothing while its box is clear, so clearing the
    // box switches the effect off; the default skin's mark (EffectSkin) for
    // a ticked box without a name.
    static QString StoredEffect(bool ticked, const QString& field);
    // What an effect's name field shows for a stored name: empty for the
    // default skin, whose name the field gives as a hint instead.
    static QString ShownEffect(const std::string& stored);
    // Whether a number field holds a whole number (an empty one does not).
    static bool IsInteger(const QString& text);
    // A typed path without trailing blanks and without double quotes.
    static QString CleanPath(const QString& typed);
    // A digits field as a number; an empty field counts as 0.
    static int FieldNumber(const QString& text, bool* ok = nullptr);
};
