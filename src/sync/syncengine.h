#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "model/datetime.h"
#include "sync/davxml.h"
#include "sync/documentsync.h"
#include "sync/eventmapping.h"
#include "sync/syncoutcome.h"
#include "sync/syncstate.h"

class CAlarmDoc;
class CalendarLocator;
class Clock;
class DavClient;
class DocumentItems;
class QNetworkAccessManager;
struct DavReply;

// One two-way sync of a document with its calendar on a CalDAV server, all
// of it asynchronous (answers come from the event loop; nothing here waits):
// 1. the records are bound to their items and what changed here goes into
//    the queue, which is saved before anything is sent;
// 2. the calendar is found (CalendarLocator) the first time;
// 3. what changed there is asked with sync-collection (RFC 6578) from the
//    last token; a token the server refuses, a truncated answer (507) or a
//    server without it means the collection tag and the list of entity
//    tags; the changed items are fetched with calendar-multiget and taken
//    into the document, merged against the last synced copy where they
//    changed here too (ItemMerge); the document is saved, then the state
//    with the new token;
// 4. the queue is sent one change at a time: a new item with If-None-Match
//    under <UID>.ics, a change or deletion with If-Match, each read back
//    (servers rewrite what they store) and taken off the queue only then,
//    with the state saved after each; a 412 fetches the server's copy and
//    merges; a deletion the server refuses brings the item back.
// Any failure stops the sync with one clear line; the queue keeps whatever
// was not sent, so nothing is lost.
class SyncEngine : public QObject {
    Q_OBJECT
public:
    using Account = SyncAccount;
    // The caller's document and its state, untouched by anything else until
    // finished(), and how to save them (atomically) when the sync has
    // changed them.
    struct Session {
        CAlarmDoc* doc = nullptr;
        SyncState* state = nullptr;
        std::function<bool(QString* error)> saveDocument;
        std::function<bool(QString* error)> saveState;
        // A reminder received from the server turned off (acknowledged)
        // elsewhere at `when`, local; told for each item read.
        std::function<void(const std::string& uid, const DateTime& when)> answered;
    };

    SyncEngine(QNetworkAccessManager& network, const Clock& clock, QObject* parent = nullptr);
    ~SyncEngine() override;

    // The time limit of each request, in milliseconds.
    void SetTimeout(int ms) { m_timeoutMs = ms; }
    // False, and nothing starts, while a sync is running.
    bool Start(const Account& account, const Session& session);
    bool IsRunning() const { return m_running; }

    // Calendar-multiget asks for at most this many items at once.
    static constexpr int kFetchBatch = 100;
    static constexpr int kSaveEvery = 50;
    static constexpr int kSaveEveryMs = 1000;

signals:
    // Each change as it is made.
    void changed(const SyncChange& change);
    // How many of the waiting changes have been sent.
    void progress(int sent, int total);
    void finished(const SyncOutcome& outcome);

private:
    void Locate();
    void ListChanges();
    void ListAll();
    void ListEtags();
    void Fetch();
    // The multistatus of `reply` to a listing; false, with the sync ended
    // (`doing` naming the step), when there is none to read.
    bool ReadMultistatus(const DavReply& reply, const QString& doing, DavXml::Multistatus& ms);
    void ApplyRemote();
    void ApplyOne(const DavXml::Resource& resource);
    void ApplyRemoval(const QString& href);
    // Merges the server's copy into a record changed here too.
    void Merge(SyncItem& item, const QString& href, const DavXml::Resource& theirs);
    // What follows an item read from the server: its further records, and
    // the acknowledgement it carries.
    void Follow(const std::string& uid, const EventMapping::Item& read);
    void SendNext();
    void Put(const std::string& uid);
    void Delete(const std::string& uid);
    void ReadBack(const std::string& uid, const QString& href, bool added,
                  const QByteArray& storedEtag);
    void Refetch(const QString& href, const std::function<void(const DavReply&)>& then);
    void Report(SyncChange::Side side, SyncChange::Kind kind, const std::string& text,
                const SyncChange::Conflict& conflict = {});
    bool SaveState();
    // After a change went out: the state is written at most once a second
    // or every kSaveEvery changes (a first upload of thousands would
    // otherwise write the whole state thousands of times). A change sent
    // but not yet noted is sent again after a crash, under the same name,
    // and found already there: nothing is lost and nothing doubled.
    bool SaveStateSoon();
    bool SaveDocument();
    void Finish(const SyncFailure& failure);

    QUrl Url(const QString& href) const;
    QString CollectionPath() const;

    QNetworkAccessManager& m_network;
    const Clock& m_clock;
    int m_timeoutMs;
    bool m_running = false;
    Account m_account;
    Session m_session;
    DateTime m_now;
    std::unique_ptr<DavClient> m_client;
    std::unique_ptr<CalendarLocator> m_locator;
    std::unique_ptr<DocumentItems> m_items;
    SyncOutcome m_outcome;
    // What the listing found.
    QStringList m_changedHrefs;
    QStringList m_removedHrefs;
    QList<DavXml::Resource> m_fetched;
    QString m_newToken;
    QString m_newCtag;
    // Sending: UIDs not to try again in this sync, and tries after a 412.
    std::set<std::string> m_skipped;
    std::map<std::string, int> m_retries;
    int m_toSend = 0;
    int m_sentCount = 0;
    bool m_listedAfterSending = false;
    SyncFailure m_itemFailure;
    int m_unsaved = 0;
    QElapsedTimer m_lastSave;
};
