#pragma once

#include <cstdint>
#include <string>

#include "model/datetime.h"
#include "model/repeatend.h"

class ArchiveReader;
class ArchiveWriter;
class WeekdayNames;

// A note tied to calendar days: once, or repeating yearly, monthly, weekly or
// every n days. Its type colours the day.
class CDayInfo {
public:
    static constexpr const char* kClassName = "CDayInfo";
    static constexpr uint16_t kSchema = 12;

    enum Repeat : int32_t { Annual = 0, Monthly = 1, Weekly = 2, Interval = 3, Once = 4 };
    enum Type : int32_t {
        Note = 0,
        Anniversary = 1,
        Weekend = 2,
        Holiday = 3,
        DayOff = 4,
        ToDo = 5
    };

    explicit CDayInfo(const DateTime& date);

    // Whether the note applies to the calendar date of `date`.
    bool Matches(const DateTime& date) const;
    // 0 Monday ... 6 Sunday.
    int GetWeekDay() const;
    // The date as the lists show it: the day of the month for a monthly
    // note, the weekday's name for a weekly one, else the date in the
    // short form of `names`.
    std::string GetDateLabel(const WeekdayNames& names) const;
    // Colour (0x00BBGGRR) of the day number for a note type; black for no note.
    static uint32_t TypeColor(int32_t type);

    void Store(ArchiveWriter& ar) const;
    bool Load(ArchiveReader& ar, uint16_t schema);

    std::string m_strText;
    DateTime m_dtDate;
    int32_t m_nWeekDay = 0;
    int32_t m_nInterval = 1;
    int32_t m_nRepeat = Annual;
    int32_t m_nType = Note;
    std::string m_strWallpaper;
    std::string m_strSticker;
    bool m_bBlockWallpaper = false;
    // Run time only, never stored: where a repetition taken from a calendar
    // ends (see RepeatEnd).
    RepeatEnd m_RepeatEnd;
};
