/*
 * Runs one sync of a document with a CalDAV calendar as a chain of network requests, where each
 * reply's callback starts the next step. Start binds the document's records to the kept sync state
 * and saves it. Locate then finds the calendar's URL, or reuses the kept one. ListChanges asks for
 * changes since the kept token, falling back to ListAll and ListEtags. Fetch downloads changed
 * items in batches, and ApplyRemote merges them and the removals into the document. SendNext then
 * works through the queue with Put and Delete. The kept SyncState (items, queue, token, ctag), the
 * DocumentItems view and the outcome are shared by all steps. Finish ends every path, saves what
 * changed and emits finished once.
 */
#include "sync/syncengine.h"

#include "model/alarmdoc.h"
#include "model/clock.h"
#include "sync/calendarlocator.h"
#include "sync/davclient.h"
#include "sync/davfailure.h"
#include "sync/documentitems.h"
#include "sync/eventmapping.h"
#include "sync/itemmerge.h"
#include "sync/recordbinding.h"

namespace {

using Kind = SyncChange::Kind;
using Side = SyncChange::Side;

// Puts a record's title in double quotes for failure messages, so Lunch reads as "Lunch".
QString Quoted(const std::string& text) {
    return QLatin1Char('"') + QString::fromStdString(text) + QLatin1Char('"');
}

// The write statuses taken as stored: 200, 201 and 204. Delete also accepts 404, since the item is
// gone either way.
bool Stored(int status) {
    return status == 200 || status == 201 || status == 204;
}

// The statuses a multistatus answer to a write holds, for the message.
QString InnerStatuses(const QByteArray& body) {
    // A multistatus holding two resources with 403 and 507 gives "403, 507". A body with no
    // readable resource gives "nothing readable".
    QStringList statuses;
    for (const DavXml::Resource& r : DavXml::Parse(body).resources) {
        statuses << QString::number(r.status);
    }
    return statuses.isEmpty() ? QStringLiteral("nothing readable") : statuses.join(u", ");
}

}  // namespace

// The timeout starts at the client's default and is handed to each DavClient that Start creates.
SyncEngine::SyncEngine(QNetworkAccessManager& network, const Clock& clock, QObject* parent)
    : QObject(parent),
      m_network(network),
      m_clock(clock),
      m_timeoutMs(DavClient::kDefaultTimeoutMs) {}

SyncEngine::~SyncEngine() = default;

// Returns false only when a sync is already running. Otherwise it returns true, even when the sync
// has already ended inside this call and finished has been emitted.
bool SyncEngine::Start(const Account& account, const Session& session) {
    if (m_running) {
        return false;
    }
    m_running = true;
    m_account = account;
    m_session = session;
    // One moment for the whole run: every read, fingerprint and merge in this sync uses the same
    // m_now.
    m_now = m_clock.Now();
    m_outcome = SyncOutcome();
    m_changedHrefs.clear();
    m_removedHrefs.clear();
    m_fetched.clear();
    m_skipped.clear();
    m_retries.clear();
    m_itemFailure = SyncFailure();
    m_sentCount = 0;
    m_listedAfterSending = false;
    // Client and items are dropped here, so a Finish from the check below sees no m_items and
    // saves nothing.
    m_client.reset();
    m_items.reset();
    // Records are read and written through the iCalendar module: without it
    // nothing is touched, and the sync says why.
    if (std::string why; !EventMapping::Available(&why)) {
        // The sync counts as started and ended, so Start still returns true.
        Finish({SyncFailure::Kind::LocalError, QString::fromStdString(why)});
        return true;
    }
    m_client = std::make_unique<DavClient>(m_network, account.user, account.password, m_timeoutMs);
    // The document and the kept state are read together at this sync's moment; every later step
    // reaches the document through m_items.
    m_items = std::make_unique<DocumentItems>(*session.doc, *session.state, m_now);
    m_items->Bind();
    // The queue is on disk before anything goes out: a crash from here on
    // sends the same changes again, under the same UIDs.
    if (!SaveState()) {
        // SaveState has already finished the sync with a LocalError.
        return true;
    }
    Locate();
    return true;
}

