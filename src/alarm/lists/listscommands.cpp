/*
 * Carries out the lists window's add, change, delete and activate commands on the document and
 * records each one in ListsUndo so it can be taken back. Adding and changing hand a record to an
 * editor runner set through SetEditorRunners. If no runner is set, or it returns false, the
 * document is left untouched and an empty Outcome comes back. Each Outcome tells the window
 * whether to refill, whether day notes changed and which rows to select. The document can change
 * while an editor is open, so an edited record is found again by its address before it is written.
 */
#include "alarm/lists/listscommands.h"

#include <algorithm>

#include "alarm/lists/listcommandrules.h"
#include "model/alarmdoc.h"

namespace {

// Distinct rows, last first, so removing one does not move the others.
std::vector<int> RowsForRemoval(std::vector<int> rows) {
    // Example: rows {2, 5, 2} become {5, 2}; removing index 5 first leaves index 2 on the same
    // record, and the duplicate cannot remove a second record.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace

ListsCommands::ListsCommands(CAlarmDoc& doc) : m_doc(doc), m_undo(doc) {}

void ListsCommands::SetEditorRunners(AlarmEditorRunner alarm, DayEditorRunner day) {
    m_runAlarmEditor = std::move(alarm);
    m_runDayEditor = std::move(day);
}

ListsCommands::Outcome ListsCommands::AddAlarm() {
    CAlarmLine line = m_doc.MakeAlarm();
    if (!m_runAlarmEditor || !m_runAlarmEditor(line)) {
        return {};
    }
    m_doc.AddAlarm(line);
    // The new record is taken to be the document's last one, and that index becomes the row to
    // select.
    const size_t added = m_doc.GetAlarmCount() - 1;
    m_undo.Added(m_doc.AlarmAt(added));
    return {true, false, static_cast<int>(added), {}};
}

ListsCommands::Outcome ListsCommands::AddReminder(const CAlarmLine& line) {
    m_doc.AddAlarm(line);
    const size_t added = m_doc.GetAlarmCount() - 1;
    m_undo.Added(m_doc.AlarmAt(added));
    Outcome outcome;
    outcome.changed = true;
    outcome.select = static_cast<int>(added);
    return outcome;
}

ListsCommands::Outcome ListsCommands::AddDay(const DateTime& date) {
    CDayInfo day(date);
    // A note for a day is most often for that day alone; the editor offers
    // the repeats.
    day.m_nRepeat = CDayInfo::Once;
    if (!m_runDayEditor || !m_runDayEditor(day)) {
        return {};
    }
    m_doc.AddDay(day);
    m_undo.Added(m_doc.DayAt(m_doc.GetDayCount() - 1));
    return {true, true, -1, {}};
}

ListsCommands::Outcome ListsCommands::ModifyAlarm(int row) {
    if (row < 0) {
        return {};
    }
    // The address is kept rather than the row, so IndexOfAlarm can find the same record after the
    // editor returns.
    const CAlarmLine* original = m_doc.GetAlarm(static_cast<size_t>(row));
    if (original == nullptr) {
        return {};
    }
    CAlarmLine copy(*original);
    if (!m_runAlarmEditor || !m_runAlarmEditor(copy)) {
        return {};
    }
    const std::optional<size_t> at = IndexOfAlarm(original);
    if (!at) {
        // The reminder went away while it was being edited: nothing to write over.
        return {true, false, -1, {}};
    }
    // before is copied from the record as it stands now, not from the copy given to the editor, so
    // the undo step holds exactly what the write replaces.
    const CAlarmLine before(*m_doc.AlarmAt(*at));
    m_doc.SetAlarm(copy, *at);
    m_undo.Changed(m_doc.AlarmAt(*at), before);
    return {true, false, static_cast<int>(*at), {}};
}

ListsCommands::Outcome ListsCommands::ModifyDay(int row) {
    if (row < 0) {
        return {};
    }
    const CDayInfo* original = m_doc.GetDay(static_cast<size_t>(row));
    if (original == nullptr) {
        return {};
    }
    CDayInfo copy(*original);
    if (!m_runDayEditor || !m_runDayEditor(copy)) {
        return {};
    }
    const std::optional<size_t> at = IndexOfDay(original);
    if (!at) {
        // Setting a missing note would append it, perhaps to another document.
        return {true, false, -1, {}};
    }
    const CDayInfo before(*m_doc.DayAt(*at));
    m_doc.SetDay(copy, *at);
    m_undo.Changed(m_doc.DayAt(*at), before);
    return {true, true, static_cast<int>(*at), {}};
}

ListsCommands::Outcome ListsCommands::DeleteAlarms(std::vector<int> rows) {
    Outcome outcome;
    std::vector<std::pair<size_t, CAlarmLine>> removed;
    // Rows out of range are skipped; each removed record is kept together with the index it had
    // when it was removed, from the highest index down.
    for (int row : RowsForRemoval(std::move(rows))) {
        if (row >= 0 && static_cast<size_t>(row) < m_doc.GetAlarmCount()) {
            const auto at = static_cast<size_t>(row);
            removed.emplace_back(at, *m_doc.AlarmAt(at));
            m_doc.RemoveAlarm(at);
            outcome.changed = true;
        }
    }
    // No undo step is recorded when no row was valid, so an empty or stale selection leaves the
    // previous step in place.
    if (outcome.changed) {
        m_undo.Deleted(std::move(removed));
    }
    return outcome;
}

ListsCommands::Outcome ListsCommands::DeleteDays(std::vector<int> rows) {
    Outcome outcome;
    std::vector<std::pair<size_t, CDayInfo>> removed;
    for (int row : RowsForRemoval(std::move(rows))) {
        if (row >= 0 && static_cast<size_t>(row) < m_doc.GetDayCount()) {
            const auto at = static_cast<size_t>(row);
            removed.emplace_back(at, *m_doc.DayAt(at));
            m_doc.RemoveDay(at);
            outcome.changed = true;
        }
    }
    if (outcome.changed) {
        m_undo.Deleted(std::move(removed));
    }
    outcome.dayNotesChanged = outcome.changed;
    return outcome;
}

ListsCommands::Outcome ListsCommands::ToggleActive(int row) {
    CAlarmLine* line = row < 0 ? nullptr : m_doc.GetAlarm(static_cast<size_t>(row));
    if (line == nullptr) {
        return {};
    }
    // The record is changed in place through the pointer, so its old state has to be copied first
    // for the undo step.
    const CAlarmLine before(*line);
    line->m_nState =
        line->m_nState == CAlarmLine::Inactive ? CAlarmLine::Armed : CAlarmLine::Inactive;
    // The state is saved with the document, so the change must not be lost at exit.
    m_doc.SetModifiedFlag();
    m_undo.Changed(line, before);
    return {true, false, row, {}};
}

int ListsCommands::UndoTab() const {
    const std::optional<ListsUndo::List> list = m_undo.StepList();
    if (!list) {
        return -1;
    }
    // A step about day notes maps to the dates tab, and any other list maps to the reminders tab.
    return *list == ListsUndo::List::DayNotes ? ListCommandRules::kDates
                                              : ListCommandRules::kReminders;
}

ListsCommands::Outcome ListsCommands::Undo() {
    const ListsUndo::Result result = m_undo.Undo();
    Outcome outcome;
    outcome.changed = result.changed;
    outcome.dayNotesChanged = result.changed && result.list == ListsUndo::List::DayNotes;
    // Undo returns a set of rows to select, so select stays -1 and the window uses selectRows
    // instead.
    outcome.selectRows = result.rows;
    return outcome;
}

std::optional<size_t> ListsCommands::IndexOfAlarm(const CAlarmLine* record) {
    // A linear scan comparing addresses; a record with equal content at another address does not
    // match.
    for (size_t i = 0; i < m_doc.GetAlarmCount(); ++i) {
        if (m_doc.GetAlarm(i) == record) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<size_t> ListsCommands::IndexOfDay(const CDayInfo* record) {
    for (size_t i = 0; i < m_doc.GetDayCount(); ++i) {
        if (m_doc.GetDay(i) == record) {
            return i;
        }
    }
    return std::nullopt;
}
