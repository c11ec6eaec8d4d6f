/*
 * Keeps the document's reminders and day notes as vectors of owned records, walked through one
 * cursor, m_posIter, that both lists share: GetFirst and GetNext advance it, and the indexed
 * getters move it past the item they return. Every reminder accessor first has the mark keeper
 * write any owed finished marks, so a record is never read, changed, stored or swapped with a mark
 * still pending; the day accessors skip this. Changes call SetModifiedFlag, which fires the
 * modified listener, while UpdateAllViews bumps the revision and notifies views. Store and Load
 * handle the alarms, days, date format, quick strings and countdown in one fixed order.
 */
#include "model/alarmdoc.h"

#include "model/archivereader.h"
#include "model/archivewriter.h"

namespace {
// The fewest bytes a list element can take (a 2-byte tag and an empty body is
// impossible, so this only caps how much is reserved for a count from the file).
constexpr size_t kMinElementBytes = 2;
}  // namespace

// Only a reference to the clock is kept, so the clock must outlive the document.
CAlarmDoc::CAlarmDoc(const Clock& clock) : m_clock(clock) {}

CAlarmLine CAlarmDoc::MakeAlarm() const {
    return CAlarmLine(m_clock.Now(), m_nDefaultShowSeconds);
}

CDayInfo CAlarmDoc::MakeDay() const {
    return CDayInfo(m_clock.Now());
}

template <typename T>
T* CAlarmDoc::Next(const std::vector<std::unique_ptr<T>>& list) {
    // Returns the item at the cursor and advances it; for two items the calls give item 0, item 1,
    // then null, with the cursor left at 2.
    return m_posIter < list.size() ? list[m_posIter++].get() : nullptr;
}

template <typename T>
T* CAlarmDoc::At(const std::vector<std::unique_ptr<T>>& list, size_t index) {
    if (index >= list.size()) {
        return nullptr;
    }
    // Moving the cursor past the item lets a following GetNext call continue from the next item.
    m_posIter = index + 1;
    return list[index].get();
}

template <typename T>
void CAlarmDoc::Remove(std::vector<std::unique_ptr<T>>& list, size_t index) {
    if (index < list.size()) {
        // Later items shift down by one, so indices held by callers and the shared cursor now
        // point one item further on.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        SetModifiedFlag();
    }
}

CAlarmLine* CAlarmDoc::GetFirstAlarm() {
    // Owed marks are written before the walk begins, so every record it returns already carries
    // them.
    WriteOwedMarks();
    m_posIter = 0;
    return Next(m_Alarms);
}

CAlarmLine* CAlarmDoc::GetNextAlarm() {
    WriteOwedMarks();
    return Next(m_Alarms);
}

CAlarmLine* CAlarmDoc::GetAlarm(size_t index) {
    WriteOwedMarks();
    return At(m_Alarms, index);
}

void CAlarmDoc::AddAlarm(const CAlarmLine& alarm) {
    WriteOwedMarks();
    // The copy constructor gives the stored record zero shown ticks, whatever the source had.
    m_Alarms.push_back(std::make_unique<CAlarmLine>(alarm));
    SetModifiedFlag();
}

void CAlarmDoc::SetAlarm(const CAlarmLine& alarm, size_t index) {
    WriteOwedMarks();
    if (index < m_Alarms.size()) {
        *m_Alarms[index] = alarm;
        SetModifiedFlag();
    }
}

void CAlarmDoc::RemoveAlarm(size_t index) {
    WriteOwedMarks();
    Remove(m_Alarms, index);
}

void CAlarmDoc::DeleteAllAlarms() {
    WriteOwedMarks();
    m_Alarms.clear();
    m_posIter = 0;
}

CDayInfo* CAlarmDoc::GetFirstDay() {
    m_posIter = 0;
    return Next(m_Days);
}

CDayInfo* CAlarmDoc::GetNextDay() {
    return Next(m_Days);
}

CDayInfo* CAlarmDoc::GetDay(size_t index) {
    return At(m_Days, index);
}

void CAlarmDoc::AddDay(const CDayInfo& day) {
    m_Days.push_back(std::make_unique<CDayInfo>(day));
    SetModifiedFlag();
}

// An index past the end appends the note instead of dropping it.
void CAlarmDoc::SetDay(const CDayInfo& day, size_t index) {
    if (index < m_Days.size()) {
        *m_Days[index] = day;
    } else {
        m_Days.push_back(std::make_unique<CDayInfo>(day));
    }
    SetModifiedFlag();
}

void CAlarmDoc::RemoveDay(size_t index) {
    Remove(m_Days, index);
}

void CAlarmDoc::DeleteAllDays() {
    m_Days.clear();
    m_posIter = 0;
}

const CDayInfo* CAlarmDoc::FindDayNote(const DateTime& date) const {
    // Keeps overwriting `found`, so the last matching note in list order wins.
    const CDayInfo* found = nullptr;
    for (const auto& day : m_Days) {
        if (day->Matches(date)) {
            found = day.get();
        }
    }
    return found;
}

std::string CAlarmDoc::GetDayNotesText(const DateTime& date) const {
    std::string text;
    AppendDayNotesText(date, text);
    return text;
}

void CAlarmDoc::AppendDayNotesText(const DateTime& date, std::string& out) const {
    for (const auto& day : m_Days) {
        if (day->Matches(date)) {
            out += day->m_strText;
            // Each match gets a trailing blank: notes "a" and "b" give "a b ".
            out += ' ';
        }
    }
}

void CAlarmDoc::UpdateAllViews() const {
    // The revision rises even when no listener is set, and it is mutable because this method is
    // const.
    ++m_revision;
    if (m_updateListener) {
        m_updateListener();
    }
}