// Batches saves during sending: each call counts one change. It saves only when kSaveEvery changes
// have gathered, when no save has happened yet, or when kSaveEveryMs have passed since the last
// one. Otherwise it returns true without writing. Finish always saves, so only a crash loses the
// unsaved dequeues. Those items are then sent again: an added one meets If-None-Match * and gets a
// 412, and Merge finds the server already matching and dequeues it.
bool SyncEngine::SaveStateSoon() {
    if (++m_unsaved < kSaveEvery && m_lastSave.isValid() && m_lastSave.elapsed() < kSaveEveryMs) {
        return true;
    }
    return SaveState();
}

bool SyncEngine::SaveState() {
    // The counter and timer restart even when the write fails, but a failure finishes the sync
    // anyway.
    m_unsaved = 0;
    m_lastSave.start();
    QString error;
    if (!m_session.saveState(&error)) {
        // Returning false tells every caller to stop the chain, because the sync is already
        // finished.
        Finish({SyncFailure::Kind::LocalError, QStringLiteral("the sync state could not be "
                                                              "written: ") +
                                                   error});
        return false;
    }
    return true;
}

bool SyncEngine::SaveDocument() {
    // The document file is written only when m_items reports a change, so a sync that received
    // nothing leaves the file alone.
    m_items->Commit();
    if (!m_items->Changed()) {
        return true;
    }
    QString error;
    if (!m_session.saveDocument(&error)) {
        Finish({SyncFailure::Kind::LocalError,
                QStringLiteral("the document could not be written: ") + error});
        return false;
    }
    return true;
}

void SyncEngine::Report(Side side, Kind kind, const std::string& text,
                        const SyncChange::Conflict& conflict) {
    const SyncChange change{side, kind, text, conflict};
    // A conflict counts only as a conflict, not also as a received change. Other changes count as
    // sent or received by their side.
    if (kind == Kind::Conflict) {
        ++m_outcome.conflicts;
    } else if (side == Side::Sent) {
        ++m_outcome.sent;
    } else {
        ++m_outcome.received;
    }
    m_outcome.changes.push_back(change);
    emit changed(change);
}

QUrl SyncEngine::Url(const QString& href) const {
    // Server hrefs are usually absolute paths. Resolving them against the calendar URL keeps its
    // scheme and host and replaces the path.
    return QUrl(m_session.state->calendarUrl).resolved(QUrl(href));
}

QString SyncEngine::CollectionPath() const {
    // Only the path is used to recognise the collection's own entry in listings and to build hrefs
    // for new items.
    return QUrl(m_session.state->calendarUrl).path();
}

void SyncEngine::Locate() {
    SyncState& state = *m_session.state;
    // The kept calendar is reused only while both the trimmed address and the calendar name are
    // unchanged. Joining them with a newline keeps one pair from matching another.
    const QString key = m_account.address.trimmed() + QLatin1Char('\n') + m_account.calendar;
    if (state.account == key && !state.calendarUrl.isEmpty()) {
        ListChanges();
        return;
    }
    m_locator = std::make_unique<CalendarLocator>(*m_client);
    connect(m_locator.get(), &CalendarLocator::failed, this,
            [this](const SyncFailure& failure) { Finish(failure); });
    connect(m_locator.get(), &CalendarLocator::found, this, [this, key](const QUrl& calendar) {
        SyncState& state = *m_session.state;
        // On the first sync the kept URL is empty, so this branch also runs then. Every local item
        // is queued as a Put to the found calendar.
        if (calendar.toString() != state.calendarUrl) {
            // Another calendar: everything goes there afresh.
            state.syncToken.clear();
            state.ctag.clear();
            std::erase_if(state.items, [](const SyncItem& i) {
                return i.foreign;  // what that calendar's other programs wrote stays there
            });
            for (SyncItem& item : state.items) {
                item.href.clear();
                item.etag.clear();
                item.base.clear();
                state.Enqueue({item.uid, SyncQueueEntry::Op::Put, ""});
            }
            // Deletions are dropped because nothing was ever stored on the new calendar. Entries
            // whose item was erased above are dropped too.
            std::erase_if(state.queue, [&](const SyncQueueEntry& e) {
                return e.op == SyncQueueEntry::Op::Delete || state.ItemByUid(e.uid) == nullptr;
            });
        }
        state.account = key;
        state.calendarUrl = calendar.toString();
        // The new calendar and rebuilt queue are on disk before any listing. If saving fails, the
        // sync has already finished.
        if (SaveState()) {
            ListChanges();
        }
    });
    m_locator->Start(m_account.address, m_account.calendar);
}

