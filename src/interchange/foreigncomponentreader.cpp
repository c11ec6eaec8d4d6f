/*
 * Turns one iCalendar VEVENT or VTODO into the document's records: reminders (CAlarmLine) for its
 * usable VALARMs or a task's due moment, otherwise day notes (CDayInfo). Read collects everything
 * into an Item (title, kind, start or due, the end's distance, the first RRULE and its shape),
 * then hands it to ReadAlarms, AddReminders or AddDayNotes in that order of preference.
 * Item::Report records each issue in the shared ImportSummary at most once per item. Series that a
 * record cannot express are placed by walking libical's recurrence iterator (Walk, NextMoment,
 * LastMoment), bounded by the budget m_occurrencesLeft, shared by all walks of this reader, and by
 * the progress object's cancel flag. Results go into the caller's ImportedRecords.
 */
#include "interchange/foreigncomponentreader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>

#include "interchange/importprogress.h"
#include "interchange/recurrencemapping.h"
#include "interchange/zorvanevaluecodec.h"
#include "model/alarmdoc.h"
#include "model/alarmline.h"
#include "model/utf8.h"

namespace {

using Issue = ImportSummary::Issue;
using Shape = RecurrenceMapping::Shape;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Lengths are checked first, then bytes are folded one by one with std::tolower, so only
    // single-byte letters compare alike.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    // Blanks are dropped from both ends; a string of blanks only becomes empty.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

// The value of the first property of `kind`, unescaped.
const char* PropertyText(icalcomponent* c, icalproperty_kind kind) {
    // No property, or a property without a value, gives nullptr, which callers treat as an empty
    // text.
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    icalvalue* v = p != nullptr ? icalproperty_get_value(p) : nullptr;
    if (v == nullptr) {
        return nullptr;
    }
    // Only a TEXT value comes back unescaped; any other type is libical's string form of the
    // value.
    return icalvalue_isa(v) == ICAL_TEXT_VALUE ? icalvalue_get_text(v)
                                               : icalproperty_get_value_as_string(p);
}

// The day a note of the categories' kind is; a note when none is known.
int32_t TypeFromCategories(icalcomponent* c) {
    // Several names map to one type ("Birthday" and "Anniversary" both give Anniversary); names
    // are matched ignoring case.
    static const std::pair<const char*, int32_t> kNames[] = {
        {"Note", CDayInfo::Note},
        {"Anniversary", CDayInfo::Anniversary},
        {"Birthday", CDayInfo::Anniversary},
        {"Weekend", CDayInfo::Weekend},
        {"Holiday", CDayInfo::Holiday},
        {"Holidays", CDayInfo::Holiday},
        {"Day Off", CDayInfo::DayOff},
        {"TO DO", CDayInfo::ToDo},
        {"To-Do", CDayInfo::ToDo},
    };
    // Every CATEGORIES property is scanned in turn, and the first known name found anywhere wins.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_CATEGORIES_PROPERTY)) {
        const char* value = icalproperty_get_categories(p);
        std::string_view rest = value != nullptr ? value : "";
        // Each comma-separated name is trimmed before matching: "Work, holiday" skips "Work" and
        // returns Holiday on "holiday".
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            const std::string_view name = Trim(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            for (const auto& [known, type] : kNames) {
                if (EqualsIgnoringCase(name, known)) {
                    return type;
                }
            }
        }
    }
    // No CATEGORIES, or none with a known name.
    return CDayInfo::Note;
}

