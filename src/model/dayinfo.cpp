/*
 * Decides which calendar days a note applies to, labels it for lists, colours its type and moves
 * its fields to and from an archive. Store and Load must handle the fields in the same order;
 * schema 12 adds the last three.
 */
#include "model/dayinfo.h"

#include "model/archivereader.h"
#include "model/archivewriter.h"
#include "model/utf8.h"
#include "model/weekdaynames.h"

namespace {
constexpr size_t kMaxDayNameChars = 100;

// 1 Sunday ... 7 Saturday to 0 Monday ... 6 Sunday.
int MondayBased(int dayOfWeek) {
    // 1 Sunday gives 6, 2 Monday gives 0, 7 Saturday gives 5.
    return (dayOfWeek + 5) % 7;
}
}  // namespace

CDayInfo::CDayInfo(const DateTime& date) : m_dtDate(date) {}

bool CDayInfo::Matches(const DateTime& date) const {
    if (!date.IsValid() || !m_dtDate.IsValid()) {
        return false;
    }
    std::tm d, own;
    if (!date.GetAsTm(d) || !m_dtDate.GetAsTm(own)) {
        return false;
    }
    // Each rule compares the fields from GetAsTm, so times of day never matter.
    switch (m_nRepeat) {
        case Annual:
            return d.tm_mon == own.tm_mon && d.tm_mday == own.tm_mday;
        case Monthly:
            return d.tm_mday == own.tm_mday;
        case Weekly:
            // tm_wday is 0-based Sunday, so it is first made 1-based to match MondayBased.
            return MondayBased(d.tm_wday + 1) == m_nWeekDay;
        case Interval: {
            // For days before the first, diff is negative; the remainder is then negative or zero,
            // and zero still marks a match.
            const int64_t diff = date.GetDayNumber() - m_dtDate.GetDayNumber();
            // A step of 0 would divide by zero; it can only mean the first day itself.
            return m_nInterval == 0 ? diff == 0 : diff % m_nInterval == 0;
        }
        case Once:
            return d.tm_year == own.tm_year && d.tm_mon == own.tm_mon && d.tm_mday == own.tm_mday;
        default:
            return false;
    }
}

int CDayInfo::GetWeekDay() const {
    if (m_nRepeat == Weekly) {
        return m_nWeekDay;
    }
    // The weekday of the stored date for the other repeats; 0 when it is not valid.
    return m_dtDate.IsValid() ? MondayBased(m_dtDate.GetDayOfWeek()) : 0;
}

std::string CDayInfo::GetDateLabel(const WeekdayNames& names) const {
    switch (m_nRepeat) {
        case Monthly:
            return m_dtDate.Format("%d");
        case Weekly:
            // A weekday outside 0..6 gives an empty label rather than reaching the names list.
            if (m_nWeekDay < 0 || m_nWeekDay > 6) {
                return {};
            }
            return Utf8Truncate(names.FullName(m_nWeekDay), kMaxDayNameChars);
        default:
            return names.ShortDate(m_dtDate);
    }
}

uint32_t CDayInfo::TypeColor(int32_t type) {
    switch (type) {
        case Note:
        case ToDo:
            return 0x5C5C5C;
        case Anniversary:
            return 0x008000;
        case Weekend:
        case DayOff:
            return 0x0000FF;
        default:
            return 0x000000;
    }
}

void CDayInfo::Store(ArchiveWriter& ar) const {
    ar.WriteString(m_strText);
    ar.WriteDateTime(m_dtDate);
    ar.WriteInt32(m_nWeekDay);
    ar.WriteInt32(m_nInterval);
    ar.WriteInt32(m_nRepeat);
    ar.WriteInt32(m_nType);
    ar.WriteByte(m_bBlockWallpaper ? 1 : 0);
    ar.WriteString(m_strSticker);
    ar.WriteString(m_strWallpaper);
}

bool CDayInfo::Load(ArchiveReader& ar, uint16_t schema) {
    // The repetition end exists only at run time, so it is reset rather than read.
    m_RepeatEnd = RepeatEnd();
    ar.ReadString(m_strText);
    ar.ReadDateTime(m_dtDate);
    ar.ReadInt32(m_nWeekDay);
    ar.ReadInt32(m_nInterval);
    ar.ReadInt32(m_nRepeat);
    ar.ReadInt32(m_nType);
    // Older files lack these three fields; they keep their current values.
    if (schema >= 12) {
        uint8_t block = 0;
        ar.ReadByte(block);
        m_bBlockWallpaper = block != 0;
        ar.ReadString(m_strSticker);
        ar.ReadString(m_strWallpaper);
    }
    // A read that failed at any point shows up only here.
    return ar.ok();
}