void SyncEngine::ListChanges() {
    const SyncState& state = *m_session.state;
    // A sync-collection report with the kept token; an empty token asks for everything.
    m_client->Send({"REPORT",
                    QUrl(state.calendarUrl),
                    DavXml::SyncCollection(state.syncToken),
                    {{"Depth", "1"}}},
                   [this](const DavReply& reply) {
                       // Transport failures and 401, 404 or 410 end the sync. Any other status
                       // goes on to the parse below.
                       if (reply.failure != DavReply::Failure::None || reply.status == 401 ||
                           reply.status == 404 || reply.status == 410) {
                           Finish(FailureOf(reply, QStringLiteral("asking for changes")));
                           return;
                       }
                       const DavXml::Multistatus ms =
                           reply.status == 207 ? DavXml::Parse(reply.body) : DavXml::Multistatus{};
                       const QString collection = CollectionPath();
                       bool truncated = false;
                       for (const DavXml::Resource& r : ms.resources) {
                           // A 507 on any entry means the server cut the list short.
                           truncated |= r.status == 507;
                       }
                       if (!ms.ok || truncated || ms.syncToken.isEmpty()) {
                           // A refused token, a truncated answer, or no sync-collection.
                           ListAll();
                           return;
                       }
                       for (const DavXml::Resource& r : ms.resources) {
                           // Skips the collection itself and any sub-collection.
                           if (r.href == collection || r.href.endsWith(QLatin1Char('/'))) {
                               continue;
                           }
                           // In a sync report, 404 marks a member removed since the token.
                           if (r.status == 404) {
                               m_removedHrefs << r.href;
                           } else {
                               const SyncItem* item =
                                   m_session.state->ItemByHref(r.href.toStdString());
                               // Fetched only when unknown or when its tag differs from the kept
                               // one. Items this program wrote and read back keep the server's
                               // tag, so they are not fetched again.
                               if (item == nullptr || item->etag != r.etag.toStdString()) {
                                   m_changedHrefs << r.href;
                               }
                           }
                       }
                       m_newToken = ms.syncToken;
                       // This path does not read a ctag, so the kept one is carried over
                       // unchanged.
                       m_newCtag = m_session.state->ctag;
                       Fetch();
                   });
}

void SyncEngine::ListAll() {
    // Depth 0 reads only the collection's ctag and token.
    m_client->Send({"PROPFIND",
                    QUrl(m_session.state->calendarUrl),
                    DavXml::CollectionTags(),
                    {{"Depth", "0"}}},
                   [this](const DavReply& reply) {
                       const DavXml::Multistatus ms =
                           reply.status == 207 ? DavXml::Parse(reply.body) : DavXml::Multistatus{};
                       if (!ms.ok || ms.resources.isEmpty()) {
                           Finish(FailureOf(reply, QStringLiteral("reading the calendar")));
                           return;
                       }
                       m_newCtag = ms.resources.first().ctag;
                       m_newToken = ms.resources.first().syncToken;
                       // An empty ctag never matches, so a server without ctags always gets the
                       // full listing.
                       if (!m_newCtag.isEmpty() && m_newCtag == m_session.state->ctag) {
                           // After the re-list that follows sending, this normally ends in Finish,
                           // because m_listedAfterSending stays true.
                           ApplyRemote();  // nothing changed there
                           return;
                       }
                       ListEtags();
                   });
}

bool SyncEngine::ReadMultistatus(const DavReply& reply, const QString& doing,
                                 DavXml::Multistatus& ms) {
    // A 207 that does not parse is a ServerError with the parser's message. Any other status is
    // described by FailureOf using `doing`. When false is returned, the sync has already finished.
    ms = reply.status == 207 ? DavXml::Parse(reply.body) : DavXml::Multistatus{};
    if (!ms.ok) {
        Finish(reply.status == 207 ? SyncFailure{SyncFailure::Kind::ServerError, ms.error}
                                   : FailureOf(reply, doing));
    }
    return ms.ok;
}

