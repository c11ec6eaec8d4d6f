/*
 * Reads iCalendar text into a document in stages: size and NUL checks, unfolding, parsing with
 * libical, clean-up of each calendar's time zones, then reading each VEVENT or VTODO into
 * ImportedRecords. Each item goes first to the reader of this program's own items and otherwise to
 * the foreign reader. The document is touched only after all items are read without a cancel, so a
 * cancelled or refused import leaves it as it was. The records then either replace the document's
 * records whose known UID matches or are appended, and Result counts both and lists the UIDs of
 * the appended ones. FromFile and FromText both lead into Import, and ImportProgress spreads the
 * progress over the phases.
 */
#include "interchange/calendarimport.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <set>
#include <unordered_map>
#include <vector>

#include "interchange/calendarparser.h"
#include "interchange/foreigncomponentreader.h"
#include "interchange/importedrecords.h"
#include "interchange/importprogress.h"
#include "interchange/timezonecost.h"
#include "interchange/unreadablelines.h"
#include "interchange/zorvanecomponentreader.h"
#include "model/alarmdoc.h"

namespace {

using Issue = ImportSummary::Issue;

// Only the text side is upper-cased, so `word` must be given in upper case, as "BEGIN:VCALENDAR"
// is.
bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           }) != text.end();
}

// Where a note of libical's stands, for a message: "... (in VEVENT "Dentist")".
std::string Where(const std::string& reason, icalcomponent* component) {
    // The calendar itself gets only its kind name, as it has no subject.
    std::string where = ForeignComponentReader::KindName(component);
    if (icalcomponent_isa(component) != ICAL_VCALENDAR_COMPONENT) {
        where += " " + ForeignComponentReader::Subject(component);
    }
    return reason + " (in " + where + ")";
}

// The details of lines, each once, for one entry of the summary (there are
// at most UnreadableLines::kMaxLines).
std::string Details(const std::vector<UnreadableLines::Line>& lines) {
    // Keeps the first appearance of each detail, in order, joined by commas, so lines that fail
    // the same way show once.
    std::set<std::string> seen;
    std::string details;
    for (const UnreadableLines::Line& line : lines) {
        if (seen.insert(line.detail).second) {
            details += details.empty() ? line.detail : ", " + line.detail;
        }
    }
    return details;
}

// A zone with a rule libical could not read would give wrong times: it is
// taken out, and its times are read as its name says where libical knows
// the name (as for a costly zone).
void DropUnreadableZones(icalcomponent* calendar, ImportSummary& summary) {
    // Zones are only collected during the walk, which runs on the calendar's own iterator, and are
    // removed after it; a removed zone no longer belongs to the calendar, so it is freed here.
    std::vector<icalcomponent*> dropped;
    for (icalcomponent* zone =
             icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
         zone; zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        const std::vector<UnreadableLines::Line> lines = UnreadableLines::OfAll(zone);
        if (lines.empty()) {
            continue;
        }
        icalproperty* tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
        // The name is null when the zone has no TZID.
        const char* name = tzid != nullptr ? icalproperty_get_tzid(tzid) : nullptr;
        summary.Add(Issue::UnreadableLine, "VTIMEZONE " + ForeignComponentReader::CleanText(name),
                    Details(lines));
        dropped.push_back(zone);
    }
    for (icalcomponent* zone : dropped) {
        icalcomponent_remove_component(calendar, zone);
        icalcomponent_free(zone);
    }
}

// Where each UID stands among the first `count` records.
std::unordered_map<std::string, size_t> IndexOfUids(const std::vector<std::string>& uids,
                                                    size_t count) {
    std::unordered_map<std::string, size_t> index;
    // Only the first `count` UIDs matter, since later entries have no record to replace; empty
    // UIDs are skipped, and emplace keeps the first position of a repeated UID, e.g. {"a", "",
    // "a"} maps "a" to 0.
    for (size_t i = 0; i < std::min(count, uids.size()); ++i) {
        if (!uids[i].empty()) {
            index.emplace(uids[i], i);
        }
    }
    return index;
}