// A local file named by a file: URL, or nothing.
std::string LocalFile(const char* url) {
    std::string_view u = url != nullptr ? url : "";
    // The scheme is matched ignoring case; a shorter string or any other scheme gives an empty
    // result.
    if (u.size() < 7 || !EqualsIgnoringCase(u.substr(0, 7), "file://")) {
        return {};
    }
    u.remove_prefix(7);
    if (u.starts_with("localhost/")) {
        u.remove_prefix(9);
    }
    if (!u.starts_with("/")) {
        return {};
    }
    std::string path;
    for (size_t i = 0; i < u.size(); ++i) {
        // Percent escapes are decoded only when two hex digits follow: "%20" becomes a blank,
        // while a lone "%" or "%zz" is kept as it stands.
        if (u[i] == '%' && i + 2 < u.size() &&
            std::isxdigit(static_cast<unsigned char>(u[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(u[i + 2]))) {
            path.push_back(static_cast<char>(
                std::strtol(std::string(u.substr(i + 1, 2)).c_str(), nullptr, 16)));
            i += 2;
        } else {
            path.push_back(u[i]);
        }
    }
    // The path goes through CleanText, so it is trimmed and held to the same length as any other
    // text.
    return ForeignComponentReader::CleanText(path.c_str());
}

int64_t Seconds(const icaldurationtype& d) {
    // A day counts as 86400 seconds here: P1DT2H gives 93600, and a negative duration negates the
    // whole sum.
    const int64_t s = (static_cast<int64_t>(d.weeks) * 7 + d.days) * 86400 +
                      static_cast<int64_t>(d.hours) * 3600 + static_cast<int64_t>(d.minutes) * 60 +
                      d.seconds;
    return d.is_neg ? -s : s;
}

DateTime DateOf(const DateTime& moment) {
    return DateTime(moment.GetYear(), moment.GetMonth(), moment.GetDay());
}

// The calendar date of a time's own fields, whatever its zone.
DateTime FieldDate(const icaltimetype& t) {
    return DateTime(t.year, t.month, t.day);
}

int WeekDayOf(const DateTime& date) {
    // GetDayOfWeek counts from 1; the result runs 0 to 6.
    return date.GetDayOfWeek() - 1;  // 0 Sunday
}

struct IteratorDeleter {
    // Frees libical's iterator when an IteratorPtr goes out of scope, including on Walk's early
    // returns.
    void operator()(icalrecur_iterator* it) const { icalrecur_iterator_free(it); }
};
using IteratorPtr = std::unique_ptr<icalrecur_iterator, IteratorDeleter>;

}  // namespace

// Everything read from one component that the adding steps need; component and calendar are
// libical's pointers, not owned here.
struct ForeignComponentReader::Item {
    icalcomponent* component = nullptr;
    icalcomponent* calendar = nullptr;
    bool todo = false;
    std::string subject;
    std::string text;
    // The start of the first occurrence (a task without a start: its due).
    CalendarTime::Stamp anchor;
    // The anchor as a local moment; stays invalid when there is no anchor.
    DateTime anchorLocal = DateTime::MakeInvalid();
    // How far each occurrence's end lies from its start: whole days for
    // dates, exact seconds for times.
    int64_t endDays = 0;
    int64_t endSeconds = 0;
    // Set only when an anchor exists, since an occurrence can only be placed from one.
    bool hasRule = false;
    icalrecurrencetype rule{};
    // RecurrenceMapping's classification of `rule` against the anchor; meaningful only when
    // hasRule is set.
    Shape shape;
    int32_t type = CDayInfo::Note;
    // The issues already reported for this item.
    std::set<Issue> reported;

    void Report(ImportSummary& summary, Issue issue, std::string detail = {}) {
        // A second report of the same issue is dropped with its detail, so a second unknown TZID
        // is not named.
        if (reported.insert(issue).second) {
            summary.Add(issue, subject, std::move(detail));
        }
    }
};

// Where one reminder falls: either a fixed moment or an offset from the occurrence's start or end;
// repeatIndex picks which REPEAT copy, each repeatSeconds after the one before. A default Trigger
// is the occurrence's start itself.
struct ForeignComponentReader::Trigger {
    bool absolute = false;
    DateTime moment = DateTime::MakeInvalid();  // an absolute trigger's
    bool fromEnd = false;
    // A relative trigger's duration, signed by is_neg.
    icaldurationtype offset = icaldurationtype_null_duration();
    int64_t repeatSeconds = 0;
    int repeatIndex = 0;
};

// Only references are kept, so the document, summary, output and progress must outlive the reader.
ForeignComponentReader::ForeignComponentReader(const CAlarmDoc& doc, const DateTime& now,
                                               ImportSummary& summary, ImportedRecords& out,
                                               const ImportProgress& progress)
    : m_doc(doc), m_now(now), m_summary(summary), m_out(out), m_progress(progress) {}

// A null text reads as empty. Only the first kLooked bytes are decoded, newlines and tabs become
// blanks, and the trimmed result is fitted by CAlarmLine::FittingText.
std::string ForeignComponentReader::CleanText(const char* text) {
    // Room for the blanks and marks that cleaning drops.
    constexpr size_t kLooked = CAlarmLine::kMaxTextLength + 1024;
    const std::string_view raw = text != nullptr ? text : "";
    // Cutting before decoding bounds the work spent on a long description; the cut length comes
    // from Utf8Prefix.
    std::string clean = ZorvaneValueCodec::DisplayText(raw.substr(0, Utf8Prefix(raw, kLooked)));
    std::replace_if(
        clean.begin(), clean.end(), [](char c) { return c == '\n' || c == '\t'; }, ' ');
    return CAlarmLine::FittingText(std::string(Trim(clean)));
}

// The label an issue is filed under: SUMMARY, else UID, else the component's kind name, in double
// quotes.
std::string ForeignComponentReader::Subject(icalcomponent* component) {
    std::string subject = CleanText(PropertyText(component, ICAL_SUMMARY_PROPERTY));
    if (subject.empty()) {
        subject = CleanText(PropertyText(component, ICAL_UID_PROPERTY));
    }
    if (subject.empty()) {
        subject = KindName(component);
    }
    // A subject over kMaxSubjectLength keeps one character fewer than the limit and gets an
    // ellipsis, so the result is exactly the limit long.
    if (Utf8Prefix(subject, kMaxSubjectLength) != subject.size()) {
        subject.resize(Utf8Prefix(subject, kMaxSubjectLength - 1));
        subject += "\u2026";
    }
    return "\"" + subject + "\"";
}

std::string ForeignComponentReader::KindName(icalcomponent* component) {
    // Gives names such as "VEVENT"; a null or empty name becomes "component".
    const char* name = icalcomponent_kind_to_string(icalcomponent_isa(component));
    return name != nullptr && *name != '\0' ? name : "component";
}

void ForeignComponentReader::Read(icalcomponent* component, icalcomponent* calendar) {
    Item item;
    item.component = component;
    item.calendar = calendar;
    item.todo = icalcomponent_isa(component) == ICAL_VTODO_COMPONENT;
    item.subject = Subject(component);

    // An item with RECURRENCE-ID is a changed single occurrence of another series; it is reported
    // and skipped. The three checks here each return, so an item gets at most one of
    // ChangedOccurrence, Cancelled and Completed.
    if (icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY) != nullptr) {
        item.Report(m_summary, Issue::ChangedOccurrence);
        return;
    }
    icalproperty* status = icalcomponent_get_first_property(component, ICAL_STATUS_PROPERTY);
    const icalproperty_status state =
        status != nullptr ? icalproperty_get_status(status) : ICAL_STATUS_NONE;
    if (state == ICAL_STATUS_CANCELLED) {
        item.Report(m_summary, Issue::Cancelled);
        return;
    }
    icalproperty* percent =
        icalcomponent_get_first_property(component, ICAL_PERCENTCOMPLETE_PROPERTY);
    // A task counts as done on STATUS:COMPLETED, on any COMPLETED property, or on PERCENT-COMPLETE
    // of 100 or more; events are not checked.
    if (item.todo &&
        (state == ICAL_STATUS_COMPLETED ||
         icalcomponent_get_first_property(component, ICAL_COMPLETED_PROPERTY) != nullptr ||
         (percent != nullptr && icalproperty_get_percentcomplete(percent) >= 100))) {
        item.Report(m_summary, Issue::Completed);
        return;
    }

    // The title; a description stands in for a missing one.
    item.text = CleanText(PropertyText(component, ICAL_SUMMARY_PROPERTY));
    const std::string description = CleanText(PropertyText(component, ICAL_DESCRIPTION_PROPERTY));
    const std::string location = CleanText(PropertyText(component, ICAL_LOCATION_PROPERTY));
    if (item.text.empty()) {
        // The raw description is cut at its first newline before cleaning: "Call back\nDetails
        // follow" gives "Call back".
        const char* raw = PropertyText(component, ICAL_DESCRIPTION_PROPERTY);
        const std::string_view all = raw != nullptr ? raw : "";
        item.text = CleanText(std::string(all.substr(0, all.find('\n'))).c_str());
    }
    // A description that says more than the title, or any location, is not kept in the records, so
    // it is reported.
    if ((!description.empty() && description != item.text) || !location.empty()) {
        item.Report(m_summary, Issue::Details);
    }
    item.type = item.todo ? CDayInfo::ToDo : TypeFromCategories(component);

    const CalendarTime::Stamp start =
        CalendarTime::Read(component, ICAL_DTSTART_PROPERTY, calendar);
    // For a task the end is its due and an event's due stays empty; for an event the end is DTEND.
    const CalendarTime::Stamp due = item.todo
                                        ? CalendarTime::Read(component, ICAL_DUE_PROPERTY, calendar)
                                        : CalendarTime::Stamp();
    const CalendarTime::Stamp end =
        item.todo ? due : CalendarTime::Read(component, ICAL_DTEND_PROPERTY, calendar);
    // Each stamp may name an unknown zone, but Report keeps only the first TZID.
    for (const CalendarTime::Stamp* s : {&start, &due, &end}) {
        if (s->unknownZone) {
            item.Report(m_summary, Issue::UnknownTimeZone, s->tzid);
        }
    }
    // The start, else a task's due; neither present leaves the anchor absent.
    item.anchor = start.present ? start : due;
    if (item.anchor.present) {
        item.anchorLocal = CalendarTime::ToLocal(item.anchor);
        // An anchor outside the document's years ends the item here, before any end, rule or alarm
        // is read.
        if (!item.anchorLocal.IsValid()) {
            item.Report(m_summary, Issue::OutOfRange);
            return;
        }
    }

    // Where the end lies: DTEND or DUE, else DURATION, else a day for a date.
    if (start.present && end.present) {
        const DateTime endLocal = CalendarTime::ToLocal(end);
        // Two dates give whole days: a DTEND date three days after the DTSTART date gives endDays
        // 3. An end before the start clamps to 0.
        if (start.IsDate() && end.IsDate()) {
            item.endDays =
                std::max<int64_t>(0, CalendarTime::DaysBetween(item.anchorLocal, endLocal));
        } else if (endLocal.IsValid()) {
            item.endSeconds = std::max<int64_t>(
                0, static_cast<int64_t>(endLocal.ToTimeT() - item.anchorLocal.ToTimeT()));
        }
    } else if (icalproperty* duration =
                   icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype d = icalproperty_get_duration(duration);
        // A negative duration is ignored, leaving the end at the start. P1DT2H splits into endDays
        // 1 and endSeconds 7200.
        if (!d.is_neg) {
            item.endDays = static_cast<int64_t>(d.weeks) * 7 + d.days;
            item.endSeconds = Seconds(d) - item.endDays * 86400;
        }
    } else if (start.IsDate()) {
        item.endDays = 1;
    }

    // Repetition: the first rule; further rules and single dates are lost.
    std::string exceptions;
    // Properties are walked in file order: the first RRULE with an anchor is kept; later RRULEs,
    // RRULEs without an anchor, EXDATE, RDATE and EXRULE are listed by name once each, e.g.
    // "EXDATE, RRULE".
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        const icalproperty_kind kind = icalproperty_isa(p);
        if (kind == ICAL_RRULE_PROPERTY && !item.hasRule && item.anchor.present) {
            item.hasRule = true;
            item.rule = icalproperty_get_rrule(p);
            item.shape = RecurrenceMapping::Classify(item.rule, item.anchor.time);
        } else if (kind == ICAL_RRULE_PROPERTY || kind == ICAL_EXDATE_PROPERTY ||
                   kind == ICAL_RDATE_PROPERTY || kind == ICAL_EXRULE_PROPERTY) {
            const char* name = icalproperty_kind_to_string(kind);
            if (exceptions.find(name) == std::string::npos) {
                exceptions += exceptions.empty() ? name : std::string(", ") + name;
            }
        }
    }
    if (!exceptions.empty()) {
        item.Report(m_summary, Issue::Exceptions, exceptions);
    }

    // Once any VALARM yields a reminder, neither a due reminder nor day notes are made.
    if (ReadAlarms(item)) {
        return;
    }
    // With a start present the due is the end, so fromEnd places the reminder at start plus the
    // end distance; without one the due is the anchor itself and the zero offset lands on it.
    if (item.todo && due.present) {
        // A task is due at its due moment.
        Trigger atDue;
        atDue.fromEnd = start.present;
        AddReminders(item, atDue, item.text, {});
        return;
    }
    // No usable alarm and no due: the item becomes day notes.
    AddDayNotes(item);
}