void SyncEngine::ListEtags() {
    m_client->Send(
        {"PROPFIND", QUrl(m_session.state->calendarUrl), DavXml::ListEtags(), {{"Depth", "1"}}},
        [this](const DavReply& reply) {
            DavXml::Multistatus ms;
            if (!ReadMultistatus(reply, QStringLiteral("listing the calendar"), ms)) {
                return;
            }
            // Hrefs of this listing. Any kept item whose href is not among them is taken as
            // removed on the server.
            std::set<std::string> present;
            for (const DavXml::Resource& r : ms.resources) {
                // Entries with a non-2xx status of their own are not counted as present, so a kept
                // item listed that way is treated as removed.
                if (r.collection || r.href.endsWith(QLatin1Char('/')) || r.status / 100 != 2) {
                    continue;
                }
                present.insert(r.href.toStdString());
                const SyncItem* item = m_session.state->ItemByHref(r.href.toStdString());
                if (item == nullptr || item->etag != r.etag.toStdString()) {
                    m_changedHrefs << r.href;
                }
            }
            for (const SyncItem& item : m_session.state->items) {
                if (!item.href.empty() && !present.count(item.href)) {
                    m_removedHrefs << QString::fromStdString(item.href);
                }
            }
            Fetch();
        });
}

void SyncEngine::Fetch() {
    // Each reply calls Fetch again until the list is empty. Only then does ApplyRemote run, once.
    if (m_changedHrefs.isEmpty()) {
        ApplyRemote();
        return;
    }
    // If kFetchBatch were 10, 25 changed hrefs would go as requests of 10, 10 and 5.
    const QStringList batch = m_changedHrefs.mid(0, kFetchBatch);
    m_changedHrefs = m_changedHrefs.mid(batch.size());
    m_client->Send(
        {"REPORT", QUrl(m_session.state->calendarUrl), DavXml::Multiget(batch), {{"Depth", "1"}}},
        [this](const DavReply& reply) {
            DavXml::Multistatus ms;
            if (!ReadMultistatus(reply, QStringLiteral("fetching changed items"), ms)) {
                return;
            }
            for (const DavXml::Resource& r : ms.resources) {
                if (r.status == 404) {
                    m_removedHrefs << r.href;
                } else if (!r.calendarData.isEmpty()) {
                    m_fetched << r;
                }
            }
            Fetch();
        });
}

void SyncEngine::ApplyRemote() {
    // Received changes go in before removals, each against the state the previous one left.
    for (const DavXml::Resource& r : std::as_const(m_fetched)) {
        ApplyOne(r);
    }
    for (const QString& href : std::as_const(m_removedHrefs)) {
        ApplyRemoval(href);
    }
    m_fetched.clear();
    m_removedHrefs.clear();
    // The document first: a token saved before it would skip these changes
    // for good after a crash.
    if (!SaveDocument()) {
        return;
    }
    m_session.state->syncToken = m_newToken;
    m_session.state->ctag = m_newCtag;
    if (!SaveState()) {
        return;
    }
    // The progress total counts the queue as it stands after merging, which may have added or
    // dropped entries.
    m_toSend = static_cast<int>(m_session.state->queue.size());
    SendNext();
}

