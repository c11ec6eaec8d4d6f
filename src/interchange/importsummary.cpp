#include "interchange/importsummary.h"

#include <algorithm>

namespace {

struct IssueText {
    const char* key;
    const char* english;
};

// In the order of ImportSummary::Issue.
const IssueText kIssues[ImportSummary::kIssueCount] = {
    {"skippedComponent", "Entries of a kind the program does not keep were left out"},
    {"noDate", "Events and tasks without a date were left out"},
    {"outOfRange", "Items dated before the year 100 or after 9999 were left out"},
    {"cancelled", "Cancelled events were left out"},
    {"completed", "Completed tasks were left out"},
    {"changedOccurrence", "Changes to single occurrences of repeating items were left out"},
    {"unsupportedRepeat", "Repeat rules the program cannot follow; only one occurrence was taken"},
    {"repeatEnd",
     "The program repeats these without end; their end is written back when they are exported"},
    {"seriesEnded", "Repeats that have already ended were taken as inactive reminders"},
    {"exceptions", "Added and excluded dates of repeating items were not kept"},
    {"unknownTimeZone", "Unknown time zones; their times were read as local time"},
    {"alarmNotUsable", "Alarms whose moment cannot be worked out were left out"},
    {"alarmAction", "E-mail and program alarms became on-screen reminders; nothing is sent or run"},
    {"alarmRepeats", "Repetitions of an alarm beyond the first ten were left out"},
    {"timeOfDay", "Events without alarms became day notes; their time of day was not kept"},
    {"longEvent",
     "Events lasting several days were kept in part: repeating ones on their first day, "
     "others for at most 366 days"},
    {"details", "Descriptions and locations were not kept"},
    {"badValue", "Values of this program that could not be read kept their defaults"},
    {"documentValues", "The file's date format, quick-paste strings and countdown were not taken"},
    {"opensProgram", "Reminders that open a program or document"},
    {"afterAction",
     "Reminders that shut down or restart the computer, sleep or close the program "
     "when they end"},
    {"costlyTimeZone",
     "Time zones with too many changes of offset were not used; their times were read by the "
     "zone's name where it is known, else as local time"},
    {"unreadableItem", "Items whose time or alarm could not be read were left out"},
    {"unreadableLine", "Lines that could not be read were left out"},
};

const IssueText& Of(ImportSummary::Issue issue) {
    return kIssues[static_cast<int>(issue)];
}

}  // namespace

void ImportSummary::Add(Issue issue, std::string subject, std::string detail) {
    m_entries.push_back({issue, std::move(subject), std::move(detail)});
}

bool ImportSummary::Has(Issue issue) const {
    return Count(issue) > 0;
}

size_t ImportSummary::Count(Issue issue) const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [&](const Entry& e) { return e.issue == issue; }));
}

std::string ImportSummary::ToText() const {
    return ToText(Texts());
}

std::string ImportSummary::ToText(const Texts& texts) const {
    std::string out;
    for (int i = 0; i < kIssueCount; ++i) {
        const auto issue = static_cast<Issue>(i);
        std::string items;
        size_t named = 0, total = 0;
        for (const Entry& e : m_entries) {
            if (e.issue != issue) {
                continue;
            }
            if (++total > kNamedItems) {
                continue;
            }
            ++named;
            if (!items.empty()) {
                items += ", ";
            }
            items += e.subject;
            if (!e.detail.empty()) {
                items += " (" + e.detail + ")";
            }
        }
        if (total == 0) {
            continue;
        }
        if (total > named) {
            std::string more = texts.more;
            const size_t at = more.find("%1");
            if (at != std::string::npos) {
                more.replace(at, 2, std::to_string(total - named));
            }
            items += " " + more;
        }
        if (!out.empty()) {
            out += '\n';
        }
        out += texts.issue(issue);
        if (!items.empty()) {
            out += ": " + items;
        }
    }
    return out;
}

std::string ImportSummary::EnglishText(Issue issue) {
    return Of(issue).english;
}

const char* ImportSummary::Key(Issue issue) {
    return Of(issue).key;
}
