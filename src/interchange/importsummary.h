#pragma once

#include <functional>
#include <string>
#include <vector>

// What an import could not take as it stood in the file, gathered into one
// message for the user: each kind of loss once, with the items it concerns.
class ImportSummary {
public:
    enum class Issue {
        SkippedComponent,   // journal entries, free/busy and other kinds
        NoDate,             // an event or task with nothing to place it
        OutOfRange,         // dates before the year 100 or after 9999
        Cancelled,          // STATUS:CANCELLED
        Completed,          // tasks already done
        ChangedOccurrence,  // RECURRENCE-ID: one occurrence moved or changed
        UnsupportedRepeat,  // a rule the document cannot follow
        RepeatEnd,          // COUNT or UNTIL: the document repeats without end
        SeriesEnded,        // the last occurrence has passed
        Exceptions,         // EXDATE and RDATE
        UnknownTimeZone,    // a TZID nobody defines
        AlarmNotUsable,     // an alarm without a trigger that can be placed
        AlarmAction,        // e-mail and procedure alarms
        AlarmRepeats,       // more repetitions of an alarm than are taken
        TimeOfDay,          // a timed event without alarm became a day note
        LongEvent,          // only some days of an event lasting several
        Details,            // descriptions and locations
        BadValue,           // one of this program's own values could not be read
        DocumentValues,     // the file's date format, quick-paste strings, countdown
        OpensProgram,       // a reminder that opens a program or document
        AfterAction,        // a reminder that shuts down, restarts, sleeps or closes
        CostlyTimeZone,     // a VTIMEZONE whose rules would take too long to work out
        UnreadableItem,     // an item whose start, end, rule or alarm moment libical could not read
        UnreadableLine,     // other lines libical could not read
    };
    static constexpr int kIssueCount = static_cast<int>(Issue::UnreadableLine) + 1;

    struct Entry {
        Issue issue;
        std::string subject;  // the item: its title, else its UID, else its kind
        std::string detail;   // what exactly, when it helps (a rule, a zone, a value)
    };

    // The texts of the message; English unless given.
    struct Texts {
        std::function<std::string(Issue)> issue = &ImportSummary::EnglishText;
        // "%1" is the number of items not named.
        std::string more = "and %1 more";
    };
    // At most this many items are named per kind of loss.
    static constexpr size_t kNamedItems = 10;

    void Add(Issue issue, std::string subject, std::string detail = {});
    bool IsEmpty() const { return m_entries.empty(); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    bool Has(Issue issue) const;
    size_t Count(Issue issue) const;

    // One line per kind of loss, in the order of Issue: its text, a colon,
    // then the items (with their detail in parentheses) separated by commas.
    std::string ToText() const;
    std::string ToText(const Texts& texts) const;

    static std::string EnglishText(Issue issue);
    // The name of the issue's text in the string tables ("unsupportedRepeat").
    static const char* Key(Issue issue);

private:
    std::vector<Entry> m_entries;
};