void SyncEngine::ApplyOne(const DavXml::Resource& resource) {
    SyncState& state = *m_session.state;
    const EventMapping::Item read = EventMapping::Read(resource.calendarData.toStdString(), m_now);
    if (!read.ok) {
        return;  // nothing this program can show; left as it is on the server
    }
    const std::string href = resource.href.toStdString();
    // An item is found by href first, then by UID. The UID match is kept only when that item has
    // no href yet or has this one.
    SyncItem* item = state.ItemByHref(href);
    if (item == nullptr && !read.uid.empty()) {
        item = state.ItemByUid(read.uid);
        if (item != nullptr && !item->href.empty() && item->href != href) {
            item = nullptr;  // the same UID twice on the server: another item
        }
    }
    // Binds the local item to this server copy. `base` becomes the common ancestor for a later
    // three-way Merge, and `foreign` marks items this program did not write.
    const auto take = [&](const std::string& uid) {
        SyncItem* taken = state.ItemByUid(uid);
        taken->href = href;
        taken->etag = resource.etag.toStdString();
        taken->base = resource.calendarData.toStdString();
        taken->foreign = !read.own;
        // Postponed elsewhere: the same postponement here.
        taken->snoozedFrom = read.snoozedUntil.IsValid() ? read.snoozedFrom.ToIso() : "";
        taken->snoozedUntil = read.snoozedUntil.IsValid() ? read.snoozedUntil.ToIso() : "";
        Follow(uid, read);
    };
    if (item == nullptr) {
        // Unknown here: the server's item is added as a new record.
        take(m_items->Add(read));
        Report(Side::Received, Kind::Added, EventMapping::Title(read));
        return;
    }
    const std::string uid = item->uid;
    // Only the first queue entry of this UID is looked at.
    const auto queued = std::find_if(state.queue.begin(), state.queue.end(),
                                     [&](const SyncQueueEntry& e) { return e.uid == uid; });
    if (queued != state.queue.end() && queued->op == SyncQueueEntry::Op::Delete) {
        // Deleted here, changed there: the change wins and the item returns.
        state.Dequeue(uid);
        state.RemoveItem(uid);
        take(m_items->Add(read));
        Report(Side::Received, Kind::Restored, EventMapping::Title(read));
        return;
    }
    // A local change is waiting: both sides changed, so they are merged instead of replaced.
    if (queued != state.queue.end()) {
        Merge(*item, resource.href, resource);
        return;
    }
    // Nothing pending here, so the server's version replaces the record outright.
    m_items->Replace(uid, read);
    take(uid);
    Report(Side::Received, Kind::Changed, EventMapping::Title(read));
}

void SyncEngine::Follow(const std::string& uid, const EventMapping::Item& read) {
    // The item's further records are the server's as they come: changes
    // here to them are not sent (but a turn-off is, as the item's).
    m_items->SetParts(uid, read);
    // Acknowledgements are passed on only when a callback is set, the item is a reminder, and the
    // server's copy holds a valid acknowledgement time.
    if (!m_session.answered || !read.reminder || !read.acknowledged.IsValid()) {
        return;
    }
    m_session.answered(uid, read.acknowledged);
    // Each further record of the item that is itself a reminder is reported answered at the same
    // time.
    for (const std::string& part : m_session.state->PartsOf(uid)) {
        if (m_items->Reminder(part) != nullptr) {
            m_session.answered(part, read.acknowledged);
        }
    }
}