bool ForeignComponentReader::ReadAlarms(Item& item) {
    bool any = false;
    for (icalcomponent* alarm =
             icalcomponent_get_first_component(item.component, ICAL_VALARM_COMPONENT);
         alarm; alarm = icalcomponent_get_next_component(item.component, ICAL_VALARM_COMPONENT)) {
        // The call comes before `|| any` so every VALARM is read even after one has succeeded.
        any = ReadAlarm(item, alarm) || any;
    }
    return any;
}

bool ForeignComponentReader::ReadAlarm(Item& item, icalcomponent* alarm) {
    const char* action = PropertyText(alarm, ICAL_ACTION_PROPERTY);
    const std::string_view actionName = action != nullptr ? action : "";
    // ACTION:NONE is an alarm the user switched off (RFC 9074).
    if (EqualsIgnoringCase(actionName, "NONE")) {
        return false;
    }
    icalproperty* triggerProperty = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    // An alarm without TRIGGER yields nothing and is reported.
    if (triggerProperty == nullptr) {
        item.Report(m_summary, Issue::AlarmNotUsable);
        return false;
    }
    const icaltriggertype value = icalproperty_get_trigger(triggerProperty);
    Trigger trigger;
    // A TRIGGER with a time is absolute, in its own zone; otherwise it is a duration, from the end
    // only with RELATED=END.
    if (!icaltime_is_null_time(value.time)) {
        const CalendarTime::Stamp stamp =
            CalendarTime::Resolve(triggerProperty, value.time, item.calendar);
        if (stamp.unknownZone) {
            item.Report(m_summary, Issue::UnknownTimeZone, stamp.tzid);
        }
        trigger.absolute = true;
        trigger.moment = CalendarTime::ToLocal(stamp);
    } else {
        trigger.offset = value.duration;
        icalparameter* related =
            icalproperty_get_first_parameter(triggerProperty, ICAL_RELATED_PARAMETER);
        trigger.fromEnd =
            related != nullptr && icalparameter_get_related(related) == ICAL_RELATED_END;
    }
    // A relative trigger needs the anchor's local moment; without one there is no first moment.
    const DateTime first = trigger.absolute             ? trigger.moment
                           : item.anchorLocal.IsValid() ? MomentOf(item, trigger, item.anchor.time)
                                                        : DateTime::MakeInvalid();
    if (!first.IsValid()) {
        // OutOfRange when there was a moment to place but it fell outside the document's years;
        // AlarmNotUsable when a relative alarm has no date to count from.
        item.Report(m_summary, item.anchor.present || trigger.absolute ? Issue::OutOfRange
                                                                       : Issue::AlarmNotUsable);
        return false;
    }

    icalproperty* repeat = icalcomponent_get_first_property(alarm, ICAL_REPEAT_PROPERTY);
    icalproperty* every = icalcomponent_get_first_property(alarm, ICAL_DURATION_PROPERTY);
    int repeats = 0;
    // REPEAT counts only with a positive DURATION: REPEAT:2 with DURATION:PT5M gives repeatSeconds
    // 300 and three reminders, 0, 5 and 10 minutes after the first. A negative REPEAT counts as 0.
    if (repeat != nullptr && every != nullptr) {
        trigger.repeatSeconds = Seconds(icalproperty_get_duration(every));
        repeats = trigger.repeatSeconds > 0 ? std::max(0, icalproperty_get_repeat(repeat)) : 0;
        if (repeats > kMaxAlarmRepeats) {
            item.Report(m_summary, Issue::AlarmRepeats);
            repeats = kMaxAlarmRepeats;
        }
    }

    std::string sound;
    // An AUDIO alarm's sound is taken only from a local file: URL. Any action other than AUDIO and
    // DISPLAY still gives reminders, and its name is reported.
    if (EqualsIgnoringCase(actionName, "AUDIO")) {
        icalproperty* attach = icalcomponent_get_first_property(alarm, ICAL_ATTACH_PROPERTY);
        icalattach* file = attach != nullptr ? icalproperty_get_attach(attach) : nullptr;
        if (file != nullptr && icalattach_get_is_url(file)) {
            sound = LocalFile(icalattach_get_url(file));
        }
    } else if (!EqualsIgnoringCase(actionName, "DISPLAY")) {
        item.Report(m_summary, Issue::AlarmAction, std::string(actionName));
    }

    std::string text = item.text;
    // Without a title the alarm's own DESCRIPTION is the text.
    if (text.empty()) {
        text = CleanText(PropertyText(alarm, ICAL_DESCRIPTION_PROPERTY));
    }
    // One reminder for the trigger and one for each repeat, so `repeats` 2 adds three.
    for (int k = 0; k <= repeats; ++k) {
        trigger.repeatIndex = k;
        AddReminders(item, trigger, text, sound);
    }
    return true;
}

