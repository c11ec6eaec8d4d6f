#pragma once

#include <QDate>
#include <QString>

#include "model/datetime.h"

class CDayInfo;

// The day editor without its widgets: what its fields show for a note, which
// fields are enabled, what OK refuses and what it stores.
class DayEditorForm {
public:
    static constexpr int kNoteMaxLength = 79;
    static constexpr int kMaxInterval = 9999;  // four digits

    // The fields as the dialog shows them; texts as typed. A ticked sticker
    // box with an empty name field stands for the default sticker.
    struct Fields {
        QString note;
        QDate date;
        int weekDay = 0;  // 0 Monday ... 6 Sunday
        int type = 0;
        int repeat = 0;
        QString interval;
        bool wallpaperOn = false;
        QString wallpaper;
        bool blockWallpaper = false;
        bool stickerOn = false;
        QString sticker;
    };

    enum class Error {
        None,
        EmptyText,  // only blanks in the note
        IntervalNotANumber,
        ZeroInterval,  // an interval note must step at least one day
    };

    // now: the date shown for a stored date that is not valid.
    static Fields Load(const CDayInfo& day, const DateTime& now);
    static Error Check(const Fields& fields);
    // Writes checked fields into `day`; the date keeps the note's time of day.
    static void Store(const Fields& fields, CDayInfo& day);

    static bool DateEnabled(int repeat);
    static bool WeekDayEnabled(int repeat);
    static bool IntervalEnabled(int repeat);
};
