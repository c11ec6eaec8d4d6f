/*
 * Converts between one calendar resource in iCalendar text and the program's records. It uses
 * libical for the raw properties and CalendarImport/CalendarExport for the records. Read imports
 * the text into a throwaway document, then reads acknowledgements and pending snoozes from the
 * parsed item to postpone or turn off the reminder. Write has two paths: a record of ours, or one
 * with no server copy, is exported afresh and merged with what other programs added. Another
 * program's item is patched in place (summary, time shift, alarm state) and comes back byte for
 * byte unchanged when no patch changed it.
 */
#include "interchange/calendarevent.h"

#include <libical/ical.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "interchange/calendarexport.h"
#include "interchange/calendarimport.h"
#include "interchange/calendartime.h"
#include "interchange/zorvaneproperty.h"
#include "interchange/zorvanevaluecodec.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

// Frees a component and everything beneath it. ComponentPtr owns each parsed calendar for the
// length of one call.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

constexpr const char* kMozLastAck = "X-MOZ-LASTACK";
constexpr const char* kMozSnoozeTime = "X-MOZ-SNOOZE-TIME";

ComponentPtr Parse(std::string_view text) {
    // Turns off libical's fatal-error mode so malformed text does not end the process. The view is
    // copied into a std::string because the parser needs a terminated C string.
    icalerror_set_errors_are_fatal(0);
    return ComponentPtr(icalparser_parse_string(std::string(text).c_str()));
}

// The calendar's event (or task): the item a resource holds.
icalcomponent* ItemOf(icalcomponent* calendar) {
    if (calendar == nullptr) {
        return nullptr;
    }
    if (icalcomponent_isa(calendar) == ICAL_VEVENT_COMPONENT) {
        return calendar;
    }
    // Only the first VEVENT is used, or failing that the first VTODO. The result is null when the
    // calendar holds neither.
    icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    return c != nullptr ? c : icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
}

std::string AsText(icalcomponent* c) {
    // The _r form returns a heap buffer that the caller must free.
    char* text = icalcomponent_as_ical_string_r(c);
    std::string out = text != nullptr ? text : "";
    std::free(text);
    return out;
}

const char* XName(icalproperty* p) {
    const char* name = icalproperty_get_x_name(p);
    // An unnamed X property reads as "", so the strcmp calls need no null check.
    return name != nullptr ? name : "";
}

icalproperty* FindX(icalcomponent* c, const char* name) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        if (std::strcmp(XName(p), name) == 0) {
            return p;
        }
    }
    return nullptr;
}

