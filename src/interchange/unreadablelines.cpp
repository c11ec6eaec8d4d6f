#include "interchange/unreadablelines.h"

#include <algorithm>
#include <string_view>

#include "interchange/zorvanevaluecodec.h"
#include "model/utf8.h"

namespace {

using Line = UnreadableLines::Line;

// What libical writes when it drops a value it cannot read:
// "Can't parse as DATE-TIME value in DTSTART property. Removing entire
// property: 2024-01-01 09:00".
constexpr std::string_view kValueIn = " value in ";
constexpr std::string_view kPropertyWord = " property";

// The words after the first ": " of a note, or nothing.
std::string_view AfterColon(std::string_view reason, size_t from = 0) {
    const size_t at = reason.find(": ", from);
    return at == std::string_view::npos ? std::string_view() : reason.substr(at + 2);
}

// Fit for one line of a message: well-formed, without control characters,
// and not too long.
std::string Shown(std::string_view text) {
    std::string shown = ZorvaneValueCodec::DisplayText(text.substr(0, 4 * 1024));
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return c == '\n' || c == '\t'; }, ' ');
    if (Utf8Prefix(shown, UnreadableLines::kMaxDetailLength) != shown.size()) {
        shown.resize(Utf8Prefix(shown, UnreadableLines::kMaxDetailLength - 1));
        shown += "\u2026";
    }
    return shown;
}

icalparameter_xlicerrortype TypeOf(icalproperty* error) {
    icalparameter* type = icalproperty_get_first_parameter(error, ICAL_XLICERRORTYPE_PARAMETER);
    return type != nullptr ? icalparameter_get_xlicerrortype(type) : ICAL_XLICERRORTYPE_NONE;
}

// The property a value note is about, and the value as it stood.
bool ValueNote(std::string_view reason, std::string_view& property, std::string_view& value) {
    const size_t in = reason.find(kValueIn);
    if (in == std::string_view::npos) {
        return false;
    }
    const size_t from = in + kValueIn.size();
    const size_t end = reason.find(kPropertyWord, from);
    if (end == std::string_view::npos) {
        return false;
    }
    property = reason.substr(from, end - from);
    value = AfterColon(reason, end);
    return true;
}

// Whether an unreadable value of `property` in `component` leaves `item`
// without its time or its alarm's.
bool IsTiming(std::string_view property, icalcomponent* component, icalcomponent* item) {
    if (component == item) {
        for (std::string_view name : {"DTSTART", "DTEND", "DUE", "DURATION", "RRULE"}) {
            if (property == name) {
                return true;
            }
        }
        return false;
    }
    return property == "TRIGGER" && icalcomponent_isa(component) == ICAL_VALARM_COMPONENT &&
           icalcomponent_get_parent(component) == item;
}

// The note `error`, which stands after `before` (the property it follows,
// or null), as a line; false for a note that is no loss.
bool LineOf(icalproperty* error, icalproperty* before, Line& line) {
    const char* text = icalproperty_get_xlicerror(error);
    const std::string_view reason = text != nullptr ? text : "";
    // An empty value: libical drops the property, and there was nothing in it.
    if (reason.starts_with("No value for")) {
        return false;
    }
    line.reason = reason.empty() ? "unreadable data" : std::string(reason);
    const char* name = before != nullptr ? icalproperty_get_property_name(before) : nullptr;
    const std::string_view previous = name != nullptr ? name : "";
    std::string_view property, value;
    switch (TypeOf(error)) {
        case ICAL_XLICERRORTYPE_VALUEPARSEERROR:
            if (ValueNote(reason, property, value)) {
                line.property = property;
                line.detail = Shown(std::string(property) + ":" + std::string(value));
                return true;
            }
            break;
        case ICAL_XLICERRORTYPE_PROPERTYPARSEERROR:
            // A name libical does not know (RFC 9253's LINK) or cannot read.
            line.property = AfterColon(reason);
            line.detail = Shown(line.property);
            return true;
        case ICAL_XLICERRORTYPE_PARAMETERNAMEPARSEERROR:
        case ICAL_XLICERRORTYPE_PARAMETERVALUEPARSEERROR:
            // The property stays, without the parameter; its note follows it.
            line.property = previous;
            line.detail = Shown(std::string(previous) + ";" + std::string(AfterColon(reason)));
            return true;
        default:
            break;
    }
    const std::string_view what = AfterColon(reason);
    line.detail = Shown(what.empty() ? reason : what);
    return true;
}

