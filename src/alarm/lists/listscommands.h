#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "alarm/lists/listsundo.h"
#include "model/alarmline.h"
#include "model/datetime.h"
#include "model/dayinfo.h"

class CAlarmDoc;

// What the lists window's commands do to the document, without the window:
// new and changed records go through an editor on a copy and reach the
// document only when the editor ends with OK. The last change made here can
// be taken back (Undo).
class ListsCommands {
public:
    // Run an editor on the record; true when it ended with OK.
    using AlarmEditorRunner = std::function<bool(CAlarmLine& edited)>;
    using DayEditorRunner = std::function<bool(CDayInfo& edited)>;

    // What a command did, for the window to show.
    struct Outcome {
        bool changed = false;          // the list must be refilled
        bool dayNotesChanged = false;  // the calendar must be told
        int select = -1;               // the row to select after the refill, or -1
        std::vector<int> selectRows;   // or these rows, when there are any
    };

    explicit ListsCommands(CAlarmDoc& doc);

    void SetEditorRunners(AlarmEditorRunner alarm, DayEditorRunner day);

    // A new reminder with the defaults of a new record.
    Outcome AddAlarm();
    // A reminder made elsewhere (the quick-add line), added as it is.
    Outcome AddReminder(const CAlarmLine& line);
    // A new day note dated `date`, for that day once.
    Outcome AddDay(const DateTime& date);
    Outcome ModifyAlarm(int row);
    Outcome ModifyDay(int row);
    // Removes exactly the records at the given rows, wherever they are.
    Outcome DeleteAlarms(std::vector<int> rows);
    Outcome DeleteDays(std::vector<int> rows);
    // Inactive becomes armed; armed or fired becomes inactive.
    Outcome ToggleActive(int row);

    // Takes the last add, change, delete or (de)activation back.
    bool CanUndo() const { return m_undo.CanUndo(); }
    // The tab of the list the undo concerns (ListCommandRules::Tab), or -1.
    int UndoTab() const;
    Outcome Undo();
    // Another document came: what was done to the last one cannot be undone here.
    void ForgetUndo() { m_undo.Forget(); }

private:
    // Where a record is now: the document may have changed while an editor
    // was open (the tick keeps running, a document may be loaded).
    std::optional<size_t> IndexOfAlarm(const CAlarmLine* record);
    std::optional<size_t> IndexOfDay(const CDayInfo* record);

    CAlarmDoc& m_doc;
    ListsUndo m_undo;
    AlarmEditorRunner m_runAlarmEditor;
    DayEditorRunner m_runDayEditor;
};