void RemoveAll(icalcomponent* c, icalproperty_kind kind) {
    // Always takes the first remaining property, so removal never relies on the component's
    // iterator after an element is gone.
    while (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

void RemoveX(icalcomponent* c, const char* name) {
    while (icalproperty* p = FindX(c, name)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

// A null time is never later, and any real time is later than null. Starting from null, Later(t,
// latest) therefore keeps a running maximum.
bool Later(const icaltimetype& a, const icaltimetype& b) {
    return !icaltime_is_null_time(a) && (icaltime_is_null_time(b) || icaltime_compare(a, b) > 0);
}

// The latest acknowledgement an item carries, in UTC; null when none.
icaltimetype LatestAck(icalcomponent* item) {
    icaltimetype latest = icaltime_null_time();
    if (item == nullptr) {
        return latest;
    }
    for (icalcomponent* alarm = icalcomponent_get_first_component(item, ICAL_VALARM_COMPONENT);
         alarm; alarm = icalcomponent_get_next_component(item, ICAL_VALARM_COMPONENT)) {
        if (icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_ACKNOWLEDGED_PROPERTY)) {
            const icaltimetype t = icalproperty_get_acknowledged(p);
            if (Later(t, latest)) {
                latest = t;
            }
        }
    }
    // The X- value counts only when it parses as a UTC time.
    if (icalproperty* p = FindX(item, kMozLastAck)) {
        const char* value = icalproperty_get_x(p);
        const icaltimetype t = icaltime_from_string(value != nullptr ? value : "");
        if (!icaltime_is_null_time(t) && icaltime_is_utc(t) && Later(t, latest)) {
            latest = t;
        }
    }
    return latest;
}

// Whether an alarm is a snooze of another (RFC 9074).
bool IsSnooze(icalcomponent* alarm) {
    for (icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_RELATEDTO_PROPERTY); p;
         p = icalcomponent_get_next_property(alarm, ICAL_RELATEDTO_PROPERTY)) {
        // Looks for RELTYPE=SNOOZE in the property's serialized text rather than among its
        // parameters.
        char* text = icalproperty_as_ical_string_r(p);
        const bool snooze = text != nullptr && std::strstr(text, "RELTYPE=SNOOZE") != nullptr;
        std::free(text);
        if (snooze) {
            return true;
        }
    }
    return false;
}

icaltimetype AlarmAck(icalcomponent* alarm) {
    icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_ACKNOWLEDGED_PROPERTY);
    return p != nullptr ? icalproperty_get_acknowledged(p) : icaltime_null_time();
}

// The moment of the latest snooze not yet acknowledged, UTC; null when none.
icaltimetype PendingSnooze(icalcomponent* item) {
    icaltimetype latest = icaltime_null_time();
    for (icalcomponent* alarm = icalcomponent_get_first_component(item, ICAL_VALARM_COMPONENT);
         alarm; alarm = icalcomponent_get_next_component(item, ICAL_VALARM_COMPONENT)) {
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        // Only an absolute trigger carries a time here; a relative one gives a null time and is
        // passed over.
        if (!IsSnooze(alarm) || trigger == nullptr) {
            continue;
        }
        const icaltimetype at = icalproperty_get_trigger(trigger).time;
        const icaltimetype ack = AlarmAck(alarm);
        // A snooze is pending while it has no acknowledgement or one earlier than its moment. A
        // snooze at 10:00Z acknowledged at 09:55Z is pending; acknowledged at 10:00Z, the compare
        // gives 0 and it counts as answered.
        if (!icaltime_is_null_time(at) && Later(at, latest) &&
            (icaltime_is_null_time(ack) || icaltime_compare(ack, at) < 0)) {
            latest = at;
        }
    }
    // The X-MOZ-SNOOZE-TIME fallback is used only when no snooze alarm is pending. It is measured
    // against the item's latest acknowledgement, not against a per-alarm one.
    if (icaltime_is_null_time(latest)) {
        // Another calendar program says it only so.
        if (icalproperty* p = FindX(item, kMozSnoozeTime)) {
            const char* value = icalproperty_get_x(p);
            const icaltimetype t = icaltime_from_string(value != nullptr ? value : "");
            const icaltimetype ack = LatestAck(item);
            if (!icaltime_is_null_time(t) && icaltime_is_utc(t) &&
                (icaltime_is_null_time(ack) || icaltime_compare(ack, t) < 0)) {
                latest = t;
            }
        }
    }
    return latest;
}

void SetX(icalcomponent* c, const char* name, const char* value) {
    // Every property of that name is replaced by a single new one.
    RemoveX(c, name);
    icalproperty* p = icalproperty_new_x(value);
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

// Replaces the item's snoozes with one that rings at `until` (UTC): a new
// alarm related to the first of the item's own (which gets a UID for it
// when it has none), and X-MOZ-SNOOZE-TIME.
void SetSnooze(icalcomponent* item, const std::string& uid, const icaltimetype& until) {
    std::vector<icalcomponent*> old;
    icalcomponent* original = nullptr;
    // Snoozes are collected during the walk and freed after it, since removing while iterating
    // would disturb the component's iterator. The first non-snooze alarm becomes the one the new
    // snooze relates to.
    for (icalcomponent* alarm = icalcomponent_get_first_component(item, ICAL_VALARM_COMPONENT);
         alarm; alarm = icalcomponent_get_next_component(item, ICAL_VALARM_COMPONENT)) {
        if (IsSnooze(alarm)) {
            old.push_back(alarm);
        } else if (original == nullptr) {
            original = alarm;
        }
    }
    for (icalcomponent* alarm : old) {
        icalcomponent_remove_component(item, alarm);
        icalcomponent_free(alarm);
    }
    if (original == nullptr) {
        // The occurrence's own alarm was left out because its moment has
        // passed (a missed reminder put off later); the snooze still has to
        // name the alarm it stands for, so that one comes back, answered.
        original = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(original, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        const char* summary = icalcomponent_get_summary(item);
        icalcomponent_add_property(
            original, icalproperty_new_description(summary != nullptr ? summary : "Zorvane"));
        // A relative trigger with a zero duration makes the rebuilt alarm ring at the item's
        // start. SetAck later answers it like any non-snooze alarm.
        icaltriggertype atStart;
        atStart.time = icaltime_null_time();
        atStart.duration = icaldurationtype_null_duration();
        icalcomponent_add_property(original, icalproperty_new_trigger(atStart));
        icalcomponent_add_component(item, original);
    }
    const char* originalUid = icalcomponent_get_uid(original);
    std::string related = originalUid != nullptr ? originalUid : "";
    if (related.empty()) {
        // Example: the record UID "abc" gives the alarm UID "abc-alarm", which the snooze's
        // RELATED-TO then names.
        related = uid + "-alarm";
        icalcomponent_add_property(original, icalproperty_new_uid(related.c_str()));
    }
    // The clone keeps the original's action, description and other fields. Its UID, trigger,
    // acknowledgement and relation are stripped and replaced below.
    icalcomponent* snooze = icalcomponent_new_clone(original);
    RemoveAll(snooze, ICAL_UID_PROPERTY);
    RemoveAll(snooze, ICAL_TRIGGER_PROPERTY);
    RemoveAll(snooze, ICAL_ACKNOWLEDGED_PROPERTY);
    RemoveAll(snooze, ICAL_RELATEDTO_PROPERTY);
    // libical owns the returned text, so it is copied into stamp at once. The same stamp feeds the
    // snooze UID (uid + "-snooze-" + stamp) and X-MOZ-SNOOZE-TIME.
    const std::string stamp = icaltime_as_ical_string(until);
    icalcomponent_add_property(snooze, icalproperty_new_uid((uid + "-snooze-" + stamp).c_str()));
    icaltriggertype trigger;
    trigger.time = until;
    trigger.duration = icaldurationtype_null_duration();
    icalcomponent_add_property(snooze, icalproperty_new_trigger(trigger));
    icalproperty* relatedTo = icalproperty_new_relatedto(related.c_str());
    icalproperty_add_parameter(relatedTo, icalparameter_new_from_string("RELTYPE=SNOOZE"));
    icalcomponent_add_property(snooze, relatedTo);
    icalcomponent_add_component(item, snooze);
    SetX(item, kMozSnoozeTime, stamp.c_str());
}

// Writes the acknowledgement `ack` (UTC) on every alarm of the item and as
// X-MOZ-LASTACK on the item.
void SetAck(icalcomponent* item, const icaltimetype& ack) {
    // A null acknowledgement writes nothing and leaves the item's existing marks as they are.
    if (icaltime_is_null_time(ack)) {
        return;
    }
    for (icalcomponent* alarm = icalcomponent_get_first_component(item, ICAL_VALARM_COMPONENT);
         alarm; alarm = icalcomponent_get_next_component(item, ICAL_VALARM_COMPONENT)) {
        if (IsSnooze(alarm)) {
            // A snooze is answered once it has rung, not before.
            icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
            const icaltimetype at =
                trigger != nullptr ? icalproperty_get_trigger(trigger).time : icaltime_null_time();
            // A snooze with no absolute moment, or with a moment after ack, is left unanswered so
            // that it still rings.
            if (icaltime_is_null_time(at) || icaltime_compare(at, ack) > 0) {
                continue;
            }
        }
        // Any earlier acknowledgement on the alarm is replaced rather than joined by a second one.
        RemoveAll(alarm, ICAL_ACKNOWLEDGED_PROPERTY);
        icalcomponent_add_property(alarm, icalproperty_new_acknowledged(ack));
    }
    RemoveX(item, kMozLastAck);
    icalproperty* p = icalproperty_new_x(icaltime_as_ical_string(ack));
    icalproperty_set_x_name(p, kMozLastAck);
    icalcomponent_add_property(item, p);
}

// Whether the record stands turned off in the window it is in now. Outside
// its window the finished state says nothing about this reminder: while any
// alarm is in progress the engine marks finished every reminder whose window
// lies behind, and arms them again when it ends; sent as acknowledgements,
// those marks would go out for every past reminder at each alarm.
bool TurnedOffNow(const CAlarmLine& a, const DateTime& now) {
    return a.m_nState == CAlarmLine::Fired && a.IsActiveAt(now);
}

// An acknowledgement from the server that covers the occurrence showing now
// turns it off here.
void StopAcknowledged(CAlarmLine& a, const DateTime& acknowledged, const DateTime& now) {
    if (a.m_nState == CAlarmLine::Armed && a.IsActiveAt(now) &&
        !(acknowledged < a.GetAlarmTime(now))) {
        a.m_nState = CAlarmLine::Fired;
    }
}

// The acknowledgement to write: the record's turn-off (now), else the one
// the server's copy already has.
icaltimetype AckToWrite(const CAlarmLine* a, const DateTime& now, icalcomponent* baseItem,
                        bool otherTurnedOff) {
    // Starts from the server's latest acknowledgement and only ever raises it to now, never lowers
    // it. With neither a turn-off nor a server mark the result is null, and SetAck then writes
    // nothing.
    icaltimetype ack = LatestAck(baseItem);
    if (otherTurnedOff || (a != nullptr && TurnedOffNow(*a, now))) {
        const icaltimetype turnedOff = CalendarTime::Utc(now);
        if (Later(turnedOff, ack)) {
            ack = turnedOff;
        }
    }
    return ack;
}

void SetStamp(icalcomponent* item, const DateTime& now) {
    // Leaves exactly one DTSTAMP, set to now in UTC.
    RemoveAll(item, ICAL_DTSTAMP_PROPERTY);
    icalcomponent_add_property(item, icalproperty_new_dtstamp(CalendarTime::Utc(now)));
}

// Whether a record can say everything that matters of another program's
// item: no zones, no attendees, no repeats but daily or weekly.
bool Representable(icalcomponent* item) {
    if (icalcomponent_get_first_property(item, ICAL_ATTENDEE_PROPERTY) != nullptr ||
        icalcomponent_get_first_property(item, ICAL_RDATE_PROPERTY) != nullptr ||
        icalcomponent_get_first_property(item, ICAL_EXDATE_PROPERTY) != nullptr) {
        return false;
    }
    // A TZID parameter on the start, end or due property is enough to rule the item out.
    for (icalproperty_kind kind : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DUE_PROPERTY}) {
        icalproperty* p = icalcomponent_get_first_property(item, kind);
        if (p != nullptr && icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) != nullptr) {
            return false;
        }
    }
    // ICAL_RECURRENCE_ARRAY_MAX in the first slot marks an empty BY list. Any BYMONTH, BYMONTHDAY,
    // BYSETPOS or BYYEARDAY therefore rejects the item, while BYDAY passes. An interval of 0 or 1
    // passes and 2 or more does not, and a second RRULE also rejects it.
    int rules = 0;
    for (icalproperty* p = icalcomponent_get_first_property(item, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(item, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype r = icalproperty_get_rrule(p);
        if (++rules > 1 || (r.freq != ICAL_DAILY_RECURRENCE && r.freq != ICAL_WEEKLY_RECURRENCE) ||
            r.interval > 1 || r.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX ||
            r.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
            r.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX ||
            r.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX) {
            return false;
        }
    }
    return true;
}

// Keeps what another program added to the server's copy of one of ours:
// properties of kinds the new copy lacks (a description, a location, its
// own X- properties).
void KeepOthersFields(icalcomponent* item, icalcomponent* baseItem) {
    if (baseItem == nullptr) {
        return;
    }
    for (icalproperty* p = icalcomponent_get_first_property(baseItem, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(baseItem, ICAL_ANY_PROPERTY)) {
        const icalproperty_kind kind = icalproperty_isa(p);
        if (kind == ICAL_X_PROPERTY) {
            // Skipped here: our own prefixed X- fields (the 10 is the prefix length), the two
            // X-MOZ ones that SetAlarmState writes itself, and names the new copy already carries.
            const char* name = XName(p);
            if (std::strncmp(name, "X-ZORVANE-", 10) == 0 || std::strcmp(name, kMozLastAck) == 0 ||
                std::strcmp(name, kMozSnoozeTime) == 0 || FindX(item, name) != nullptr) {
                continue;
            }
        } else if (kind == ICAL_DTSTAMP_PROPERTY ||
                   icalcomponent_get_first_property(item, kind) != nullptr) {
            continue;
        }
        icalcomponent_add_property(item, icalproperty_new_clone(p));
    }
}

// Moves the item's start and end by `seconds`.
void Shift(icalcomponent* item, int64_t seconds) {
    for (icalproperty_kind kind : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DUE_PROPERTY}) {
        if (icalproperty* p = icalcomponent_get_first_property(item, kind)) {
            icaltimetype t = icalproperty_get_datetime_with_component(p, item);
            // An all-day value moves by whole days, the seconds divided by 86400 and truncated
            // toward zero. So 90000 s moves it one day and 43200 s not at all. A timed value moves
            // by the seconds themselves.
            if (t.is_date) {
                icaltime_adjust(&t, static_cast<int>(seconds / 86400), 0, 0, 0);
            } else {
                icaltime_adjust(&t, 0, 0, 0, static_cast<int>(seconds));
            }
            // Only the first property of each kind is moved.
            icalvalue_set_datetime(icalproperty_get_value(p), t);
        }
    }
}

int64_t SecondsBetween(const DateTime& from, const DateTime& to) {
    // OLE times count days, so the difference times 86400 gives seconds, rounded to the nearest:
    // half a day gives 43200.
    return std::llround((to.ole() - from.ole()) * 86400.0);
}

void SetSummary(icalcomponent* item, const std::string& text) {
    RemoveAll(item, ICAL_SUMMARY_PROPERTY);
    // Uses the shown form of the text. When that form is empty, the item is left with no SUMMARY
    // at all.
    const std::string shown = ZorvaneValueCodec::DisplayText(text);
    if (!shown.empty()) {
        icalcomponent_add_property(item, icalproperty_new_summary(shown.c_str()));
    }
}

// Drops the document's own values from a one-record export: a resource is
// one item, not a document.
void DropDocumentValues(icalcomponent* calendar) {
    std::vector<icalproperty*> drop;
    // The properties are collected first and removed afterwards. Only the calendar's own X
    // properties go; the item's stay.
    for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        drop.push_back(p);
    }
    for (icalproperty* p : drop) {
        icalcomponent_remove_property(calendar, p);
        icalproperty_free(p);
    }
}

// The patched copy of another program's item with a new DTSTAMP; `base`
// itself, byte for byte, when the patches changed nothing.
std::string Stamped(icalcomponent* calendar, icalcomponent* item, const std::string& before,
                    const std::string& base, const DateTime& now) {
    // Compares the whole serialized calendar. An unchanged one returns `base` itself rather than
    // libical's re-serialization, so formatting differences never make it look changed.
    if (AsText(calendar) == before) {
        return base;
    }
    SetStamp(item, now);
    return AsText(calendar);
}

// The acknowledgement and the snooze a reminder's resource carries.
void SetAlarmState(icalcomponent* item, const std::string& uid, const CAlarmLine* a,
                   const DateTime& now, icalcomponent* baseItem, const DateTime& snoozedUntil,
                   bool otherTurnedOff = false) {
    icaltimetype ack = AckToWrite(a, now, baseItem, otherTurnedOff);
    if (snoozedUntil.IsValid()) {
        // Postponing answers the alarm that rang.
        const icaltimetype postponed = CalendarTime::Utc(now);
        // Example: a server acknowledgement earlier than now is raised to now; a later one is kept
        // as it is.
        ack = Later(postponed, ack) ? postponed : ack;
        SetSnooze(item, uid, CalendarTime::Utc(snoozedUntil));
    }
    SetAck(item, ack);
}

template <typename Record>
std::string WriteOwn(const Record& record, const std::string& uid, const DateTime& now,
                     icalcomponent* baseItem, const CAlarmLine* reminder,
                     const DateTime& snoozedUntil) {
    // Builds a document of one record on a clock fixed at now. The export then describes exactly
    // this record, at this moment, under the caller's UID.
    ManualClock clock(now);
    CAlarmDoc doc(clock);
    ItemUids uids;
    if constexpr (std::is_same_v<Record, CAlarmLine>) {
        doc.AddAlarm(record);
        uids.reminders.push_back(uid);
    } else {
        doc.AddDay(record);
        uids.notes.push_back(uid);
    }
    ComponentPtr calendar = Parse(CalendarExport::ToText(doc, now, &uids));
    // After the calendar-level values go, the item receives the fields other programs added, then
    // its alarm state, with baseItem as the source of earlier acknowledgements.
    DropDocumentValues(calendar.get());
    icalcomponent* item = ItemOf(calendar.get());
    KeepOthersFields(item, baseItem);
    // For a day note, `reminder` is null and snoozedUntil invalid, so only the server's own
    // acknowledgement is carried over.
    SetAlarmState(item, uid, reminder, now, baseItem, snoozedUntil);
    return AsText(calendar.get());
}

}  // namespace

CalendarEvent::Item CalendarEvent::Read(std::string_view resource, const DateTime& now) {
    Item out;
    ManualClock clock(now);
    CAlarmDoc doc(clock);
    CalendarImport::Options options;
    options.now = now;
    // The import both checks the text and turns it into records. Its error comes back in out.error
    // with ok left false.
    const CalendarImport::Result result = CalendarImport::FromText(resource, doc, options);
    if (!result.ok) {
        out.error = result.error;
        return out;
    }
    // The text is parsed a second time for the raw properties that the records do not hold.
    ComponentPtr calendar = Parse(resource);
    icalcomponent* item = ItemOf(calendar.get());
    if (item == nullptr) {
        out.error = "the resource holds no event";
        return out;
    }
    const char* uid = icalcomponent_get_uid(item);
    out.uid = uid != nullptr ? uid : "";
    // The item is ours exactly when it carries the ZorvaneProperty::kKind X property. Our own
    // items always count as representable.
    out.own = FindX(item, ZorvaneProperty::kKind) != nullptr;
    out.representable = out.own || Representable(item);
    const icaltimetype ack = LatestAck(item);
    if (!icaltime_is_null_time(ack)) {
        out.acknowledged = CalendarTime::ToLocal(ack, icaltimezone_get_utc_timezone());
    }
    // When the item yields reminders, its day notes are not looked at.
    if (doc.GetAlarmCount() > 0) {
        out.reminder = *doc.AlarmAt(0);
        CAlarmLine& a = *out.reminder;
        // Postponed elsewhere: it rings here at the new moment, as a
        // postponement here would make it.
        const icaltimetype snooze = PendingSnooze(item);
        if (!icaltime_is_null_time(snooze)) {
            // snoozedFrom keeps the original moment. Only the first reminder is moved to the
            // snooze time; the others keep their own.
            out.snoozedFrom = a.m_dtTime;
            out.snoozedUntil = CalendarTime::ToLocal(snooze, icaltimezone_get_utc_timezone());
            a.m_dtTime = out.snoozedUntil;
        }
        for (size_t i = 1; i < doc.GetAlarmCount(); ++i) {
            out.moreReminders.push_back(*doc.AlarmAt(i));
        }
        // Turned off elsewhere: the occurrence showing now stops here.
        if (out.acknowledged.IsValid()) {
            // The same acknowledgement is tested against the first reminder and each further one.
            StopAcknowledged(a, out.acknowledged, now);
            for (CAlarmLine& more : out.moreReminders) {
                StopAcknowledged(more, out.acknowledged, now);
            }
        }
    } else if (doc.GetDayCount() > 0) {
        out.note = *doc.DayAt(0);
        for (size_t i = 1; i < doc.GetDayCount(); ++i) {
            out.moreNotes.push_back(*doc.DayAt(i));
        }
    } else {
        out.error = "the event gives neither a reminder nor a day note";
        return out;
    }
    out.ok = true;
    return out;
}

std::string CalendarEvent::Write(const CAlarmLine& a, const std::string& uid, const DateTime& now,
                                 const std::string& base, bool foreign,
                                 const DateTime& snoozedUntil, bool otherTurnedOff) {
    // An empty base gives no component, so baseItem is null and the record is exported afresh.
    ComponentPtr baseCalendar = base.empty() ? nullptr : Parse(base);
    icalcomponent* baseItem = ItemOf(baseCalendar.get());
    if (!foreign || baseItem == nullptr) {
        return WriteOwn(a, uid, now, baseItem, &a, snoozedUntil);
    }
    // The calendar is serialized before any patch, so that Stamped can tell whether anything
    // changed.
    const std::string before = AsText(baseCalendar.get());
    if (Representable(baseItem)) {
        // The base's own reminder is read for comparison. A text difference rewrites SUMMARY, and
        // a time difference shifts start, end and due by that many seconds. An unrepresentable
        // item keeps its times and summary, and only its alarm state may change.
        const Item was = Read(base, now);
        if (was.reminder) {
            if (was.reminder->m_strText != a.m_strText) {
                SetSummary(baseItem, a.m_strText);
            }
            Shift(baseItem, SecondsBetween(was.reminder->m_dtTime, a.m_dtTime));
        }
    }
    // The copy is patched in place: a snooze the server has already stays.
    if (snoozedUntil.IsValid() || !icaltime_is_null_time(PendingSnooze(baseItem)) ||
        TurnedOffNow(a, now) || otherTurnedOff) {
        // baseItem is both the target and the source, so its own acknowledgements feed AckToWrite
        // before being replaced.
        SetAlarmState(baseItem, uid, &a, now, baseItem, snoozedUntil, otherTurnedOff);
    }
    return Stamped(baseCalendar.get(), baseItem, before, base, now);
}

std::string CalendarEvent::Write(const CDayInfo& d, const std::string& uid, const DateTime& now,
                                 const std::string& base, bool foreign) {
    ComponentPtr baseCalendar = base.empty() ? nullptr : Parse(base);
    icalcomponent* baseItem = ItemOf(baseCalendar.get());
    if (!foreign || baseItem == nullptr) {
        // A day note carries no alarm state, hence a null reminder and an invalid snooze.
        return WriteOwn(d, uid, now, baseItem, nullptr, DateTime::MakeInvalid());
    }
    const std::string before = AsText(baseCalendar.get());
    if (Representable(baseItem)) {
        const Item was = Read(base, now);
        if (was.note) {
            if (was.note->m_strText != d.m_strText) {
                SetSummary(baseItem, d.m_strText);
            }
            Shift(baseItem, SecondsBetween(was.note->m_dtDate, d.m_dtDate));
        }
    }
    // A foreign note that is not representable receives no patch, so `base` comes back exactly as
    // given.
    return Stamped(baseCalendar.get(), baseItem, before, base, now);
}

std::string CalendarEvent::Title(const Item& item) {
    // Gives the reminder's text, else the note's text, else the UID, which is "" when the item had
    // none.
    if (item.reminder) {
        return item.reminder->m_strText;
    }
    return item.note ? item.note->m_strText : item.uid;
}