size_t Find(const std::unordered_map<std::string, size_t>& index, const std::string& uid,
            size_t none) {
    // `none` comes back for an empty or unknown UID; callers pass the record count, so a result
    // below it means a match.
    const auto it = uid.empty() ? index.end() : index.find(uid);
    return it != index.end() ? it->second : none;
}

bool SameDocumentValues(const ZorvaneComponentReader::DocumentValues& v, const CAlarmDoc& doc) {
    return v.dateFormat == doc.m_strDateFormat && v.quickStrings == doc.m_QuickStrings &&
           v.countdown.SameAs(doc.m_dtCountdown);
}

}  // namespace

CalendarImport::Result CalendarImport::FromText(std::string_view text, CAlarmDoc& doc,
                                                const Options& options) {
    // Oversized text is refused before it is copied; kMaxFileSize >> 20 gives the limit in whole
    // MiB for the message.
    if (text.size() > kMaxFileSize) {
        Result result;
        result.error =
            "too large for a calendar (over " + std::to_string(kMaxFileSize >> 20) + " MiB)";
        return result;
    }
    return Import(std::string(text), doc, options);
}

CalendarImport::Result CalendarImport::Import(std::string text, CAlarmDoc& doc,
                                              const Options& options) {
    Result result;
    ImportProgress progress(&options.progress, options.cancel);
    // A cancel drops everything gathered so far, the summary included, so the caller sees only the
    // cancel.
    const auto cancelled = [&result] {
        result = Result();
        result.cancelled = true;
        result.error = kCancelled;
        return result;
    };
    // iCalendar allows no control characters other than tab and line ends, so a NUL byte is
    // refused before unfolding.
    if (text.find('\0') != std::string::npos) {
        result.error = "not iCalendar data: it holds a NUL byte";
        return result;
    }
    // The phases share the progress range: unfolding 0 to 0.1, parsing 0.1 to 0.6, reading items
    // 0.6 to 1.
    progress.BeginPhase(0.0, 0.1);
    if (!CalendarLines::Unfold(text, progress, result.error)) {
        // A failed unfold came either from a cancel or with its reason already in result.error.
        return progress.Cancelled() ? cancelled() : result;
    }
    progress.BeginPhase(0.1, 0.6);
    ComponentPtr root = CalendarParser::Parse(text, progress);
    if (progress.Cancelled()) {
        return cancelled();
    }
    if (!root) {
        // The message names the most telling cause: libical's own error first, then a VCALENDAR
        // begun but never completed, else no calendar at all.
        if (icalerrno != ICAL_NO_ERROR) {
            result.error =
                std::string("not readable as iCalendar: ") + icalerror_strerror(icalerrno);
        } else if (ContainsIgnoringCase(text, "BEGIN:VCALENDAR")) {
            result.error =
                "damaged iCalendar data: libical found no complete VCALENDAR (it may be cut off)";
        } else {
            result.error = "not iCalendar data: there is no BEGIN:VCALENDAR";
        }
        return result;
    }
    // libical keeps what it read; the text is no longer needed.
    std::string().swap(text);

    std::vector<icalcomponent*> calendars;
    const icalcomponent_kind rootKind = icalcomponent_isa(root.get());
    // A single calendar is the root itself; an XROOT root holds several, and each child must then
    // be a VCALENDAR or the whole data is refused.
    if (rootKind == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root.get());
    } else if (rootKind == ICAL_XROOT_COMPONENT) {
        // Several calendars one after another; anything beside them was cut
        // loose by a stray END.
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_ANY_COMPONENT);
             c; c = icalcomponent_get_next_component(root.get(), ICAL_ANY_COMPONENT)) {
            if (icalcomponent_isa(c) != ICAL_VCALENDAR_COMPONENT) {
                result.error = "damaged iCalendar data: a " + ForeignComponentReader::KindName(c) +
                               " stands outside any VCALENDAR";
                return result;
            }
            calendars.push_back(c);
        }
    }
    // Any other root kind, or an XROOT with no children, yields no calendar.
    if (calendars.empty()) {
        result.error = "not iCalendar data: it holds a " +
                       ForeignComponentReader::KindName(root.get()) + ", not a VCALENDAR";
        return result;
    }
    // One budget of zone changes covers every calendar of the import, and DropCostly draws from it
    // calendar after calendar.
    uint64_t zoneBudget = TimeZoneCost::kMaxChangesPerImport;
    size_t items = 0;
    for (icalcomponent* calendar : calendars) {
        const std::vector<UnreadableLines::Line> own = UnreadableLines::OfOwn(calendar);
        if (!own.empty()) {
            result.summary.Add(Issue::UnreadableLine, "VCALENDAR", Details(own));
        }
        DropUnreadableZones(calendar, result.summary);
        for (const std::string& tzid : TimeZoneCost::DropCostly(calendar, zoneBudget)) {
            result.summary.Add(Issue::CostlyTimeZone, "VTIMEZONE " + tzid);
        }
        // Counted after the zones are dropped, so the total matches the components the reading
        // loop visits.
        items += static_cast<size_t>(icalcomponent_count_components(calendar, ICAL_ANY_COMPONENT));
    }

    progress.BeginPhase(0.6, 1.0);
    ImportedRecords records;
    std::optional<ZorvaneComponentReader::DocumentValues> values;
    ZorvaneComponentReader own(doc, result.summary, records);
    ForeignComponentReader foreign(doc, options.now, result.summary, records, progress);
    size_t read = 0;
    // Why the first item left out for what libical could not read was; a
    // calendar of which nothing else could be taken is refused with it.
    std::string leftOut;
    for (icalcomponent* calendar : calendars) {
        // Document values come from the first calendar that has them; once found, later calendars
        // are not asked.
        if (!values) {
            values = ZorvaneComponentReader::ReadDocumentValues(calendar, result.summary);
        }
        for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
            // Every component advances the count, zones and skipped kinds included; false means a
            // cancel.
            if (!progress.Advance(read++, items)) {
                return cancelled();
            }
            switch (icalcomponent_isa(c)) {
                case ICAL_VEVENT_COMPONENT:
                case ICAL_VTODO_COMPONENT: {
                    const std::vector<UnreadableLines::Line> lines = UnreadableLines::OfItem(c);
                    const auto timing =
                        std::find_if(lines.begin(), lines.end(),
                                     [](const UnreadableLines::Line& l) { return l.timing; });
                    // A line that affects timing leaves the whole item out, reported as
                    // UnreadableItem, and its reason is kept if it is the first.
                    if (timing != lines.end()) {
                        result.summary.Add(Issue::UnreadableItem,
                                           ForeignComponentReader::Subject(c), timing->detail);
                        if (leftOut.empty()) {
                            leftOut = Where(timing->reason, c);
                        }
                        break;
                    }
                    // Other unreadable lines are reported, but the item is still read.
                    if (!lines.empty()) {
                        result.summary.Add(Issue::UnreadableLine,
                                           ForeignComponentReader::Subject(c), Details(lines));
                    }
                    const size_t before = records.alarms.size() + records.days.size();
                    // Items that own.Read does not take go to the foreign reader; either may add
                    // several records or none.
                    if (!own.Read(c, calendar)) {
                        foreign.Read(c, calendar);
                    }
                    const char* uid = icalcomponent_get_uid(c);
                    // Pads the UID lists to the record lists, so every record this item added
                    // carries its UID, or an empty one when it has none.
                    records.alarmUids.resize(records.alarms.size(), uid != nullptr ? uid : "");
                    records.dayUids.resize(records.days.size(), uid != nullptr ? uid : "");
                    // An item with unreadable lines that gave no record supplies the refusal
                    // reason only if none was kept before.
                    if (!lines.empty() && leftOut.empty() &&
                        records.alarms.size() + records.days.size() == before) {
                        leftOut = Where(lines.front().reason, c);
                    }
                    break;
                }
                case ICAL_VTIMEZONE_COMPONENT:
                    break;  // read with the times that name it
                default:
                    result.summary.Add(Issue::SkippedComponent,
                                       ForeignComponentReader::KindName(c));
                    break;
            }
        }
    }

    // The last moment to stop: nothing has touched the document yet.
    if (progress.Cancelled()) {
        return cancelled();
    }
    // The import is refused only when nothing at all was read and something was left out; an empty
    // calendar imports as nothing.
    if (records.alarms.empty() && records.days.empty() && !leftOut.empty()) {
        result = Result();
        result.error = "damaged iCalendar data: " + leftOut;
        return result;
    }
    if (values) {
        // takeDocumentValues replaces the document's values; otherwise a difference is only
        // reported.
        if (options.takeDocumentValues) {
            doc.m_strDateFormat = values->dateFormat;
            doc.m_QuickStrings = values->quickStrings;
            doc.m_dtCountdown = values->countdown;
        } else if (!SameDocumentValues(*values, doc)) {
            result.summary.Add(Issue::DocumentValues, "VCALENDAR");
        }
    }
    const ItemUids none;
    const ItemUids& known = options.uids != nullptr ? *options.uids : none;
    // An item that gave several records (several alarms, several days)
    // replaces only with its first; the UID names one record.
    std::set<std::string> replaced;
    // The indexes cover only the records present before the import, so records appended below are
    // never matched again.
    const auto reminderAt = IndexOfUids(known.reminders, doc.GetAlarmCount());
    const auto noteAt = IndexOfUids(known.notes, doc.GetDayCount());
    for (size_t i = 0; i < records.alarms.size(); ++i) {
        const std::string& uid = records.alarmUids[i];
        const size_t at = Find(reminderAt, uid, doc.GetAlarmCount());
        // The kind letter keeps a reminder and a note of one UID apart; a second record of an
        // already replaced UID, or one without a known UID, is appended and its UID listed in
        // addedUids.
        if (at < doc.GetAlarmCount() && replaced.insert("r" + uid).second) {
            *doc.AlarmAt(at) = records.alarms[i];
            ++result.updated;
        } else {
            doc.AddAlarm(records.alarms[i]);
            result.addedUids.reminders.push_back(uid);
            ++result.reminders;
        }
    }
    for (size_t i = 0; i < records.days.size(); ++i) {
        const std::string& uid = records.dayUids[i];
        // The same rule for day notes, keyed with "d".
        const size_t at = Find(noteAt, uid, doc.GetDayCount());
        if (at < doc.GetDayCount() && replaced.insert("d" + uid).second) {
            *doc.GetDay(at) = records.days[i];
            ++result.updated;
        } else {
            doc.AddDay(records.days[i]);
            result.addedUids.notes.push_back(uid);
            ++result.dayNotes;
        }
    }
    // ok is set only here, once every record is in the document.
    result.ok = true;
    progress.Finish();
    return result;
}

CalendarImport::Result CalendarImport::FromFile(const std::string& path, CAlarmDoc& doc,
                                                const Options& options) {
    Result result;
    // Binary mode hands the bytes to the parser unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // The reason the file would not open comes from errno, after the path.
        result.error = path + ": " + std::strerror(errno);
        return result;
    }
    std::string text;
    char buffer[65536];
    // Reads 64 KiB at a time; the gcount test also takes the last partial block, on which read
    // reports failure.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        // The size is checked after each block, so an oversized file is rejected at most one block
        // past the limit, without reading it all.
        if (text.size() > kMaxFileSize) {
            result.error = path + ": too large for a calendar (over " +
                           std::to_string(kMaxFileSize >> 20) + " MiB)";
            return result;
        }
    }
    // bad() tells a real read error from the normal end of file, which sets only eof and fail.
    if (in.bad()) {
        result.error = path + ": cannot be read";
        return result;
    }
    in.close();
    result = Import(std::move(text), doc, options);
    // Error messages get the path in front, while the cancel message stays as Import wrote it.
    if (!result.ok && !result.cancelled) {
        result.error = path + ": " + result.error;
    }
    return result;
}
