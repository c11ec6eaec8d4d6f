#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/alarmline.h"
#include "model/datetime.h"
#include "model/dayinfo.h"

// One record of the document as one calendar resource on a server and back,
// through the iCalendar mapping of the import and export (libical):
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
class CalendarEvent {
public:
    struct Item {
        bool ok = false;
        std::string error;
        std::string uid;
        // Written by this program (its own properties are there).
        bool own = false;
        // The record can carry what the item says (see above).
        bool representable = false;
        // One of them: the first record the item gives.
        std::optional<CAlarmLine> reminder;
        std::optional<CDayInfo> note;
        // The other records it gives, as the import makes them: one
        // reminder for each further alarm, one day note for each further
        // day of an event of several days.
        std::vector<CAlarmLine> moreReminders;
        std::vector<CDayInfo> moreNotes;
        // The latest acknowledgement in it, local time; invalid when none.
        DateTime acknowledged = DateTime::MakeInvalid();
        // A snooze not yet acknowledged (RFC 9074, or X-MOZ-SNOOZE-TIME):
        // when it rings, local time, and the reminder's moment without it.
        DateTime snoozedUntil = DateTime::MakeInvalid();
        DateTime snoozedFrom = DateTime::MakeInvalid();
    };

    // `now`: local, which occurrences are still to come.
    static Item Read(std::string_view resource, const DateTime& now);

    // The resource for a record. `base`: the server's copy last synced (""
    // for a new item); `foreign`: written by another program. A valid
    // `snoozedUntil` sends a postponement: the record's moment (the series
    // as it was) stays, the alarm is acknowledged, and an RFC 9074 snooze
    // alarm (RELATED-TO;RELTYPE=SNOOZE) and X-MOZ-SNOOZE-TIME say when it
    // rings again. `otherTurnedOff`: another record the item gave (one of
    // its further alarms) was turned off now, which acknowledges the item.
    static std::string Write(const CAlarmLine& a, const std::string& uid, const DateTime& now,
                             const std::string& base, bool foreign,
                             const DateTime& snoozedUntil = DateTime::MakeInvalid(),
                             bool otherTurnedOff = false);
    static std::string Write(const CDayInfo& d, const std::string& uid, const DateTime& now,
                             const std::string& base, bool foreign);

    // The text a report names a record by.
    static std::string Title(const Item& item);
};
