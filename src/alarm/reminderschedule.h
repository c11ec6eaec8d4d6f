#pragma once

#include <cstdint>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/datetime.h"

class CAlarmDoc;
class CAlarmLine;

// Which reminders a tick has to look at. A reminder either needs every tick
// (it counts ticks, waits to be armed again, or is inside its window), or
// nothing can happen to it before a known second: the start of its next window.
// Those seconds sit in a min-heap; an entry whose reminder has been placed again
// since is dropped when it comes up (each reminder carries a generation).
//
// Reminders are named by their place in the document's list. Any change to the
// list or to a reminder from outside the engine makes the whole schedule stale;
// the engine then places every reminder again.
class ReminderSchedule {
public:
    static constexpr int64_t kNever = INT64_MAX;

    // A moment as whole seconds on a linear scale; kNever for an invalid one.
    static int64_t SecondOf(const DateTime& moment);
    static DateTime MomentOf(int64_t second);
    // The earliest second after `now` at which the reminder may come inside a
    // window of its own or its late window; never later than the real one, and
    // kNever when nothing but an edit can bring it one.
    static int64_t NextPossibleStart(const CAlarmLine& alarm, const DateTime& now);

    // Forgets everything and makes room for `count` reminders, none placed.
    void Reset(size_t count);
    size_t Size() const { return m_generation.size(); }

    // Where a reminder goes after a tick: looked at on every tick, or at `second`.
    void Watch(uint32_t index) { ++m_generation[index], m_watched.push_back(index); }
    void WakeAt(uint32_t index, int64_t second);
    // Inactive reminders that carry a sticker, by text: such a reminder takes
    // a sticker of the same text off the desktop.
    void AddInactiveSticker(uint32_t index, const std::string& text);
    const std::vector<uint32_t>* InactiveStickers(const std::string& text) const;

    // Moves the watched reminders, and those whose second has come, into `out`
    // (unsorted); the caller places each of them again after the tick.
    void TakeDue(int64_t now, std::vector<uint32_t>& out);
    // The reminders watched now (those placed since the last TakeDue).
    const std::vector<uint32_t>& Watched() const { return m_watched; }
    // The earliest second any reminder waits for.
    int64_t NextWake();

private:
    struct Entry {
        int64_t second;
        uint32_t index;
        uint32_t generation;
        bool operator>(const Entry& o) const { return second > o.second; }
    };
    void DropStale();

    std::vector<uint32_t> m_generation;
    std::vector<uint32_t> m_watched;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> m_wakes;
    std::unordered_map<std::string, std::vector<uint32_t>> m_inactiveStickers;
};