DateTime ForeignComponentReader::MomentOf(const Item& item, const Trigger& trigger,
                                          const icaltimetype& occurrence) const {
    // Days are counted on the calendar of the item's own zone, the rest is
    // exact time (RFC 5545, 3.3.6).
    icaltimetype base = occurrence;
    // The zone is dropped so icaltime_adjust moves the fields as wall-clock dates; ToLocalAfter
    // applies the anchor's zone afterwards.
    base.zone = nullptr;
    int64_t seconds = trigger.repeatIndex * trigger.repeatSeconds;
    // Day counts are bounded before they are narrowed to int for icaltime_adjust.
    constexpr int64_t kMaxDays = 3660000;  // beyond any date the document holds
    // From the end, whole end days move the date and the end's seconds are added exactly: end
    // P1DT2H with trigger -PT15M moves one day, then 7200 - 900 = 6300 seconds.
    if (trigger.fromEnd) {
        if (item.endDays > kMaxDays) {
            return DateTime::MakeInvalid();
        }
        icaltime_adjust(&base, static_cast<int>(item.endDays), 0, 0, 0);
        seconds += item.endSeconds;
    }
    const icaldurationtype& d = trigger.offset;
    const int64_t sign = d.is_neg ? -1 : 1;
    const int64_t days = sign * (static_cast<int64_t>(d.weeks) * 7 + d.days);
    if (days < -kMaxDays || days > kMaxDays) {
        return DateTime::MakeInvalid();
    }
    icaltime_adjust(&base, static_cast<int>(days), 0, 0, 0);
    seconds += sign * (static_cast<int64_t>(d.hours) * 3600 + static_cast<int64_t>(d.minutes) * 60 +
                       d.seconds);
    // The year is checked after both moves; a null zone in ToLocalAfter means floating local time.
    if (base.year < 100 || base.year > 9999) {
        return DateTime::MakeInvalid();
    }
    return CalendarTime::ToLocalAfter(base, item.anchor.zone, seconds);
}

