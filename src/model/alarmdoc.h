#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/alarmline.h"
#include "model/clock.h"
#include "model/dayinfo.h"
#include "model/skincatalog.h"

class ArchiveReader;
class ArchiveWriter;

// The one document: reminders and day notes in the order they were added,
// the quick-paste strings with their date format, and the countdown target.
class CAlarmDoc {
public:
    static constexpr int32_t kDefaultShowSeconds = 60;

    explicit CAlarmDoc(const Clock& clock);
    CAlarmDoc(const CAlarmDoc&) = delete;
    CAlarmDoc& operator=(const CAlarmDoc&) = delete;

    const Clock& clock() const { return m_clock; }
    // The message duration a new reminder gets (the application's setting).
    void SetDefaultShowSeconds(int32_t seconds) { m_nDefaultShowSeconds = seconds; }
    int32_t GetDefaultShowSeconds() const { return m_nDefaultShowSeconds; }
    // Records with the defaults of a new one: now, and the default duration.
    CAlarmLine MakeAlarm() const;
    CDayInfo MakeDay() const;

    // Reminders. One cursor is shared by both lists: walk one list to its end
    // before starting on the other.
    CAlarmLine* GetFirstAlarm();
    CAlarmLine* GetNextAlarm();
    CAlarmLine* GetAlarm(size_t index);
    size_t GetAlarmCount() const { return m_Alarms.size(); }
    // A reminder by position that leaves the shared cursor alone, for work
    // that may run while a walk is under way.
    const CAlarmLine* AlarmAt(size_t index) const {
        WriteOwedMarks();
        return StoredAt(index);
    }
    CAlarmLine* AlarmAt(size_t index) {
        WriteOwedMarks();
        return StoredAt(index);
    }

    // While an alarm is in progress every reminder whose window lies behind
    // stands finished. The engine keeps that mark in its own schedule, so
    // that an alarm starting or ending costs nothing for them however many
    // there are, and writes it into the records when anyone else comes to
    // them: every accessor here writes owed marks first, but StoredAlarmAt.
    class MarkKeeper {
    public:
        virtual void WriteOwedMarks() = 0;

    protected:
        ~MarkKeeper() = default;
    };
    // One keeper per document (the engine's schedule); null for none.
    void SetMarkKeeper(MarkKeeper* keeper) {
        m_markKeeper = keeper;
        m_marksOwed = false;
    }
    const MarkKeeper* GetMarkKeeper() const { return m_markKeeper; }
    void SetMarksOwed(bool owed) { m_marksOwed = owed && m_markKeeper != nullptr; }
    // The reminder as the engine's tick left it, an owed mark not written:
    // for the engine's own tick alone.
    CAlarmLine* StoredAlarmAt(size_t index) { return StoredAt(index); }
    const CAlarmLine* StoredAlarmAt(size_t index) const { return StoredAt(index); }
    void AddAlarm(const CAlarmLine& alarm);
    void SetAlarm(const CAlarmLine& alarm, size_t index);
    void RemoveAlarm(size_t index);
    void DeleteAllAlarms();

    CDayInfo* GetFirstDay();
    CDayInfo* GetNextDay();
    CDayInfo* GetDay(size_t index);
    // A note for reading only; unlike GetDay it leaves the shared cursor alone.
    const CDayInfo* DayAt(size_t index) const {
        return index < m_Days.size() ? m_Days[index].get() : nullptr;
    }
    size_t GetDayCount() const { return m_Days.size(); }
    void AddDay(const CDayInfo& day);
    // Appends a copy when there is no note at `index`.
    void SetDay(const CDayInfo& day, size_t index);
    void RemoveDay(size_t index);
    void DeleteAllDays();

    // The last note in list order that applies to the date, or none.
    const CDayInfo* FindDayNote(const DateTime& date) const;
    // Each matching note's text followed by a blank, in list order.
    std::string GetDayNotesText(const DateTime& date) const;
    // The same text appended to `out`, for callers that reuse one buffer.
    void AppendDayNotesText(const DateTime& date, std::string& out) const;

    // The installed skins (none until the program sets them).
    void SetSkinCatalog(SkinCatalog* skins) { m_skins = skins; }
    SkinCatalog* GetSkinCatalog() const { return m_skins; }
    // Rebuilds both skin lists from their folders.
    void ReloadSkins();
    std::string GetDefaultNotifierName() const;
    std::string GetDefaultStickerName() const;

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) {
        m_bModified = modified;
        if (modified && m_modifiedListener) {
            m_modifiedListener();
        }
    }
    // Hears every change that marks the document modified (the program keeps
    // it on disk at once).
    void SetModifiedListener(std::function<void()> listener) {
        m_modifiedListener = std::move(listener);
    }

    // Views register here to hear that the contents changed.
    void SetUpdateListener(std::function<void()> listener) {
        m_updateListener = std::move(listener);
    }
    void UpdateAllViews() const;
    // Counts the announcements, so a reader that keeps something worked out
    // from the records (the tick's schedule) sees cheaply that it is stale.
    uint64_t Revision() const { return m_revision; }

    // A new, empty document (the lists only; the quick-paste data stays).
    bool OnNewDocument();
    void OnCloseDocument();

    // The whole stream, in the file's order.
    void Store(ArchiveWriter& ar) const;
    // Reads into this document; on failure its contents are undefined, so
    // callers load into a fresh document and swap it in (see DocumentFile).
    bool Load(ArchiveReader& ar);
    // Exchanges the stored contents (lists, quick paste, countdown) with another document.
    void SwapContents(CAlarmDoc& other);

    std::string m_strDateFormat = "%m/%d/%Y";
    std::vector<std::string> m_QuickStrings{"string1", "string2", "string3"};
    DateTime m_dtCountdown;

private:
    template <typename T>
    T* Next(const std::vector<std::unique_ptr<T>>& list);
    template <typename T>
    T* At(const std::vector<std::unique_ptr<T>>& list, size_t index);
    template <typename T>
    void Remove(std::vector<std::unique_ptr<T>>& list, size_t index);
    template <typename T>
    bool LoadList(ArchiveReader& ar, std::vector<std::unique_ptr<T>>& list, const T& prototype);

    CAlarmLine* StoredAt(size_t index) const {
        return index < m_Alarms.size() ? m_Alarms[index].get() : nullptr;
    }
    void WriteOwedMarks() const {
        if (m_marksOwed) {
            m_marksOwed = false;
            m_markKeeper->WriteOwedMarks();
        }
    }

    const Clock& m_clock;
    int32_t m_nDefaultShowSeconds = kDefaultShowSeconds;
    std::vector<std::unique_ptr<CAlarmLine>> m_Alarms;
    std::vector<std::unique_ptr<CDayInfo>> m_Days;
    size_t m_posIter = 0;
    bool m_bModified = false;
    std::function<void()> m_updateListener;
    std::function<void()> m_modifiedListener;
    mutable uint64_t m_revision = 0;
    SkinCatalog* m_skins = nullptr;
    MarkKeeper* m_markKeeper = nullptr;
    mutable bool m_marksOwed = false;
};
