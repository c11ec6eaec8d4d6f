/*
 * Merges a record three ways: base as last synced, mine as the document holds it, and theirs from
 * the server. The result starts as theirs. A group of fields takes mine only when the server left
 * it at base. The moment and the main content form the conflict test: differing changes on both
 * sides keep the server's values and return mine as a conflict copy. The remaining fields follow
 * the same rule without conflicts, so the server wins where both changed.
 */
#include "sync/itemmerge.h"

#include <tuple>

namespace {

// What one side did to a group of fields: the merged value, and whether
// both changed it differently.
template <typename Get>
bool MergeGroup(const auto& base, const auto& mine, const auto& theirs, auto& merged, Get get) {
    // Example: base text "A", mine "A" or equal to theirs: the server's value stands.
    if (get(mine) == get(base) || get(mine) == get(theirs)) {
        return false;  // the server's (changed or not) stands
    }
    // Only this side changed it, so merged takes mine. Example: base "A", mine "B", theirs "A"
    // gives "B". With theirs "C", it returns a conflict instead.
    if (get(theirs) == get(base)) {
        get(merged) = get(mine);
        return false;
    }
    return true;
}

auto Content(auto& a) {
    // Returns a tuple of references, so it can be compared on any side and assigned through on the
    // merged record.
    return std::tie(a.m_strText, a.m_bTimer, a.m_bDaily, a.m_nTimerMinutes, a.m_nWeekDays);
}

}  // namespace

MergeResult<CAlarmLine> ItemMerge::Merge(const CAlarmLine& base, const CAlarmLine& mine,
                                         const CAlarmLine& theirs) {
    MergeResult<CAlarmLine> out{theirs, std::nullopt};
    CAlarmLine& m = out.merged;
    // The moment compares by its value, not by its bits.
    const bool mineMoved = !mine.m_dtTime.SameAs(base.m_dtTime);
    const bool theirsMoved = !theirs.m_dtTime.SameAs(base.m_dtTime);
    bool conflict = false;
    if (mineMoved && !theirsMoved) {
        m.m_dtTime = mine.m_dtTime;
    } else if (mineMoved && theirsMoved && !mine.m_dtTime.SameAs(theirs.m_dtTime)) {
        conflict = true;
    }
    conflict |= MergeGroup(base, mine, theirs, m, [](auto& a) { return Content(a); });
    if (conflict) {
        // The server's text and moment stand as they are.
        m.m_dtTime = theirs.m_dtTime;
        // All content fields, not only the ones that clashed, go back to the server's, so the
        // merged record is wholly theirs and mine survives only as the copy.
        Content(m) = Content(theirs);
        out.conflictCopy = mine;
    }
    // A turn-off on either side stays turned off.
    if (mine.m_nState != base.m_nState && theirs.m_nState != base.m_nState) {
        // When both sides changed the state, Fired on either side wins; otherwise the server's
        // state is kept.
        m.m_nState = (mine.m_nState == CAlarmLine::Fired || theirs.m_nState == CAlarmLine::Fired)
                         ? CAlarmLine::Fired
                         : theirs.m_nState;
    } else if (mine.m_nState != base.m_nState) {
        m.m_nState = mine.m_nState;
    }
    // The rest, field by field; the server's where both changed one.
    MergeGroup(
        base, mine, theirs, m, [](auto& a) -> auto& { return a.m_strSound; });
    MergeGroup(
        base, mine, theirs, m, [](auto& a) -> auto& { return a.m_nShowSeconds; });
    MergeGroup(
        base, mine, theirs, m, [](auto& a) -> auto& { return a.m_bShowOSD; });
    MergeGroup(
        base, mine, theirs, m, [](auto& a) -> auto& { return a.m_strNotifier; });
    MergeGroup(
        base, mine, theirs, m, [](auto& a) -> auto& { return a.m_strWallpaper; });
    MergeGroup(
        base, mine, theirs, m, [](auto& a) -> auto& { return a.m_strSticker; });
    MergeGroup(
        base, mine, theirs, m, [](auto& a) -> auto& { return a.m_nAfterAction; });
    MergeGroup(
        base, mine, theirs, m, [](auto& a) -> auto& { return a.m_strProgram; });
    // When the reminder last rang is known only here, so it always comes from mine.
    m.SetRang(mine.GetRang());
    return out;
}

MergeResult<CDayInfo> ItemMerge::Merge(const CDayInfo& base, const CDayInfo& mine,
                                       const CDayInfo& theirs) {
    MergeResult<CDayInfo> out{theirs, std::nullopt};
    CDayInfo& m = out.merged;
    const auto content = [](auto& d) {
        return std::tie(d.m_strText, d.m_nWeekDay, d.m_nInterval, d.m_nRepeat);
    };
    const bool mineMoved = !mine.m_dtDate.SameAs(base.m_dtDate);
    const bool theirsMoved = !theirs.m_dtDate.SameAs(base.m_dtDate);
    // Both sides moved the date to different days: a conflict before the content is even compared.
    bool conflict = mineMoved && theirsMoved && !mine.m_dtDate.SameAs(theirs.m_dtDate);
    if (mineMoved && !theirsMoved) {
        m.m_dtDate = mine.m_dtDate;
    }
    conflict |= MergeGroup(base, mine, theirs, m, content);
    if (conflict) {
        m.m_dtDate = theirs.m_dtDate;
        content(m) = content(theirs);
        out.conflictCopy = mine;
    }
    MergeGroup(
        base, mine, theirs, m, [](auto& d) -> auto& { return d.m_nType; });
    MergeGroup(
        base, mine, theirs, m, [](auto& d) -> auto& { return d.m_strWallpaper; });
    MergeGroup(
        base, mine, theirs, m, [](auto& d) -> auto& { return d.m_strSticker; });
    MergeGroup(
        base, mine, theirs, m, [](auto& d) -> auto& { return d.m_bBlockWallpaper; });
    return out;
}