// An upper bound on the distance between an occurrence's start and one of its reminders, plus two
// days: offset -PT1H, no end and no repeat give 3600 + 172800 = 176400 seconds.
int64_t ForeignComponentReader::Reach(const Item& item, const Trigger& trigger) {
    // How far an alarm may lie from its occurrence's start, and a margin.
    return std::llabs(Seconds(trigger.offset)) + item.endDays * 86400 + item.endSeconds +
           trigger.repeatIndex * trigger.repeatSeconds + 2 * 86400;
}

// A UTC UNTIL is read in UTC, any other in the anchor's zone (floating when null); no UNTIL gives
// an invalid moment.
DateTime ForeignComponentReader::UntilOf(const Item& item) {
    const icaltimetype until = item.rule.until;
    if (icaltime_is_null_time(until)) {
        return DateTime::MakeInvalid();
    }
    return CalendarTime::ToLocal(
        until, icaltime_is_utc(until) ? icaltimezone_get_utc_timezone() : item.anchor.zone);
}

// Steps libical's iterator from the anchor, or from `from` when that lies after the anchor, and
// maps each occurrence through MomentOf. With `upcoming` the first moment at or after now is
// returned and `ended` cleared; otherwise the last moment seen. `complete` is set only when the
// series ran out, so only then is that last moment the series' real last one.
DateTime ForeignComponentReader::Walk(const Item& item, const Trigger& trigger,
                                      const DateTime& from, bool upcoming, bool& ended,
                                      bool& complete) {
    ended = true;
    complete = false;
    icaltimetype start = item.anchor.time;
    start.zone = item.anchor.zone;
    IteratorPtr it(icalrecur_iterator_new(item.rule, start));
    if (!it) {
        return DateTime::MakeInvalid();
    }
    // The jump goes only forward: a floating anchor takes from's fields, a zoned one from's
    // instant read in that zone; the date flag follows the anchor.
    if (from.IsValid() && item.anchorLocal < from) {
        icaltimetype jump = item.anchor.zone == nullptr
                                ? CalendarTime::Floating(from, item.anchor.IsDate())
                                : icaltime_from_timet_with_zone(
                                      from.ToTimeT(), item.anchor.IsDate(), item.anchor.zone);
        jump.zone = item.anchor.zone;
        icalrecur_iterator_set_start(it.get(), jump);
    }
    DateTime last = DateTime::MakeInvalid();
    // A cancel is seen every few milliseconds.
    constexpr int kCancelCheck = 4096;
    // Each step spends one unit of the reader's shared budget, so many long series cannot together
    // walk without end.
    for (int i = 0; i < kMaxOccurrences && m_occurrencesLeft > 0; ++i) {
        // The cancel flag is checked once every 4096 steps; a cancelled walk returns what it has,
        // with `complete` still false.
        if (i % kCancelCheck == kCancelCheck - 1 && m_progress.Cancelled()) {
            return last;
        }
        --m_occurrencesLeft;
        icaltimetype occurrence = icalrecur_iterator_next(it.get());
        // A null occurrence marks the end of the series; a year past 9999 counts as its end too.
        if (icaltime_is_null_time(occurrence) || occurrence.year > 9999) {
            complete = true;
            break;
        }
        // Occurrences take the anchor's date flag and lose their zone, so MomentOf reads their
        // fields as wall-clock time in the anchor's zone.
        occurrence.is_date = item.anchor.time.is_date;
        occurrence.zone = nullptr;
        const DateTime moment = MomentOf(item, trigger, occurrence);
        // A moment that cannot be placed is skipped and the walk goes on.
        if (!moment.IsValid()) {
            continue;
        }
        last = moment;
        if (upcoming && moment >= m_now) {
            ended = false;
            return moment;
        }
    }
    return last;
}