void CAlarmDoc::ReloadSkins() {
    if (m_skins) {
        m_skins->LoadNotifierSkins();
        m_skins->LoadStickerSkins();
    }
}

std::string CAlarmDoc::GetDefaultNotifierName() const {
    // Without a catalog the name is the fixed text "n/a".
    return m_skins ? m_skins->GetDefaultNotifierName() : "n/a";
}

std::string CAlarmDoc::GetDefaultStickerName() const {
    return m_skins ? m_skins->GetDefaultStickerName() : "n/a";
}

// Clears only the lists; the date format, quick strings and countdown stay. SetModifiedFlag(false)
// does not call the modified listener.
bool CAlarmDoc::OnNewDocument() {
    DeleteAllAlarms();
    DeleteAllDays();
    ReloadSkins();
    SetModifiedFlag(false);
    UpdateAllViews();
    return true;
}

void CAlarmDoc::OnCloseDocument() {
    DeleteAllAlarms();
    DeleteAllDays();
    if (m_skins) {
        m_skins->DeleteAll();
    }
    SetModifiedFlag(false);
}

void CAlarmDoc::Store(ArchiveWriter& ar) const {
    // Written first so the stored states include marks the keeper still owes.
    WriteOwedMarks();
    ar.WriteCount(static_cast<uint32_t>(m_Alarms.size()));
    for (const auto& alarm : m_Alarms) {
        // Each record is tagged with its class name and the current schema, which LoadList reads
        // back through ReadObjectRef.
        ar.WriteNewObjectRef(CAlarmLine::kClassName, CAlarmLine::kSchema);
        alarm->Store(ar);
    }
    ar.WriteCount(static_cast<uint32_t>(m_Days.size()));
    for (const auto& day : m_Days) {
        ar.WriteNewObjectRef(CDayInfo::kClassName, CDayInfo::kSchema);
        day->Store(ar);
    }
    ar.WriteString(m_strDateFormat);
    ar.WriteCount(static_cast<uint32_t>(m_QuickStrings.size()));
    for (const auto& s : m_QuickStrings) {
        ar.WriteString(s);
    }
    ar.WriteDateTime(m_dtCountdown);
}

template <typename T>
bool CAlarmDoc::LoadList(ArchiveReader& ar, std::vector<std::unique_ptr<T>>& list,
                         const T& prototype) {
    uint32_t count = 0;
    if (!ar.ReadCount(count)) {
        return false;
    }
    // The reservation is capped at the remaining bytes divided by two. A damaged count of four
    // billion with 100 bytes left reserves only 50 slots.
    list.reserve(std::min<size_t>(count, ar.remaining() / kMinElementBytes));
    for (uint32_t i = 0; i < count; ++i) {
        ArchiveReader::ObjectRef ref;
        if (!ar.ReadObjectRef(T::kClassName, ref)) {
            return false;
        }
        switch (ref.kind) {
            case ArchiveReader::RefKind::Null:
                // An empty slot holds nothing to keep.
                break;
            case ArchiveReader::RefKind::Existing:
                // A second reference to one record becomes a record of its own.
                list.push_back(std::make_unique<T>(*list[static_cast<size_t>(ref.payload)]));
                break;
            case ArchiveReader::RefKind::NewObject: {
                // Starting from the prototype gives fields that an older schema lacks the defaults
                // of a new record.
                auto item = std::make_unique<T>(prototype);
                if (!item->Load(ar, ref.schema)) {
                    return false;
                }
                // list.size() taken before push_back is exactly the position the new item will
                // occupy.
                ar.SetObjectPayload(ref.number, static_cast<int64_t>(list.size()));
                list.push_back(std::move(item));
                break;
            }
        }
    }
    return true;
}

bool CAlarmDoc::Load(ArchiveReader& ar) {
    DeleteAllAlarms();
    DeleteAllDays();
    // Read once, so both prototypes share the same moment.
    const DateTime now = m_clock.Now();
    if (!LoadList(ar, m_Alarms, CAlarmLine(now, m_nDefaultShowSeconds)) ||
        !LoadList(ar, m_Days, CDayInfo(now))) {
        return false;
    }
    std::string dateFormat;
    uint32_t quickCount = 0;
    if (!ar.ReadString(dateFormat) || !ar.ReadCount(quickCount)) {
        return false;
    }
    std::vector<std::string> quick;
    // Each string takes at least one byte, so the reservation is capped at the bytes remaining.
    quick.reserve(std::min<size_t>(quickCount, ar.remaining()));
    for (uint32_t i = 0; i < quickCount; ++i) {
        std::string s;
        if (!ar.ReadString(s)) {
            return false;
        }
        quick.push_back(std::move(s));
    }
    DateTime countdown;
    if (!ar.ReadDateTime(countdown)) {
        return false;
    }
    // These are assigned only after every read has succeeded, but the lists have already been
    // replaced by then.
    m_strDateFormat = std::move(dateFormat);
    m_QuickStrings = std::move(quick);
    m_dtCountdown = countdown;
    m_posIter = 0;
    return true;
}

void CAlarmDoc::SwapContents(CAlarmDoc& other) {
    // Owed marks are written into both documents' records before those records change owners. The
    // keepers and owed flags are not swapped.
    WriteOwedMarks();
    other.WriteOwedMarks();
    std::swap(m_Alarms, other.m_Alarms);
    std::swap(m_Days, other.m_Days);
    std::swap(m_strDateFormat, other.m_strDateFormat);
    std::swap(m_QuickStrings, other.m_QuickStrings);
    std::swap(m_dtCountdown, other.m_dtCountdown);
    m_posIter = 0;
    other.m_posIter = 0;
}
