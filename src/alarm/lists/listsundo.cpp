/*
 * Keeps one undoable step of the lists window and plays it backwards against the document. Each
 * recording call first forgets the previous step, then stores the step's kind, its list, the
 * touched record's address and, for changes and deletes, copies of the old records with their
 * rows. Undo works on the list the step names. It finds an added or changed record again by its
 * address, so a step whose record has gone does nothing. Deleted rows are rebuilt by merging them
 * back into a copy of the current list. The step is then forgotten, and the document is marked
 * modified only when something changed.
 */
#include "alarm/lists/listsundo.h"

#include <algorithm>

#include "model/alarmdoc.h"

namespace {

// A reminder's place in the list, found by the record itself.
std::optional<size_t> IndexOf(const CAlarmDoc& doc, const CAlarmLine* record) {
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        if (doc.AlarmAt(i) == record) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<size_t> IndexOf(const CAlarmDoc& doc, const CDayInfo* record) {
    for (size_t i = 0; i < doc.GetDayCount(); ++i) {
        if (doc.DayAt(i) == record) {
            return i;
        }
    }
    return std::nullopt;
}

// The list as it will stand: the records there now with the removed ones
// back at their rows (rows past the end, if records went since, at the end).
template <typename Record>
std::vector<Record> Merged(std::vector<Record> current,
                           std::vector<std::pair<size_t, Record>> restored,
                           std::vector<int>& restoredRows) {
    // Restored rows are placed in ascending order, so each row counts the restored records before
    // it as well as the current ones.
    std::sort(restored.begin(), restored.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Record> merged;
    merged.reserve(current.size() + restored.size());
    size_t next = 0;
    // Example: current [A, B], restored (0, X) and (2, Y): X goes first, then A and B fill up to
    // row 2, Y follows, and B's leftover... giving [X, A, Y, B] with restoredRows [0, 2].
    for (auto& [row, record] : restored) {
        // The loop also stops when current runs out, so a row past the list's length lands at the
        // end, and restoredRows records where it actually went.
        while (merged.size() < row && next < current.size()) {
            merged.push_back(std::move(current[next++]));
        }
        restoredRows.push_back(static_cast<int>(merged.size()));
        merged.push_back(std::move(record));
    }
    while (next < current.size()) {
        merged.push_back(std::move(current[next++]));
    }
    return merged;
}

// What a reminder holds while the program runs and never copies: it moves
// with the reminder when the reminders after a restored one move down.
struct RunTime {
    int32_t shownTicks = 0;
    DateTime lateStart = DateTime::MakeInvalid();
};

}  // namespace

ListsUndo::ListsUndo(CAlarmDoc& doc) : m_doc(doc) {}

// Clears every part of a step. Each recording method calls this first, so at most one step and one
// list's copies are held at a time.
void ListsUndo::Forget() {
    m_kind = Kind::None;
    m_alarm = nullptr;
    m_day = nullptr;
    m_alarms.clear();
    m_days.clear();
}

void ListsUndo::Added(const CAlarmLine* added) {
    Forget();
    m_kind = Kind::Added;
    m_list = List::Reminders;
    m_alarm = added;
}

void ListsUndo::Added(const CDayInfo* added) {
    Forget();
    m_kind = Kind::Added;
    m_list = List::DayNotes;
    m_day = added;
}

void ListsUndo::Changed(const CAlarmLine* record, const CAlarmLine& before) {
    Forget();
    m_kind = Kind::Changed;
    m_list = List::Reminders;
    m_alarm = record;
    // Row 0 is only a placeholder: the changed record is found again through m_alarm, and only the
    // copy made before the change is read back.
    m_alarms.emplace_back(0, before);
}

void ListsUndo::Changed(const CDayInfo* record, const CDayInfo& before) {
    Forget();
    m_kind = Kind::Changed;
    m_list = List::DayNotes;
    m_day = record;
    m_days.emplace_back(0, before);
}

void ListsUndo::Deleted(std::vector<std::pair<size_t, CAlarmLine>> removed) {
    Forget();
    // An empty deletion leaves no step at all, which also keeps rows.front() in the undo of a
    // deletion from meeting an empty vector.
    if (removed.empty()) {
        return;
    }
    m_kind = Kind::Deleted;
    m_list = List::Reminders;
    m_alarms = std::move(removed);
}

void ListsUndo::Deleted(std::vector<std::pair<size_t, CDayInfo>> removed) {
    Forget();
    if (removed.empty()) {
        return;
    }
    m_kind = Kind::Deleted;
    m_list = List::DayNotes;
    m_days = std::move(removed);
}

bool ListsUndo::CanUndo() const {
    return m_kind != Kind::None;
}

std::optional<ListsUndo::List> ListsUndo::StepList() const {
    if (!CanUndo()) {
        return std::nullopt;
    }
    return m_list;
}

ListsUndo::Result ListsUndo::Undo() {
    if (!CanUndo()) {
        return {};
    }
    Result result = m_list == List::Reminders ? UndoReminders() : UndoDayNotes();
    // The step is forgotten whether or not anything was put back, so a second Undo returns an
    // unchanged Result.
    Forget();
    if (result.changed) {
        m_doc.SetModifiedFlag();
    }
    return result;
}

ListsUndo::Result ListsUndo::UndoReminders() {
    Result result;
    result.list = List::Reminders;
    switch (m_kind) {
        case Kind::Added:
            // If the added reminder has been deleted since, nothing is removed and changed stays
            // false.
            if (const std::optional<size_t> at = IndexOf(m_doc, m_alarm)) {
                m_doc.RemoveAlarm(*at);
                result.changed = true;
            }
            break;
        case Kind::Changed:
            if (const std::optional<size_t> at = IndexOf(m_doc, m_alarm)) {
                // In place: the record keeps its shown ticks and late window.
                m_doc.SetAlarm(m_alarms.front().second, *at);
                result.changed = true;
                result.rows.push_back(static_cast<int>(*at));
            }
            break;
        case Kind::Deleted: {
            // The whole list is copied by value, because the merge builds a new order that is then
            // written over the document's own records.
            std::vector<CAlarmLine> current;
            std::vector<RunTime> runTimes;
            for (size_t i = 0; i < m_doc.GetAlarmCount(); ++i) {
                const CAlarmLine* alarm = m_doc.AlarmAt(i);
                current.push_back(*alarm);
                runTimes.push_back({alarm->m_nShownTicks, alarm->GetLateStart()});
            }
            // The run-time state travels beside each record.
            std::vector<std::pair<size_t, RunTime>> noRunTime;
            // Each restored record gets a default RunTime at the same row, so both merges place
            // their entries alike and mergedRunTimes[i] belongs to merged[i].
            for (const auto& [row, record] : m_alarms) {
                noRunTime.emplace_back(row, RunTime{});
            }
            std::vector<int> rows;
            std::vector<int> sameRows;
            const std::vector<CAlarmLine> merged =
                Merged(std::move(current), std::move(m_alarms), rows);
            const std::vector<RunTime> mergedRunTimes =
                Merged(std::move(runTimes), std::move(noRunTime), sameRows);
            // The document inserts nowhere but at the end: it grows, then
            // every record from the first restored row on moves into place.
            while (m_doc.GetAlarmCount() < merged.size()) {
                // The appended copies only bring the list to its length; rows.front() is never
                // past the old count, so the loop below overwrites every appended slot.
                m_doc.AddAlarm(merged.back());
            }
            // Rows before the first restored one hold the same records as before and are left
            // untouched.
            for (size_t i = static_cast<size_t>(rows.front()); i < merged.size(); ++i) {
                CAlarmLine* slot = m_doc.AlarmAt(i);
                *slot = merged[i];
                // Each row takes the shown ticks and late start of the record now placed there,
                // and restored records start from the defaults.
                slot->m_nShownTicks = mergedRunTimes[i].shownTicks;
                slot->SetLateStart(mergedRunTimes[i].lateStart);
            }
            result.changed = true;
            result.rows = std::move(rows);
            break;
        }
        case Kind::None:
            break;
    }
    return result;
}

ListsUndo::Result ListsUndo::UndoDayNotes() {
    Result result;
    result.list = List::DayNotes;
    switch (m_kind) {
        case Kind::Added:
            if (const std::optional<size_t> at = IndexOf(m_doc, m_day)) {
                m_doc.RemoveDay(*at);
                result.changed = true;
            }
            break;
        case Kind::Changed:
            if (const std::optional<size_t> at = IndexOf(m_doc, m_day)) {
                // Day notes keep no run-time state aside; the old copy simply replaces the record
                // at its current row.
                m_doc.SetDay(m_days.front().second, *at);
                result.changed = true;
                result.rows.push_back(static_cast<int>(*at));
            }
            break;
        case Kind::Deleted: {
            std::vector<CDayInfo> current;
            for (size_t i = 0; i < m_doc.GetDayCount(); ++i) {
                current.push_back(*m_doc.DayAt(i));
            }
            std::vector<int> rows;
            const std::vector<CDayInfo> merged =
                Merged(std::move(current), std::move(m_days), rows);
            // rows.front() is at most the current count, so each index either overwrites an
            // existing note or is exactly the next one to append.
            for (size_t i = static_cast<size_t>(rows.front()); i < merged.size(); ++i) {
                // Past the end SetDay appends, which is how the list grows.
                m_doc.SetDay(merged[i], i);
            }
            result.changed = true;
            result.rows = std::move(rows);
            break;
        }
        case Kind::None:
            break;
    }
    return result;
}
