#pragma once

#include <libical/ical.h>

#include <string>

#include "interchange/calendartime.h"
#include "interchange/importedrecords.h"
#include "interchange/importsummary.h"
#include "model/datetime.h"
#include "model/repeatend.h"

class CAlarmDoc;
class ImportProgress;

// Reads a VEVENT or VTODO that another program wrote:
// - each alarm becomes a reminder at the alarm's moment: one-time, or daily
//   on the right weekdays when the item repeats daily or weekly; other
//   repeats give the next occurrence still to come;
// - a task with a due date and no alarm becomes a reminder at that moment;
// - an event without alarms becomes day notes with the matching repetition,
//   a task with only a start a TO DO note.
// Times in UTC or a zone become local times. Whatever does not fit goes to
// the summary.
class ForeignComponentReader {
public:
    // Items are copies of `doc`'s new records (its default duration);
    // `now` decides which occurrences are still to come. Walking
    // occurrences stops as soon as `progress` is cancelled.
    ForeignComponentReader(const CAlarmDoc& doc, const DateTime& now, ImportSummary& summary,
                           ImportedRecords& out, const ImportProgress& progress);

    void Read(icalcomponent* component, icalcomponent* calendar);

    // How the summary names an item: its title, else its UID, else its kind.
    static std::string Subject(icalcomponent* component);
    // "VEVENT", "VJOURNAL"...
    static std::string KindName(icalcomponent* component);
    // A title fit for a one-line reminder: well-formed, without control
    // characters and the program's font marks, line breaks as blanks, and no
    // longer than a reminder's text may be (the rest of a longer one is not
    // even looked at).
    static std::string CleanText(const char* text);
    // A subject longer than this is cut, with an ellipsis, in the summary.
    static constexpr size_t kMaxSubjectLength = 80;

    // At most this many occurrences are walked to find the next one,
    static constexpr int kMaxOccurrences = 100000;
    // and at most this many for all the items of one reader (libical takes
    // about a microsecond and a half for each): a file of many items that
    // each repeat every second from long ago is read in seconds, not hours.
    static constexpr int64_t kMaxOccurrencesInAll = 1000000;
    // At most this many repetitions of one alarm are taken.
    static constexpr int kMaxAlarmRepeats = 10;
    // At most this many days of one event become notes.
    static constexpr int kMaxEventDays = 366;

private:
    struct Item;
    struct Trigger;

    bool ReadAlarms(Item& item);
    bool ReadAlarm(Item& item, icalcomponent* alarm);
    void AddReminders(Item& item, const Trigger& trigger, const std::string& text,
                      const std::string& sound);
    void AddDayNotes(Item& item);
    // The first occurrence whose alarm falls now or later; the last one when
    // the series has ended (`ended` set).
    DateTime NextMoment(const Item& item, const Trigger& trigger, bool& ended);
    // The alarm's moment for the last occurrence of a series with COUNT or
    // UNTIL; invalid when it cannot be found within the limits.
    DateTime LastMoment(const Item& item, const Trigger& trigger);
    // Where such a series ends, for the record to carry.
    RepeatEnd EndOf(const Item& item, const Trigger& trigger);
    // Walks the occurrences, from the first at or after `from` (local; an
    // invalid one: from the start): returns the first whose alarm falls now
    // or later when `upcoming` (and clears `ended`), else the last one seen.
    // `complete` tells whether the series ran out before the walk stopped.
    DateTime Walk(const Item& item, const Trigger& trigger, const DateTime& from, bool upcoming,
                  bool& ended, bool& complete);
    // How far an alarm may lie from its occurrence's start, with a margin.
    static int64_t Reach(const Item& item, const Trigger& trigger);
    // The rule's UNTIL as a local moment; invalid when it has none.
    static DateTime UntilOf(const Item& item);
    // The alarm's local moment for an occurrence starting at `occurrence`
    // (fields in the item's own zone).
    DateTime MomentOf(const Item& item, const Trigger& trigger,
                      const icaltimetype& occurrence) const;

    const CAlarmDoc& m_doc;
    DateTime m_now;
    ImportSummary& m_summary;
    ImportedRecords& m_out;
    const ImportProgress& m_progress;
    int64_t m_occurrencesLeft = kMaxOccurrencesInAll;
};
