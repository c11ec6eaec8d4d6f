#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interchange/calendarevent.h"
#include "model/alarmline.h"
#include "model/datetime.h"
#include "model/dayinfo.h"

// One record of the document as one calendar resource on a server and back
// (see CalendarEvent), through the iCalendar module the program loads on
// first use, so that libical is not loaded with the program:
// - a record is sent as the export writes it, under its own UID, with what
//   other programs added to the server's copy kept;
// - an item another program wrote is read as the import reads it (with
//   alarms a reminder, without a day note); when the record can say all it
//   says, a change here changes its title and moment in the server's own
//   copy; when it cannot (other repeats, time zones, attendees), the copy is
//   never rewritten but for an acknowledgement;
// - turning a reminder off is sent as RFC 9074 ACKNOWLEDGED on its alarms
//   and X-MOZ-LASTACK on the event; an acknowledgement read from the server
//   that covers the occurrence showing now turns the reminder off here.
class EventMapping {
public:
    using Item = CalendarEvent::Item;

    // Whether the iCalendar module can be loaded; why not in `error`. The
    // calls below need it: without it a read fails and a write is empty.
    static bool Available(std::string* error);

    // `now`: local, which occurrences are still to come.
    static Item Read(std::string_view resource, const DateTime& now);
    // The resource for a record (see CalendarEvent::Write).
    static std::string Write(const CAlarmLine& a, const std::string& uid, const DateTime& now,
                             const std::string& base, bool foreign,
                             const DateTime& snoozedUntil = DateTime::MakeInvalid(),
                             bool otherTurnedOff = false);
    static std::string Write(const CDayInfo& d, const std::string& uid, const DateTime& now,
                             const std::string& base, bool foreign);
    // The text a report names a record by.
    static std::string Title(const Item& item);
};