// The next reminder at or after now for a series kept as a single moment; `ended` is set when none
// is left.
DateTime ForeignComponentReader::NextMoment(const Item& item, const Trigger& trigger, bool& ended) {
    ended = true;
    DateTime from = DateTime::MakeInvalid();
    // Only a series without COUNT skips ahead; with a COUNT the walk starts at the anchor.
    if (item.rule.count == 0) {
        // Occurrences long past cannot give a moment still to come: start a
        // little before now, allowing for the alarm's distance from them.
        from = CalendarTime::AddSeconds(m_now, -Reach(item, trigger));
        // Unless the series ended before then: its last occurrence.
        const DateTime until = UntilOf(item);
        // A series whose UNTIL lies before the walk's start has no reminder to come: its last one
        // is returned with `ended` still set; when that cannot be found, the walk starts from the
        // anchor instead.
        if (until.IsValid() && from.IsValid() && until < from) {
            const DateTime last = LastMoment(item, trigger);
            if (last.IsValid()) {
                return last;
            }
            from = DateTime::MakeInvalid();
        }
    }
    bool complete = false;
    const DateTime found = Walk(item, trigger, from, true, ended, complete);
    // A valid result may also be a past moment, the last seen, with `ended` still set.
    if (found.IsValid()) {
        return found;
    }
    // Nothing found: the first occurrence's own moment stands, ended when it lies before now.
    const DateTime only = MomentOf(item, trigger, item.anchor.time);
    ended = only < m_now;
    return only;
}

