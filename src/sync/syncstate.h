#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

// What a document remembers of its calendar on the server between syncs. The
// document file has no room for it, so it lives beside the settings, one
// small JSON file per document (SyncStateStore). It never holds the password.
struct SyncItem {
    enum class Kind { Reminder, DayNote };

    // Random, given once and never changed: the item's iCalendar UID, and
    // the name of its resource on the server (<UID>.ics) when we made it.
    std::string uid;
    Kind kind = Kind::Reminder;
    // Where its record stood in the document when last seen, and the record
    // itself as last synced (RecordFingerprint): a record that no longer
    // reads so has been changed here.
    size_t index = 0;
    std::string local;
    // The resource on the server: its path, its entity tag, and the text the
    // server gave back when last synced (the base of a three-way merge).
    // An empty href: never sent yet.
    std::string href;
    std::string etag;
    std::string base;
    // Written by another program: its own copy is kept, and only an
    // acknowledgement is ever written into it.
    bool foreign = false;
    // A postponed occurrence (ISO local times; empty when none): the
    // reminder's time before the postponement, which the calendar keeps as
    // the series' own, and the moment it rings again, sent as a snooze.
    std::string snoozedFrom;
    std::string snoozedUntil;
    // One of the further records another program's item gave (a second
    // alarm, another day): the UID of that item, whose resource it belongs
    // to; empty for an item of its own. Such a record is never sent on its
    // own: it follows its item, and its turn-off acknowledges the item.
    std::string partOf;
};

// A change made here that the server has not taken yet. The record itself is
// the truth: a put sends it as it stands when sent, so two changes of one
// item waiting are one.
struct SyncQueueEntry {
    enum class Op { Put, Delete };
    std::string uid;
    Op op = Op::Put;
    // For a deletion, the record's text, for the report (the record is gone).
    std::string text;
};

struct SyncState {
    // The calendar collection, as discovered for the account at `account`.
    QString account;
    QString calendarUrl;
    // What the server gave to tell its changes since: the RFC 6578 token,
    // and the collection tag for servers without one.
    QString syncToken;
    QString ctag;
    std::vector<SyncItem> items;
    std::vector<SyncQueueEntry> queue;

    // The item with `uid` / `href`; null when none.
    SyncItem* ItemByUid(const std::string& uid);
    SyncItem* ItemByHref(const std::string& href);
    void RemoveItem(const std::string& uid);
    // The UIDs of the further records of the item `uid`, in the order the
    // item gives them.
    std::vector<std::string> PartsOf(const std::string& uid) const;
    // Adds a change, merged with what already waits for the item: a put
    // after a put is one put, a deletion replaces a waiting put.
    void Enqueue(const SyncQueueEntry& entry);
    void Dequeue(const std::string& uid);
    bool Queued(const std::string& uid) const;
    // The reminder of `uid`, due at `from`, was postponed to `until` (the
    // record itself already says `until`): it goes out as a snooze of that
    // occurrence, the series as it was.
    void NoteSnooze(const std::string& uid, const std::string& from, const std::string& until);

    // Bounds on what a state may hold, so a damaged or hostile file cannot
    // make the program read without end.
    static constexpr size_t kMaxItems = 200000;
    static constexpr size_t kMaxItemText = 1024 * 1024;
};
