/*
 * Builds the iCalendar text of a whole document with libical. ToText makes a VCALENDAR that holds
 * the document-wide values as X properties, then one VEVENT per reminder from Reminder and one per
 * day note from DayNote. Finish closes each event with a UID and a DTSTAMP. Each event carries the
 * standard properties other calendars show (SUMMARY, DTSTART, RRULE, a display alarm) and also
 * every record field as an exact X property, so the import can rebuild the record. Added events
 * belong to the calendar component, which ComponentPtr frees, and WriteFile passes the finished
 * text to WriteFileAtomically.
 */
#include "interchange/calendarexport.h"

#include <libical/ical.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "interchange/calendartime.h"
#include "interchange/recurrencemapping.h"
#include "interchange/zorvaneproperty.h"
#include "interchange/zorvanevaluecodec.h"
#include "model/alarmdoc.h"
#include "model/atomicfile.h"

namespace {

using Codec = ZorvaneValueCodec;
using P = ZorvaneProperty;

// Lets unique_ptr release a libical component, so the calendar is freed on every way out of
// ToText.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The English type names (string-table entry 139), for other calendars.
const char* const kTypeNames[] = {"Note", "Anniversary", "Weekend", "Holiday", "Day Off", "TO DO"};

// The _r serializer returns a malloc'd buffer that the caller owns, so it is freed after copying;
// a null result becomes an empty string.
std::string Text(icalcomponent* component) {
    char* text = icalcomponent_as_ical_string_r(component);
    std::string out = text != nullptr ? text : "";
    std::free(text);
    return out;
}

// An X property; libical refuses empty values, and an absent one reads as "".
void AddX(icalcomponent* c, const char* name, const std::string& value) {
    // An empty value is left out rather than written, so every empty string field (a reminder
    // without a sound, say) has no X property at all.
    if (value.empty()) {
        return;
    }
    icalproperty* p = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

void AddXText(icalcomponent* c, const char* name, const std::string& text) {
    AddX(c, name, Codec::EncodeText(text));
}

void AddXInt(icalcomponent* c, const char* name, int32_t value) {
    AddX(c, name, Codec::EncodeInt(value));
}

void AddXTime(icalcomponent* c, const char* name, const DateTime& value) {
    AddX(c, name, Codec::EncodeDateTime(value));
}

// SUMMARY as other calendars show it; the exact text beside it when they
// would show something else.
void AddTitle(icalcomponent* c, const std::string& text) {
    // DisplayText gives the form other calendars would show; an empty shown text gets no SUMMARY.
    const std::string shown = Codec::DisplayText(text);
    if (!shown.empty()) {
        icalcomponent_add_property(c, icalproperty_new_summary(shown.c_str()));
    }
    // libical trims the blanks around a value.
    const bool trimmed = !shown.empty() && (shown.front() == ' ' || shown.front() == '\t' ||
                                            shown.back() == ' ' || shown.back() == '\t');
    // The exact text is added whenever SUMMARY would not bring it back unchanged: when DisplayText
    // altered it, or when its edge blanks would be lost on reading, e.g. " Call" read back as
    // "Call".
    if (shown != text || trimmed) {
        AddXText(c, P::kText, text);
    }
}

// Whether a moment has calendar fields a calendar file can carry.
bool Representable(const DateTime& moment) {
    // Builds the floating date form (the same form day notes use) and checks it against libical's
    // null time.
    return !icaltime_is_null_time(CalendarTime::Floating(moment, true));
}

// The first day on or after `date` whose weekday (0 Sunday) is in `weekDays`.
DateTime FirstMatchingDay(const DateTime& date, int32_t weekDays) {
    // Seven consecutive days cover each weekday once; with an empty mask, or no representable day,
    // the result is invalid. Example: from a Wednesday with only the Friday bit set, i = 2 gives
    // that Friday.
    for (int i = 0; i < 7; ++i) {
        const DateTime day = CalendarTime::AddDays(date, i);
        if (Representable(day) &&
            (weekDays & RecurrenceMapping::WeekDayBit(day.GetDayOfWeek() - 1))) {
            return day;
        }
    }
    return DateTime::MakeInvalid();
}

// A fingerprint of the item, so that exports of different documents never
// share UIDs and the same document gives the same ones.
std::string Uid(icalcomponent* c, const char* kind, size_t index) {
    // Hashes the serialized text byte by byte, XOR and then multiply, wrapping in 64 bits, from a
    // fixed start value. Finish calls this before UID and DTSTAMP are added, so the export moment
    // never changes the fingerprint.
    uint64_t hash = 1469598103934665603ULL;
    for (unsigned char byte : Text(c)) {
        hash = (hash ^ byte) * 1099511628211ULL;
    }
    // Sixteen hex digits, the kind letter and the 1-based index, e.g. "<hash>-r1@zorvane" for the
    // first reminder; the index keeps two identical records apart, since their texts hash alike.
    char uid[80];
    std::snprintf(uid, sizeof uid, "%016llx-%s%zu@zorvane", static_cast<unsigned long long>(hash),
                  kind, index + 1);
    return uid;
}

void Finish(icalcomponent* c, const char* kind, size_t index, const icaltimetype& stamp,
            const std::string& own) {
    // A UID passed for this record wins; without one, the UID is derived from the content.
    const std::string uid = own.empty() ? Uid(c, kind, index) : own;
    icalcomponent_add_property(c, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(c, icalproperty_new_dtstamp(stamp));
}

// `now`: the moment of the export, local.
icalcomponent* Reminder(const CAlarmLine& a, const DateTime& now) {
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    AddTitle(event, a.m_strText);

    // Daily wins over timer, as everywhere in the program.
    const int32_t days = a.m_nWeekDays & 0x7F;
    DateTime start = a.m_dtTime;
    // A daily start is rebuilt without seconds and moved to the first day in the weekday mask
    // (only its low seven bits count). Example: a record dated Monday 08:30 that fires only on
    // Thursdays starts that Thursday at 08:30.
    if (a.m_bDaily) {
        // Only the hour and minute count; the series starts on a day it fires.
        start = DateTime(a.m_dtTime.GetYear(), a.m_dtTime.GetMonth(), a.m_dtTime.GetDay(),
                         a.m_dtTime.GetHour(), a.m_dtTime.GetMinute());
        // When the rebuilt moment or no weekday of the mask can be represented, placed is false
        // and the event gets no DTSTART, RRULE or alarm.
        start = Representable(start) ? FirstMatchingDay(start, days) : start;
    }
    const bool placed = Representable(start);
    if (placed) {
        icalcomponent_add_property(event,
                                   icalproperty_new_dtstart(CalendarTime::Floating(start, false)));
        if (a.m_bDaily) {
            icalrecurrencetype rule = RecurrenceMapping::Weekly(days);
            // SetEnd applies the record's repeat end; the third argument says whether the series
            // still starts on the record's own date, that is, whether no days were skipped to
            // reach a matching weekday.
            RecurrenceMapping::SetEnd(rule, a.GetRepeatEnd(),
                                      CalendarTime::DaysBetween(a.m_dtTime, start) == 0, false);
            icalcomponent_add_property(event, icalproperty_new_rrule(rule));
        }
    }
    // Other calendars alert only for what this program would still show:
    // not for a reminder switched off, nor for one that is done (an alarm
    // long past would ring there at once).
    if (placed && a.m_nState != CAlarmLine::Inactive && !a.IsFinishedAt(now)) {
        // A DISPLAY alarm with a zero-duration trigger rings at DTSTART, which is why it is added
        // only when the event has a start.
        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        const std::string shown = Codec::DisplayText(a.m_strText);
        // A DISPLAY alarm needs a DESCRIPTION, so an empty shown text falls back to the program's
        // name.
        icalcomponent_add_property(
            alarm, icalproperty_new_description(shown.empty() ? "Zorvane" : shown.c_str()));
        icaltriggertype trigger;
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(event, alarm);
    }

    // The exact record follows, kind first, so the import can tell its own items apart and restore
    // every field, including the full unmasked weekday value; booleans are written as 0 or 1.
    AddX(event, P::kKind, P::kKindReminder);
    AddXTime(event, P::kTime, a.m_dtTime);
    AddXInt(event, P::kState, a.m_nState);
    AddXInt(event, P::kTimer, a.m_bTimer);
    AddXInt(event, P::kDaily, a.m_bDaily);
    AddXInt(event, P::kTimerMinutes, a.m_nTimerMinutes);
    AddXText(event, P::kSound, a.m_strSound);
    AddXInt(event, P::kShowSeconds, a.m_nShowSeconds);
    AddXInt(event, P::kShowOsd, a.m_bShowOSD);
    AddXText(event, P::kNotifier, a.m_strNotifier);
    AddXText(event, P::kWallpaper, a.m_strWallpaper);
    AddXText(event, P::kSticker, a.m_strSticker);
    AddXInt(event, P::kAfterAction, a.m_nAfterAction);
    AddXText(event, P::kProgram, a.m_strProgram);
    AddXInt(event, P::kWeekDays, a.m_nWeekDays);
    return event;
}

icalcomponent* DayNote(const CDayInfo& d) {
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    AddTitle(event, d.m_strText);

    // Day notes are all-day, so only the date part is kept; a date that cannot be represented
    // makes start invalid, which skips DTSTART, DTEND and RRULE below.
    DateTime start =
        Representable(d.m_dtDate)
            ? DateTime(d.m_dtDate.GetYear(), d.m_dtDate.GetMonth(), d.m_dtDate.GetDay())
            : DateTime::MakeInvalid();
    // The cleared rule has no frequency, and stays so for a one-time note and for weekly or
    // interval notes with values out of range; those export without RRULE.
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    switch (d.m_nRepeat) {
        case CDayInfo::Annual:
            rule = RecurrenceMapping::Yearly();
            break;
        case CDayInfo::Monthly:
            rule = RecurrenceMapping::Monthly();
            break;
        case CDayInfo::Weekly:
            // Example: m_nWeekDay 0 (Monday) maps to mask bit 1 and 6 (Sunday) to bit 0; start
            // then moves to the first such day on or after the note's date.
            if (d.m_nWeekDay >= 0 && d.m_nWeekDay <= 6) {
                // 0 Monday ... 6 Sunday here; 0 Sunday in the mask.
                const int32_t day = RecurrenceMapping::WeekDayBit((d.m_nWeekDay + 1) % 7);
                rule = RecurrenceMapping::Weekly(day);
                start = FirstMatchingDay(start, day);
            }
            break;
        case CDayInfo::Interval:
            if (d.m_nInterval >= 1 && d.m_nInterval <= 32767) {
                rule = RecurrenceMapping::EveryDays(d.m_nInterval);
            }
            break;
        default:
            break;
    }
    if (Representable(start)) {
        icalcomponent_add_property(event,
                                   icalproperty_new_dtstart(CalendarTime::Floating(start, true)));
        // DTEND is the next day, the exclusive end of an all-day event; if that day cannot be
        // represented, the event keeps only DTSTART.
        const DateTime next = CalendarTime::AddDays(start, 1);
        if (Representable(next)) {
            icalcomponent_add_property(event,
                                       icalproperty_new_dtend(CalendarTime::Floating(next, true)));
        }
        if (rule.freq != ICAL_NO_RECURRENCE) {
            RecurrenceMapping::SetEnd(rule, d.m_RepeatEnd,
                                      CalendarTime::DaysBetween(d.m_dtDate, start) == 0, true);
            icalcomponent_add_property(event, icalproperty_new_rrule(rule));
        }
    }
    // TRANSPARENT keeps the note from marking the day as busy in other calendars.
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    // Only a type inside the name table gets CATEGORIES; any other value still travels in the X
    // property below.
    if (d.m_nType >= 0 && d.m_nType < static_cast<int32_t>(std::size(kTypeNames))) {
        icalcomponent_add_property(event, icalproperty_new_categories(kTypeNames[d.m_nType]));
    }

    AddX(event, P::kKind, P::kKindDayNote);
    AddXTime(event, P::kDate, d.m_dtDate);
    AddXInt(event, P::kWeekDay, d.m_nWeekDay);
    AddXInt(event, P::kInterval, d.m_nInterval);
    AddXInt(event, P::kRepeat, d.m_nRepeat);
    AddXInt(event, P::kType, d.m_nType);
    AddXText(event, P::kWallpaper, d.m_strWallpaper);
    AddXText(event, P::kSticker, d.m_strSticker);
    AddXInt(event, P::kBlockWallpaper, d.m_bBlockWallpaper ? 1 : 0);
    return event;
}

}  // namespace

std::string CalendarExport::ToText(const CAlarmDoc& doc, const DateTime& stamp) {
    return ToText(doc, stamp, nullptr);
}

std::string CalendarExport::ToText(const CAlarmDoc& doc, const DateTime& stamp,
                                   const ItemUids* uids) {
    const ItemUids none;
    const ItemUids& own = uids != nullptr ? *uids : none;
    // Makes libical errors non-fatal, so that a refused value sets an error rather than stopping
    // the program.
    icalerror_set_errors_are_fatal(0);
    ComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent* cal = calendar.get();
    icalcomponent_add_property(cal, icalproperty_new_prodid(P::kProductId));
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_calscale("GREGORIAN"));
    AddX(cal, "X-WR-CALNAME", "Zorvane");
    // The count goes first, then each string under the prefix with a 1-based number; AddX skips
    // empty strings, while the count still includes them.
    AddXInt(cal, P::kQuickStrings, static_cast<int32_t>(doc.m_QuickStrings.size()));
    for (size_t i = 0; i < doc.m_QuickStrings.size(); ++i) {
        AddXText(cal, (P::kQuickStringPrefix + std::to_string(i + 1)).c_str(),
                 doc.m_QuickStrings[i]);
    }
    AddXText(cal, P::kDateFormat, doc.m_strDateFormat);
    AddXTime(cal, P::kCountdown, doc.m_dtCountdown);

    // DTSTAMP is written in UTC, so the local stamp is converted once for all items; the local
    // stamp itself decides which reminders count as done.
    const icaltimetype utcStamp = CalendarTime::Utc(stamp);
    // Records are matched to UIDs by position: the i-th reminder takes what ItemUids::At gives for
    // index i of the reminders list.
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        icalcomponent* event = Reminder(*doc.AlarmAt(i), stamp);
        Finish(event, "r", i, utcStamp, ItemUids::At(own.reminders, i));
        // From here the calendar owns the event and frees it with itself.
        icalcomponent_add_component(cal, event);
    }
    for (size_t i = 0; i < doc.GetDayCount(); ++i) {
        icalcomponent* event = DayNote(*doc.DayAt(i));
        Finish(event, "d", i, utcStamp, ItemUids::At(own.notes, i));
        icalcomponent_add_component(cal, event);
    }
    return Text(cal);
}

bool CalendarExport::WriteFile(const std::string& path, const CAlarmDoc& doc, const DateTime& stamp,
                               std::string* error, const ItemUids* uids) {
    std::string why;
    // The error is filled only on failure and only when a pointer is given, prefixed with the
    // path.
    if (WriteFileAtomically(path, ToText(doc, stamp, uids), &why)) {
        return true;
    }
    if (error != nullptr) {
        *error = path + ": " + why;
    }
    return false;
}
