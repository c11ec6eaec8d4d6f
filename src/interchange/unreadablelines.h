#pragma once

#include <libical/ical.h>

#include <string>
#include <vector>

// The lines of a calendar that libical could not read. libical leaves such a
// line out and notes why in an X-LIC-ERROR where it stood; an import takes
// the rest of the item and names the lines in its summary, unless a line
// said when the item happens or alerts: then the item cannot be placed and
// is left out whole.
class UnreadableLines {
public:
    struct Line {
        std::string property;  // the property's name, where libical's note gives it
        std::string detail;    // for the summary: "RDATE:20131210Z", "LINK", "RELATED-TO;VALUE=UID"
        std::string reason;    // libical's own words
        // An unreadable DTSTART, DTEND, DUE, DURATION or RRULE of the item,
        // or TRIGGER of one of its alarms.
        bool timing = false;
    };

    // The lines of an event or task, its alarms' included, in file order.
    // First puts back the alarm moments libical refused only for their form
    // (see RestoreTrigger); those are no loss.
    static std::vector<Line> OfItem(icalcomponent* item);
    // The lines of a component and everything inside it (a VTIMEZONE with
    // its rules).
    static std::vector<Line> OfAll(icalcomponent* component);
    // The lines of a component itself, not those inside it (a VCALENDAR's own).
    static std::vector<Line> OfOwn(icalcomponent* component);

    // RFC 5545's own example of a task writes an alarm's moment without
    // VALUE=DATE-TIME ("TRIGGER:19980403T120000Z"); libical then reads it as a
    // duration, fails and drops the line. When the note `error` in `alarm`
    // is about such a line, the trigger is put back as the moment it names
    // and the note removed. True when it was.
    static bool RestoreTrigger(icalcomponent* alarm, icalproperty* error);

    // A detail longer than this is cut, with an ellipsis.
    static constexpr size_t kMaxDetailLength = 60;
    // At most this many lines are given for one item or component (the
    // first, and the first that leaves the item without its time): a file
    // may hold a million of them.
    static constexpr size_t kMaxLines = 20;
};
