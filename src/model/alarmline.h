#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/datetime.h"
#include "model/repeatend.h"
#include "model/sharedstring.h"

class ArchiveReader;
class ArchiveWriter;

// One reminder: a message, the moment it falls due, whether that moment
// repeats, and the effects shown while it is due.
class CAlarmLine {
public:
    static constexpr const char* kClassName = "CAlarmLine";
    static constexpr uint16_t kSchema = 12;

    enum State : int32_t { Inactive = 0, Armed = 1, Fired = 2 };
    enum AfterAction : int32_t {
        DoNothing = 0,
        Shutdown = 1,
        Sleep = 2,
        Restart = 3,
        CloseProgram = 4
    };
    static constexpr int32_t kAllWeekDays = 0x7F;
    // The longest text a reminder holds, in characters (code points). The
    // text is drawn on screen, read aloud and sent to the desktop's notices
    // whenever the reminder falls due, so it is bounded: the scripting
    // service refuses longer texts, the editors take no more, and a document
    // or calendar written elsewhere has longer ones cut to this length when
    // read (everything else in it is kept).
    static constexpr size_t kMaxTextLength = 4000;
    // Whether `text` (UTF-8) is at most kMaxTextLength characters long;
    // looks at no more of it than that.
    static bool TextFits(std::string_view text);
    // `text` cut to kMaxTextLength whole characters; as it is when it fits.
    static std::string FittingText(std::string text);

    // time: the current local time; showSeconds: the default message duration.
    CAlarmLine(const DateTime& time, int32_t showSeconds);
    // A new record made as a copy starts with no shown ticks.
    CAlarmLine(const CAlarmLine& other);
    // Copies every field but the shown ticks, which this record keeps.
    CAlarmLine& operator=(const CAlarmLine& other);

    // The moment of the occurrence around `now`: for a daily reminder today's
    // date with the hour and minute of m_dtTime and no seconds.
    DateTime GetAlarmTime(const DateTime& now) const;
    DateTime GetAlarmEnd(const DateTime& now) const;
    // The end of a window that starts at `start`.
    DateTime WindowEnd(const DateTime& start) const;
    // Both ends of the window count.
    bool IsActiveAt(const DateTime& now) const;
    bool IsEnabledToday(const DateTime& now) const;
    // The same test for a day already split: its day number and weekday (0 Sunday).
    bool IsEnabledOn(int64_t dayNumber, int weekday) const;
    // Done: a one-time or timer reminder, not switched off, whose window (and
    // any window opened for it late) ended before `now`. It never falls due
    // again unless its time is changed.
    bool IsFinishedAt(const DateTime& now) const;

    // A countdown of hours:minutes from `now`, carried through the local calendar.
    void SetTimer(int hours, int minutes, const DateTime& now);
    // A one-time or daily moment: the date of `date` at hour:minute:00.
    void SetDateTime(const DateTime& date, int hour, int minute);

    // The stored body, always in the current schema.
    void Store(ArchiveWriter& ar) const;
    // Reads a body of the given stored schema; fields it lacks keep their defaults.
    bool Load(ArchiveReader& ar, uint16_t schema);

    DateTime m_dtTime;
    std::string m_strText;
    int32_t m_nState = Armed;
    int32_t m_bTimer = 0;
    int32_t m_bDaily = 0;
    int32_t m_nTimerMinutes = 0;
    int32_t m_nShownTicks = 0;  // run time only: never stored, never copied
    int32_t m_nShowSeconds = 0;
    int32_t m_bShowOSD = 1;
    int32_t m_nAfterAction = DoNothing;
    int32_t m_nWeekDays = kAllWeekDays;  // bit 0 Sunday ... bit 6 Saturday
    // The effects: most reminders have none, or one that many others share.
    SharedString m_strSound;
    SharedString m_strNotifier;
    SharedString m_strWallpaper;
    SharedString m_strSticker;
    SharedString m_strProgram;

    // Run time only, never stored, never copied: a window the user opened late
    // (a missed reminder shown now), which stands in for the reminder's own
    // while it lasts; invalid when there is none.
    DateTime GetLateStart() const {
        return m_extras ? m_extras->lateStart : DateTime::MakeInvalid();
    }
    void SetLateStart(DateTime start);
    // Run time only, never stored, but copied with the record: the moment its
    // alarm last started, where the program saw it (invalid when not known),
    // and where a daily repetition taken from a calendar ends. The program
    // keeps both beside its settings between runs.
    DateTime GetRang() const { return m_extras ? m_extras->rang : DateTime::MakeInvalid(); }
    void SetRang(DateTime rang);
    RepeatEnd GetRepeatEnd() const { return m_extras ? m_extras->repeatEnd : RepeatEnd(); }
    void SetRepeatEnd(RepeatEnd end);

private:
    // The three above live apart, and only for the few records where one of
    // them differs from its default, so a large document does not carry them
    // in every record.
    struct RunTimeExtras {
        DateTime lateStart;
        DateTime rang;
        RepeatEnd repeatEnd;
    };
    void SetExtras(DateTime lateStart, DateTime rang, RepeatEnd end);

    std::unique_ptr<RunTimeExtras> m_extras;
};