// The lines of `component` itself; those that leave `item` without its time
// are marked.
void AddOwn(icalcomponent* component, std::vector<Line>& out, icalcomponent* item = nullptr) {
    icalproperty* before = nullptr;
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        if (icalproperty_isa(p) != ICAL_XLICERROR_PROPERTY) {
            before = p;
            continue;
        }
        Line line;
        if (!LineOf(p, before, line)) {
            continue;
        }
        line.timing = item != nullptr && !line.property.empty() &&
                      TypeOf(p) == ICAL_XLICERRORTYPE_VALUEPARSEERROR &&
                      IsTiming(line.property, component, item);
        if (out.size() < UnreadableLines::kMaxLines ||
            (line.timing &&
             std::none_of(out.begin(), out.end(), [](const Line& l) { return l.timing; }))) {
            out.push_back(std::move(line));
        }
    }
}

// Every component inside `root`, `root` first, in file order; walked with a
// list of its own, not the call stack.
std::vector<icalcomponent*> Nested(icalcomponent* root) {
    std::vector<icalcomponent*> order;
    std::vector<icalcomponent*> pending{root};
    std::vector<icalcomponent*> children;
    while (!pending.empty()) {
        icalcomponent* c = pending.back();
        pending.pop_back();
        order.push_back(c);
        children.clear();
        for (icalcomponent* child = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); child;
             child = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
            children.push_back(child);
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return order;
}

}  // namespace

bool UnreadableLines::RestoreTrigger(icalcomponent* alarm, icalproperty* error) {
    if (icalcomponent_isa(alarm) != ICAL_VALARM_COMPONENT ||
        TypeOf(error) != ICAL_XLICERRORTYPE_VALUEPARSEERROR) {
        return false;
    }
    const char* text = icalproperty_get_xlicerror(error);
    std::string_view property, value;
    if (text == nullptr || !ValueNote(text, property, value) || property != "TRIGGER") {
        return false;
    }
    // Exactly a date-time, in UTC as RFC 5545 asks or else floating: nothing
    // that merely begins like one.
    const bool utc = value.size() == 16 && value.back() == 'Z';
    if (value.size() != 15 && !utc) {
        return false;
    }
    const std::string moment(value);
    icalerror_clear_errno();
    const icaltimetype time = icaltime_from_string(moment.c_str());
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time) || time.is_date ||
        icalerrno != ICAL_NO_ERROR) {
        icalerror_clear_errno();
        return false;
    }
    icaltriggertype trigger;
    trigger.time = time;
    trigger.duration = icaldurationtype_null_duration();
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_remove_property(alarm, error);
    icalproperty_free(error);
    return true;
}

std::vector<Line> UnreadableLines::OfItem(icalcomponent* item) {
    std::vector<Line> lines;
    for (icalcomponent* c : Nested(item)) {
        if (icalcomponent_isa(c) == ICAL_VALARM_COMPONENT) {
            std::vector<icalproperty*> notes;
            for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
                 p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
                notes.push_back(p);
            }
            for (icalproperty* note : notes) {
                RestoreTrigger(c, note);
            }
        }
        AddOwn(c, lines, item);
    }
    return lines;
}

std::vector<Line> UnreadableLines::OfAll(icalcomponent* component) {
    std::vector<Line> lines;
    for (icalcomponent* c : Nested(component)) {
        AddOwn(c, lines);
    }
    return lines;
}

std::vector<Line> UnreadableLines::OfOwn(icalcomponent* component) {
    std::vector<Line> lines;
    AddOwn(component, lines);
    return lines;
}