// Three-way merge of the local record with the server's copy, using the last kept server copy as
// base. Without a base, the server's copy serves as base. The binding moves to the server's href,
// tag and text first, so the queued Put that follows carries If-Match with the new tag.
void SyncEngine::Merge(SyncItem& item, const QString& href, const DavXml::Resource& theirs) {
    const std::string uid = item.uid;
    const EventMapping::Item read = EventMapping::Read(theirs.calendarData.toStdString(), m_now);
    const EventMapping::Item base = item.base.empty() ? read : EventMapping::Read(item.base, m_now);
    item.href = href.toStdString();
    item.etag = theirs.etag.toStdString();
    item.base = theirs.calendarData.toStdString();
    item.foreign = !read.own;
    if (!read.ok || !base.ok) {
        return;  // this copy goes over it, as it stands
    }
    Follow(uid, read);
    const std::string mineNow = m_items->Fingerprint(uid);
    // Reminders compare by ChangePrint and notes by Fingerprint, matching what Fingerprint returns
    // for each kind here.
    if ((read.reminder && mineNow == RecordBinding::ChangePrint(*read.reminder, m_now)) ||
        (read.note && mineNow == RecordBinding::Fingerprint(*read.note))) {
        // The server already has it as it is here: our own write, sent
        // before a crash kept us from noting it.
        m_session.state->Dequeue(uid);
        return;
    }
    bool conflict = false;
    std::string copyUid;
    // Reminders merge only when the local record, the server copy and the base all hold a
    // reminder; otherwise the note path is tried. If neither applies, nothing merges and the
    // queued Put sends the local version over the server's.
    if (CAlarmLine* mine = m_items->Reminder(uid); mine && read.reminder && base.reminder) {
        MergeResult<CAlarmLine> merged = ItemMerge::Merge(*base.reminder, *mine, *read.reminder);
        *mine = merged.merged;
        if (merged.conflictCopy) {
            // A conflict keeps the merged record under the original UID and adds the other version
            // as a new local record, whose UID the reported conflict names.
            copyUid = m_items->AddLocal(*merged.conflictCopy);
            conflict = true;
        }
    } else if (CDayInfo* note = m_items->Note(uid); note && read.note && base.note) {
        MergeResult<CDayInfo> merged = ItemMerge::Merge(*base.note, *note, *read.note);
        *note = merged.merged;
        if (merged.conflictCopy) {
            copyUid = m_items->AddLocal(*merged.conflictCopy);
            conflict = true;
        }
    }
    m_items->Touch();
    const std::string now = m_items->Fingerprint(uid);
    // If the merge left exactly the server's version, nothing needs sending and the entry leaves
    // the queue. Otherwise it stays queued and Put sends the merged record.
    const bool theirsStands =
        (read.reminder && now == RecordBinding::ChangePrint(*read.reminder, m_now)) ||
        (read.note && now == RecordBinding::Fingerprint(*read.note));
    if (theirsStands) {
        m_session.state->Dequeue(uid);
    }
    Report(Side::Received, conflict ? Kind::Conflict : Kind::Changed, m_items->Title(uid),
           conflict ? SyncChange::Conflict{uid, copyUid, m_items->Title(copyUid)}
                    : SyncChange::Conflict{});
}

void SyncEngine::ApplyRemoval(const QString& href) {
    SyncState& state = *m_session.state;
    SyncItem* item = state.ItemByHref(href.toStdString());
    // Hrefs this program never kept are ignored.
    if (item == nullptr) {
        return;
    }
    const std::string uid = item->uid;
    const auto queued = std::find_if(state.queue.begin(), state.queue.end(),
                                     [&](const SyncQueueEntry& e) { return e.uid == uid; });
    // Clearing the binding makes Put create it anew under If-None-Match *.
    if (queued != state.queue.end() && queued->op == SyncQueueEntry::Op::Put) {
        // Changed here, deleted there: it goes back as a new item.
        item->href.clear();
        item->etag.clear();
        item->base.clear();
        return;
    }
    const std::string text = m_items->Title(uid);
    // A queued Delete ends here too: it is already gone on the server.
    state.Dequeue(uid);
    m_items->Remove(uid);
    m_items->RemoveParts(uid);
    state.RemoveItem(uid);
    Report(Side::Received, Kind::Deleted, text);
}

void SyncEngine::SendNext() {
    SyncState& state = *m_session.state;
    // Entries skipped as too large stay in the queue and count as waiting at the end.
    const auto next =
        std::find_if(state.queue.begin(), state.queue.end(),
                     [&](const SyncQueueEntry& e) { return !m_skipped.count(e.uid); });
    if (next == state.queue.end()) {
        // The extra listing runs at most once per sync, and only after something was sent.
        if (m_sentCount > 0 && !m_listedAfterSending) {
            // The token predates what was just sent: a server that tells
            // changes as the difference between two states would never
            // tell of an item made here and deleted elsewhere before the
            // next sync. Ask once more; our own items come back with the
            // tags already kept and cost nothing.
            m_listedAfterSending = true;
            ListChanges();
            return;
        }
        // With no item failure, m_itemFailure is still the empty SyncFailure from Start; otherwise
        // it is the last too-large item.
        Finish(m_itemFailure);
        return;
    }
    emit progress(m_sentCount, m_toSend);
    const std::string uid = next->uid;
    if (next->op == SyncQueueEntry::Op::Put) {
        Put(uid);
    } else {
        Delete(uid);
    }
}