// The reminder of a series' last occurrence, invalid for a series without end or when a walk did
// not run out (budget spent or cancelled).
DateTime ForeignComponentReader::LastMoment(const Item& item, const Trigger& trigger) {
    bool ended = false, complete = false;
    if (item.rule.count > 0) {
        const DateTime last = Walk(item, trigger, DateTime::MakeInvalid(), false, ended, complete);
        return complete ? last : DateTime::MakeInvalid();
    }
    const DateTime until = UntilOf(item);
    if (!until.IsValid()) {
        return DateTime::MakeInvalid();
    }
    // The occurrences long before the end are not walked: from a little
    // before it, and further back while none is found there (a yearly
    // series has none in the last days).
    constexpr int64_t kMaxBack = int64_t{400} * 366 * 86400;
    // Walks start `back` before UNTIL and double it: with Reach 176400 seconds, from 176400,
    // 352800, 705600 seconds before, and so on, until a moment is found, the start reaches the
    // anchor or 400 years is passed; then one walk from the anchor.
    for (int64_t back = Reach(item, trigger); back < kMaxBack && m_occurrencesLeft > 0; back *= 2) {
        const DateTime from = CalendarTime::AddSeconds(until, -back);
        if (!from.IsValid() || !(item.anchorLocal < from)) {
            break;
        }
        const DateTime last = Walk(item, trigger, from, false, ended, complete);
        if (last.IsValid()) {
            return complete ? last : DateTime::MakeInvalid();
        }
    }
    const DateTime last = Walk(item, trigger, DateTime::MakeInvalid(), false, ended, complete);
    return complete ? last : DateTime::MakeInvalid();
}

// A count only for COUNT rules; the last moment from LastMoment either way.
RepeatEnd ForeignComponentReader::EndOf(const Item& item, const Trigger& trigger) {
    RepeatEnd end;
    end.count = item.rule.count > 0 ? item.rule.count : 0;
    end.last = LastMoment(item, trigger);
    return end;
}

void ForeignComponentReader::AddReminders(Item& item, const Trigger& trigger,
                                          const std::string& text, const std::string& sound) {
    CAlarmLine alarm = m_doc.MakeAlarm();
    alarm.m_strText = text;
    alarm.m_strSound = sound;
    // The moment plus its repeat's distance; the record itself does not repeat.
    if (trigger.absolute) {
        // An absolute alarm rings once, however often its item repeats.
        alarm.m_dtTime =
            CalendarTime::AddSeconds(trigger.moment, trigger.repeatIndex * trigger.repeatSeconds);
    } else if (!item.hasRule) {
        // Without a rule the reminder falls once, from the anchor.
        alarm.m_dtTime = MomentOf(item, trigger, item.anchor.time);
    } else if (item.shape.kind == Shape::WeekDays) {
        const DateTime moment = MomentOf(item, trigger, item.anchor.time);
        // The alarm may fall on another day than its occurrence (the evening
        // before, or after midnight here); its weekdays move with it.
        const int64_t shift = CalendarTime::DaysBetween(FieldDate(item.anchor.time), moment);
        alarm.m_dtTime = moment;
        alarm.m_bDaily = 1;
        alarm.m_nWeekDays = RecurrenceMapping::ShiftWeekDays(item.shape.weekDays, shift);
        if (item.shape.limited) {
            // The record cannot end; it carries the end for an export.
            const RepeatEnd end = EndOf(item, trigger);
            alarm.SetRepeatEnd(end);
            bool ended = false;
            // A known last moment decides whether the series is over; without one, NextMoment's
            // flag does.
            if (end.last.IsValid()) {
                ended = end.last < m_now;
            } else {
                NextMoment(item, trigger, ended);
            }
            // A series already over is kept switched off; one still running is reported with its
            // rule's end.
            if (ended) {
                alarm.m_nState = CAlarmLine::Inactive;
                item.Report(m_summary, Issue::SeriesEnded);
            } else {
                item.Report(m_summary, Issue::RepeatEnd, RecurrenceMapping::Text(item.rule));
            }
        }
    } else {
        // Any other rule keeps only its next reminder, with the rule's text reported.
        bool ended = false;
        alarm.m_dtTime = NextMoment(item, trigger, ended);
        item.Report(m_summary, Issue::UnsupportedRepeat, RecurrenceMapping::Text(item.rule));
        if (ended) {
            alarm.m_nState = CAlarmLine::Inactive;
            item.Report(m_summary, Issue::SeriesEnded);
        }
    }
    // A moment that cannot be placed adds nothing.
    if (!alarm.m_dtTime.IsValid()) {
        item.Report(m_summary, Issue::OutOfRange);
        return;
    }
    m_out.alarms.push_back(alarm);
}

