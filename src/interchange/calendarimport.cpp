#include "interchange/calendarimport.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <vector>

#include "interchange/calendarparser.h"
#include "interchange/foreigncomponentreader.h"
#include "interchange/importedrecords.h"
#include "interchange/importprogress.h"
#include "interchange/timezonecost.h"
#include "interchange/zorvanecomponentreader.h"
#include "model/alarmdoc.h"

namespace {

using Issue = ImportSummary::Issue;

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           }) != text.end();
}

// The error libical noted in `component` itself, with the item it was in.
// An empty value is no damage: libical drops the property and so do we.
std::string OwnError(icalcomponent* component) {
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(p);
        const std::string_view reason = text != nullptr ? text : "";
        if (reason.starts_with("No value for")) {
            continue;
        }
        std::string where = ForeignComponentReader::KindName(component);
        if (icalcomponent_isa(component) != ICAL_VCALENDAR_COMPONENT) {
            where += " " + ForeignComponentReader::Subject(component);
        }
        return std::string(reason.empty() ? "unreadable data" : reason) + " (in " + where + ")";
    }
    return {};
}

// The first error libical noted while reading, in the order of the file;
// walked with a list of its own, not the call stack, however deep the file.
std::string FirstError(icalcomponent* root) {
    std::vector<icalcomponent*> pending{root};
    std::vector<icalcomponent*> children;
    while (!pending.empty()) {
        icalcomponent* component = pending.back();
        pending.pop_back();
        std::string error = OwnError(component);
        if (!error.empty()) {
            return error;
        }
        children.clear();
        for (icalcomponent* c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
            children.push_back(c);
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return {};
}

bool SameDocumentValues(const ZorvaneComponentReader::DocumentValues& v, const CAlarmDoc& doc) {
    return v.dateFormat == doc.m_strDateFormat && v.quickStrings == doc.m_QuickStrings &&
           v.countdown.SameAs(doc.m_dtCountdown);
}

}  // namespace

CalendarImport::Result CalendarImport::FromText(std::string_view text, CAlarmDoc& doc,
                                                const Options& options) {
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
    const auto cancelled = [&result] {
        result = Result();
        result.cancelled = true;
        result.error = kCancelled;
        return result;
    };
    if (text.find('\0') != std::string::npos) {
        result.error = "not iCalendar data: it holds a NUL byte";
        return result;
    }
    progress.BeginPhase(0.0, 0.1);
    if (!CalendarLines::Unfold(text, progress, result.error)) {
        return progress.Cancelled() ? cancelled() : result;
    }
    progress.BeginPhase(0.1, 0.6);
    ComponentPtr root = CalendarParser::Parse(text, progress);
    if (progress.Cancelled()) {
        return cancelled();
    }
    if (!root) {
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
    if (calendars.empty()) {
        result.error = "not iCalendar data: it holds a " +
                       ForeignComponentReader::KindName(root.get()) + ", not a VCALENDAR";
        return result;
    }
    const std::string damage = FirstError(root.get());
    if (!damage.empty()) {
        result.error = "damaged iCalendar data: " + damage;
        return result;
    }
    uint64_t zoneBudget = TimeZoneCost::kMaxChangesPerImport;
    size_t items = 0;
    for (icalcomponent* calendar : calendars) {
        for (const std::string& tzid : TimeZoneCost::DropCostly(calendar, zoneBudget)) {
            result.summary.Add(Issue::CostlyTimeZone, "VTIMEZONE " + tzid);
        }
        items += static_cast<size_t>(icalcomponent_count_components(calendar, ICAL_ANY_COMPONENT));
    }

    progress.BeginPhase(0.6, 1.0);
    ImportedRecords records;
    std::optional<ZorvaneComponentReader::DocumentValues> values;
    ZorvaneComponentReader own(doc, result.summary, records);
    ForeignComponentReader foreign(doc, options.now, result.summary, records, progress);
    size_t read = 0;
    for (icalcomponent* calendar : calendars) {
        if (!values) {
            values = ZorvaneComponentReader::ReadDocumentValues(calendar, result.summary);
        }
        for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
            if (!progress.Advance(read++, items)) {
                return cancelled();
            }
            switch (icalcomponent_isa(c)) {
                case ICAL_VEVENT_COMPONENT:
                case ICAL_VTODO_COMPONENT:
                    if (!own.Read(c, calendar)) {
                        foreign.Read(c, calendar);
                    }
                    break;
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
    if (values) {
        if (options.takeDocumentValues) {
            doc.m_strDateFormat = values->dateFormat;
            doc.m_QuickStrings = values->quickStrings;
            doc.m_dtCountdown = values->countdown;
        } else if (!SameDocumentValues(*values, doc)) {
            result.summary.Add(Issue::DocumentValues, "VCALENDAR");
        }
    }
    for (const CAlarmLine& a : records.alarms) {
        doc.AddAlarm(a);
    }
    for (const CDayInfo& d : records.days) {
        doc.AddDay(d);
    }
    result.reminders = records.alarms.size();
    result.dayNotes = records.days.size();
    result.ok = true;
    progress.Finish();
    return result;
}

CalendarImport::Result CalendarImport::FromFile(const std::string& path, CAlarmDoc& doc,
                                                const Options& options) {
    Result result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = path + ": " + std::strerror(errno);
        return result;
    }
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileSize) {
            result.error = path + ": too large for a calendar (over " +
                           std::to_string(kMaxFileSize >> 20) + " MiB)";
            return result;
        }
    }
    if (in.bad()) {
        result.error = path + ": cannot be read";
        return result;
    }
    in.close();
    result = Import(std::move(text), doc, options);
    if (!result.ok && !result.cancelled) {
        result.error = path + ": " + result.error;
    }
    return result;
}
