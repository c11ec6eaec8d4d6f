#pragma once

#include <libical/ical.h>

#include <memory>
#include <string>

class ImportProgress;

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Runs libical's parser over a calendar whose lines are already joined
// (CalendarLines). libical is handed the text a piece at a time from where
// it stopped: its own reader of a string looks for the end of the line again
// for every 80 bytes it hands over, so a long line took time in the square of
// its length.
//
// Any thread may parse, one parse per parser: libical keeps its error number
// and its temporary strings per thread and guards its built-in zones; its
// table of which errors abort is shared, and is set once, before the first
// parse, never to abort.
class CalendarParser {
public:
    // What libical read: its root component (a VCALENDAR, or an XROOT
    // holding several), or null when it found no complete one or the parse
    // was cancelled (ask `progress`).
    static ComponentPtr Parse(const std::string& text, ImportProgress& progress);
};
