/*
 * Finds, removes and queues a state's items with linear scans over its two vectors. The lookups
 * return pointers into items, so adding or removing an item can invalidate a pointer that is still
 * held. Enqueue never adds a second entry for a UID that is already queued.
 */
#include "sync/syncstate.h"

#include <algorithm>

SyncItem* SyncState::ItemByUid(const std::string& uid) {
    const auto it =
        std::find_if(items.begin(), items.end(), [&](const SyncItem& i) { return i.uid == uid; });
    return it != items.end() ? &*it : nullptr;
}

// An empty href means the item was never sent, and many items can share it, so an empty href never
// matches.
SyncItem* SyncState::ItemByHref(const std::string& href) {
    if (href.empty()) {
        return nullptr;
    }
    const auto it =
        std::find_if(items.begin(), items.end(), [&](const SyncItem& i) { return i.href == href; });
    return it != items.end() ? &*it : nullptr;
}

void SyncState::RemoveItem(const std::string& uid) {
    std::erase_if(items, [&](const SyncItem& i) { return i.uid == uid; });
}

std::vector<std::string> SyncState::PartsOf(const std::string& uid) const {
    std::vector<std::string> parts;
    for (const SyncItem& item : items) {
        if (item.partOf == uid) {
            parts.push_back(item.uid);
        }
    }
    return parts;
}

// A deletion overwrites whatever waits for that UID, its text included, and keeps the entry's
// place in the queue. A put arriving after a waiting deletion is dropped, so the deletion stands.
void SyncState::Enqueue(const SyncQueueEntry& entry) {
    const auto it = std::find_if(queue.begin(), queue.end(),
                                 [&](const SyncQueueEntry& e) { return e.uid == entry.uid; });
    if (it == queue.end()) {
        queue.push_back(entry);
    } else if (entry.op == SyncQueueEntry::Op::Delete) {
        *it = entry;
    }
}

void SyncState::Dequeue(const std::string& uid) {
    std::erase_if(queue, [&](const SyncQueueEntry& e) { return e.uid == uid; });
}

bool SyncState::Queued(const std::string& uid) const {
    return std::any_of(queue.begin(), queue.end(),
                       [&](const SyncQueueEntry& e) { return e.uid == uid; });
}

void SyncState::NoteSnooze(const std::string& uid, const std::string& from,
                           const std::string& until) {
    if (SyncItem* item = ItemByUid(uid)) {
        // Postponed again: the series still starts where it did.
        if (item->snoozedFrom.empty()) {
            item->snoozedFrom = from;
        }
        item->snoozedUntil = until;
        // This is queued as a put, so it merges into a waiting put and leaves a waiting deletion
        // as it is.
        Enqueue({uid, SyncQueueEntry::Op::Put, ""});
    }
}