void SyncEngine::Put(const std::string& uid) {
    SyncState& state = *m_session.state;
    SyncItem* item = state.ItemByUid(uid);
    // An item with no record to write gives an empty body and is dropped below.
    const std::string body = item != nullptr ? m_items->Resource(*item) : std::string();
    if (body.empty()) {
        state.Dequeue(uid);  // its record is gone; a deletion was queued if it was sent
        SendNext();
        return;
    }
    // A foreign item unchanged since the server's copy has nothing to send.
    if (item->foreign && body == item->base) {
        state.Dequeue(uid);  // nothing another program's item can take from here
        SendNext();
        return;
    }
    const bool added = item->href.empty();
    // A new item is named after its UID inside the collection, so the same UID maps to the same
    // href when sent again.
    const QString href =
        added ? CollectionPath() + QString::fromStdString(uid) + QStringLiteral(".ics")
              : QString::fromStdString(item->href);
    DavRequest request{"PUT",
                       Url(href),
                       QByteArray::fromStdString(body),
                       {{"Content-Type", "text/calendar; charset=utf-8"}}};
    // If-None-Match * makes an existing resource at that name answer 412 instead of being
    // overwritten. If-Match makes a changed server copy answer 412 too.
    if (added) {
        request.headers.append(qMakePair(QByteArray("If-None-Match"), QByteArray("*")));
    } else {
        request.headers.append(
            qMakePair(QByteArray("If-Match"), QByteArray::fromStdString(item->etag)));
    }
    const std::string title = m_items->Title(uid);
    m_client->Send(request, [this, uid, href, added, title](const DavReply& reply) {
        if (Stored(reply.status)) {
            ReadBack(uid, href, added, reply.etag);
            return;
        }
        // At most two merges per UID in a sync. The first 412 passes at 0 and the second at 1; the
        // third sees 2 and falls through to a failure.
        if (reply.status == 412 && m_retries[uid]++ < 2) {
            // Changed there since we looked (or already there under this
            // name): merge with the server's copy and try again.
            Refetch(href, [this, uid, href](const DavReply& got) {
                if (got.status != 200) {
                    Finish(FailureOf(got, QStringLiteral("fetching %1").arg(href)));
                    return;
                }
                // The item may have gone meanwhile; then the next Put finds no body and drops the
                // entry.
                SyncItem* item = m_session.state->ItemByUid(uid);
                DavXml::Resource theirs;
                theirs.href = href;
                theirs.etag = got.etag;
                theirs.calendarData = got.body;
                if (item != nullptr) {
                    Merge(*item, href, theirs);
                }
                // After the merge the entry is either dequeued or sent again, now with If-Match
                // and the fetched tag.
                if (SaveDocument() && SaveState()) {
                    SendNext();
                }
            });
            return;
        }
        // A multistatus to a single PUT is taken as not stored; its inner statuses go into the
        // message.
        if (reply.status == 207) {
            Finish({SyncFailure::Kind::ServerError,
                    QStringLiteral("the server did not store %1: it answered with a multistatus "
                                   "(%2)")
                        .arg(Quoted(title), InnerStatuses(reply.body))});
            return;
        }
        const SyncFailure failure =
            FailureOf(reply, QStringLiteral("storing %1").arg(Quoted(title)));
        if (failure.kind == SyncFailure::Kind::TooLarge) {
            // This one waits; the others still go.
            m_itemFailure = failure;
            m_skipped.insert(uid);
            SendNext();
            return;
        }
        // Any other failure ends the whole sync, leaving the rest of the queue for the next one.
        Finish(failure);
    });
}

void SyncEngine::ReadBack(const std::string& uid, const QString& href, bool added,
                          const QByteArray& storedEtag) {
    // Reading back keeps the server's stored text as the base, since a server may store something
    // other than what was sent. The tag is kept with it, so the next listing sees no change.
    m_client->Send(
        {"GET", Url(href), {}, {}}, [this, uid, href, added, storedEtag](const DavReply& reply) {
            if (reply.status != 200) {
                Finish(FailureOf(reply, QStringLiteral("reading back %1").arg(href)));
                return;
            }
            SyncState& state = *m_session.state;
            if (SyncItem* item = state.ItemByUid(uid)) {
                item->href = href.toStdString();
                // A server that tells the tag only with the write.
                item->etag = (reply.etag.isEmpty() ? storedEtag : reply.etag).toStdString();
                item->base = reply.body.toStdString();
                // The record's fingerprint as sent, kept with the item.
                item->local = m_items->Fingerprint(uid);
            }
            // Dequeued even when the item has gone in the meantime.
            state.Dequeue(uid);
            ++m_sentCount;
            Report(Side::Sent, added ? Kind::Added : Kind::Changed, m_items->Title(uid));
            if (SaveStateSoon()) {
                SendNext();
            }
        });
}

