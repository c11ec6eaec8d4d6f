#include "interchange/calendarimport.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "interchange/foreigncomponentreader.h"
#include "interchange/importedrecords.h"
#include "interchange/zorvanecomponentreader.h"
#include "model/alarmdoc.h"

namespace {

using Issue = ImportSummary::Issue;

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           }) != text.end();
}

// The first error libical noted while reading, with the item it was in.
// An empty value is no damage: libical drops the property and so do we.
std::string FirstError(icalcomponent* component) {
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
    for (icalcomponent* c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        std::string error = FirstError(c);
        if (!error.empty()) {
            return error;
        }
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
    Result result;
    if (text.find('\0') != std::string_view::npos) {
        result.error = "not iCalendar data: it holds a NUL byte";
        return result;
    }
    // libical's default is to abort on a bad argument; an import only fails.
    icalerror_set_errors_are_fatal(0);
    icalerror_clear_errno();
    const std::string copy(text);
    ComponentPtr root(icalparser_parse_string(copy.c_str()));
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

    ImportedRecords records;
    std::optional<ZorvaneComponentReader::DocumentValues> values;
    ZorvaneComponentReader own(doc, result.summary, records);
    ForeignComponentReader foreign(doc, options.now, result.summary, records);
    for (icalcomponent* calendar : calendars) {
        if (!values) {
            values = ZorvaneComponentReader::ReadDocumentValues(calendar, result.summary);
        }
        for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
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
            result.error = path + ": too large for a calendar (over 64 MiB)";
            return result;
        }
    }
    if (in.bad()) {
        result.error = path + ": cannot be read";
        return result;
    }
    result = FromText(text, doc, options);
    if (!result.ok) {
        result.error = path + ": " + result.error;
    }
    return result;
}
