#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "model/alarmline.h"
#include "model/dayinfo.h"

class CAlarmDoc;

// The last change the lists window made to the document, kept so that it
// can be taken back: an added, changed, deleted or (de)activated reminder or
// day note. One step is kept; a new change replaces it. Taking it back puts
// the records back exactly as they were, at the places they were, and marks
// the document modified.
//
// A step names the records it touched by their place in the document, and
// an added or changed record also by the record itself, so a step whose
// record is gone (deleted since, or another document opened) does nothing.
// The window forgets the step when another document is opened.
class ListsUndo {
public:
    enum class List { Reminders, DayNotes };

    // What taking the step back did, for the window to show.
    struct Result {
        bool changed = false;
        List list = List::Reminders;
        std::vector<int> rows;  // the rows put back or restored
    };

    explicit ListsUndo(CAlarmDoc& doc);

    // Record a step right after the change was made to the document.
    void Added(const CAlarmLine* added);
    void Added(const CDayInfo* added);
    // `before`: the record as it was; `record`: the one now changed in place.
    void Changed(const CAlarmLine* record, const CAlarmLine& before);
    void Changed(const CDayInfo* record, const CDayInfo& before);
    // Each removed record with the row it had before anything was removed.
    void Deleted(std::vector<std::pair<size_t, CAlarmLine>> removed);
    void Deleted(std::vector<std::pair<size_t, CDayInfo>> removed);

    bool CanUndo() const;
    // The list the step concerns; nothing when there is no step.
    std::optional<List> StepList() const;
    // Takes the step back and forgets it.
    Result Undo();
    void Forget();

private:
    enum class Kind { None, Added, Changed, Deleted };

    Result UndoReminders();
    Result UndoDayNotes();

    CAlarmDoc& m_doc;
    Kind m_kind = Kind::None;
    List m_list = List::Reminders;
    const CAlarmLine* m_alarm = nullptr;
    const CDayInfo* m_day = nullptr;
    std::vector<std::pair<size_t, CAlarmLine>> m_alarms;
    std::vector<std::pair<size_t, CDayInfo>> m_days;
};