void SyncEngine::Refetch(const QString& href, const std::function<void(const DavReply&)>& then) {
    m_client->Send({"GET", Url(href), {}, {}}, then);
}

void SyncEngine::Delete(const std::string& uid) {
    SyncState& state = *m_session.state;
    SyncItem* item = state.ItemByUid(uid);
    // Never stored on the server: there is nothing to delete there, so only the local entry goes.
    if (item == nullptr || item->href.empty()) {
        state.Dequeue(uid);
        state.RemoveItem(uid);
        SendNext();
        return;
    }
    const QString href = QString::fromStdString(item->href);
    const auto entry = std::find_if(state.queue.begin(), state.queue.end(),
                                    [&](const SyncQueueEntry& e) { return e.uid == uid; });
    // The entry exists, because Delete is reached only from SendNext with an entry taken from the
    // queue.
    const std::string title = entry->text;
    // If-Match keeps a copy changed elsewhere from being deleted; such a copy answers 412.
    m_client->Send({"DELETE", Url(href), {}, {{"If-Match", QByteArray::fromStdString(item->etag)}}},
                   [this, uid, href, title](const DavReply& reply) {
                       SyncState& state = *m_session.state;
                       if (Stored(reply.status) || reply.status == 404) {
                           state.Dequeue(uid);
                           state.RemoveItem(uid);
                           ++m_sentCount;
                           Report(Side::Sent, Kind::Deleted, title);
                           if (SaveStateSoon()) {
                               SendNext();
                           }
                           return;
                       }
                       if (reply.status == 412) {
                           // Changed there since: it comes back here, changed.
                           Refetch(href, [this, uid, href](const DavReply& got) {
                               if (got.status != 200) {
                                   Finish(FailureOf(got, QStringLiteral("fetching %1").arg(href)));
                                   return;
                               }
                               DavXml::Resource theirs;
                               theirs.href = href;
                               theirs.etag = got.etag;
                               theirs.calendarData = got.body;
                               // The queue still holds the Delete, so ApplyOne drops it and
                               // restores the item with the server's changes.
                               ApplyOne(theirs);
                               if (SaveDocument() && SaveState()) {
                                   SendNext();
                               }
                           });
                           return;
                       }
                       Finish(FailureOf(reply, QStringLiteral("deleting %1").arg(Quoted(title))));
                   });
}

void SyncEngine::Finish(const SyncFailure& failure) {
    // Only the first call counts. Later ones, such as from a reply arriving after the abort, are
    // ignored.
    if (!m_running) {
        return;
    }
    m_running = false;
    m_outcome.failure = failure;
    if (m_items) {
        // What a merge or a restored item changed here is kept, whatever
        // stopped the sync.
        m_items->Commit();
        if (m_items->Changed()) {
            QString error;
            // A save failure replaces only a success, so the first failure of the sync is the one
            // reported.
            if (!m_session.saveDocument(&error) && m_outcome.ok()) {
                m_outcome.failure = {SyncFailure::Kind::LocalError,
                                     QStringLiteral("the document could not be written: ") + error};
            }
        }
        QString error;
        if (!m_session.saveState(&error) && m_outcome.ok()) {
            m_outcome.failure = {SyncFailure::Kind::LocalError,
                                 QStringLiteral("the sync state could not be written: ") + error};
        }
    }
    // Waiting counts every entry still queued, too-large ones included.
    m_outcome.waiting = static_cast<int>(m_session.state->queue.size());
    if (m_client) {
        // Pending replies are cut off after everything is saved.
        m_client->AbortAll();
    }
    // m_running is already false and the outcome is copied, so a slot may start the next sync from
    // this signal without changing what it receives.
    const SyncOutcome outcome = m_outcome;
    emit finished(outcome);
}