void ForeignComponentReader::AddDayNotes(Item& item) {
    if (!item.anchor.present) {
        item.Report(m_summary, Issue::NoDate);
        return;
    }
    // Notes hold dates only, so a time of day is dropped and reported.
    if (!item.anchor.IsDate()) {
        item.Report(m_summary, Issue::TimeOfDay);
    }
    const DateTime date = DateOf(item.anchorLocal);
    // Days spanned: endDays for a date start; a timed start counts as one day.
    const int64_t days = item.anchor.IsDate() ? item.endDays : 1;
    RepeatEnd end;
    // `end` is captured by reference, so it must be filled before the first call. Weekly notes
    // count weekdays from Monday: a Sunday gives (0 + 6) % 7 = 6.
    const auto add = [&](const DateTime& day, int32_t repeat, int32_t interval = 1) {
        CDayInfo note = m_doc.MakeDay();
        note.m_strText = item.text;
        note.m_dtDate = day;
        note.m_nRepeat = repeat;
        note.m_nType = item.type;
        note.m_nInterval = interval;
        if (repeat == CDayInfo::Weekly) {
            note.m_nWeekDay = (WeekDayOf(day) + 6) % 7;  // 0 Monday
        }
        if (repeat != CDayInfo::Once) {
            note.m_RepeatEnd = end;
        }
        m_out.days.push_back(note);
    };

    if (!item.hasRule) {
        // An event of several days marks each of them.
        const int64_t count = std::clamp<int64_t>(days, 1, kMaxEventDays);
        if (days > kMaxEventDays) {
            item.Report(m_summary, Issue::LongEvent);
        }
        for (int64_t i = 0; i < count; ++i) {
            add(CalendarTime::AddDays(date, i), CDayInfo::Once);
        }
        return;
    }
    // A repeating item spanning several days keeps only each occurrence's first day.
    if (days > 1) {
        item.Report(m_summary, Issue::LongEvent);
    }
    // How far the local date lies from the occurrence's own date, as for reminders, so weekday
    // masks move with it.
    const int64_t shift = CalendarTime::DaysBetween(FieldDate(item.anchor.time), date);
    if (item.shape.limited) {
        item.Report(m_summary, Issue::RepeatEnd, RecurrenceMapping::Text(item.rule));
        // The notes cannot end; they carry the end (the date of the last
        // occurrence) for an export. A count only fits a single note.
        const DateTime last = LastMoment(item, Trigger());
        end.last = last.IsValid() ? DateOf(last) : last;
        const bool single = item.shape.kind == Shape::Yearly || item.shape.kind == Shape::Monthly ||
                            item.shape.kind == Shape::EveryDays ||
                            (item.shape.kind == Shape::WeekDays &&
                             RecurrenceMapping::ShiftWeekDays(item.shape.weekDays, shift) == 0x7F);
        end.count = single && item.rule.count > 0 ? item.rule.count : 0;
    }
    switch (item.shape.kind) {
        case Shape::Yearly:
            add(date, CDayInfo::Annual);
            break;
        case Shape::Monthly:
            add(date, CDayInfo::Monthly);
            break;
        case Shape::EveryDays:
            add(date, CDayInfo::Interval, item.shape.interval);
            break;
        case Shape::WeekDays: {
            const int32_t mask = RecurrenceMapping::ShiftWeekDays(item.shape.weekDays, shift);
            // All seven weekdays make one note every day.
            if (mask == 0x7F) {
                add(date, CDayInfo::Interval, 1);
                break;
            }
            // Otherwise one Weekly note per chosen weekday, each placed on its first date within
            // the seven days from `date`.
            for (int i = 0; i < 7; ++i) {
                const DateTime day = CalendarTime::AddDays(date, i);
                if (mask & RecurrenceMapping::WeekDayBit(WeekDayOf(day))) {
                    add(day, CDayInfo::Weekly);
                }
            }
            break;
        }
        case Shape::EveryWeeks: {
            // Each weekday repeats every n weeks from its own first occurrence.
            icaltimetype first = item.anchor.time;
            first.zone = item.anchor.zone;
            IteratorPtr it(icalrecur_iterator_new(item.rule, first));
            int32_t seen = 0;
            // Up to 14 occurrences are read to find each weekday's first date, stopping once all
            // seven are seen; each becomes a note every interval × 7 days.
            for (int i = 0; it && i < 7 * 2 && seen != 0x7F; ++i) {
                icaltimetype occurrence = icalrecur_iterator_next(it.get());
                if (icaltime_is_null_time(occurrence)) {
                    break;
                }
                occurrence.is_date = item.anchor.time.is_date;
                const DateTime day = DateOf(CalendarTime::ToLocal(occurrence, item.anchor.zone));
                const int32_t bit = RecurrenceMapping::WeekDayBit(WeekDayOf(day));
                // A day that cannot be placed is skipped.
                if (day.IsValid() && !(seen & bit)) {
                    seen |= bit;
                    add(day, CDayInfo::Interval, item.shape.interval * 7);
                }
            }
            // No occurrence placed: a single note on the anchor's date.
            if (seen == 0) {
                add(date, CDayInfo::Once);
            }
            break;
        }
        case Shape::Unsupported:
            // A rule no note can express keeps only its first occurrence.
            item.Report(m_summary, Issue::UnsupportedRepeat, RecurrenceMapping::Text(item.rule));
            add(date, CDayInfo::Once);
            break;
    }
}
