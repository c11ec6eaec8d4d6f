#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <optional>
#include <vector>

class QTcpSocket;

// A small CalDAV server in the test's own process, for the faults a real one
// cannot be made to show: one calendar at /cal/ that answers PROPFIND,
// sync-collection (tokens it does not know are refused with 403, as
// Radicale does), calendar-multiget, GET, PUT and DELETE with the
// preconditions of RFC 4791, until a rule the test sets answers a request
// otherwise (any status, a redirect, or no answer at all).
class StandInCalDav : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };
    struct Answer {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Never answered: the connection stays open and silent.
        bool hold = false;
    };
    // Gives the answer for a request the test wants answered otherwise.
    using Rule = std::function<std::optional<Answer>(const Request&)>;

    StandInCalDav();

    QString CalendarUrl() const;
    QString Url(const QByteArray& path) const;
    void SetRule(Rule rule) { m_rule = std::move(rule); }

    // What it was asked, in order.
    const std::vector<Request>& Requests() const { return m_requests; }
    void ClearRequests() { m_requests.clear(); }
    // The calendar's items: path to text.
    QMap<QByteArray, QByteArray> Items() const { return m_items; }
    // The SUMMARY of every item, sorted.
    QStringList Summaries() const;
    // Stores an item as another program would.
    void Put(const QByteArray& path, const QByteArray& ics);

    static Answer Status(int status);

signals:
    // A request that the rule holds has come.
    void held(const StandInCalDav::Request& request);

private:
    void Read(QTcpSocket* socket);
    Answer Respond(const Request& request);
    Answer Propfind(const Request& request);
    Answer Report(const Request& request);
    Answer Write(const Request& request);
    QByteArray Etag(const QByteArray& path) const;
    QByteArray Token() const;

    QTcpServer m_server;
    Rule m_rule;
    std::vector<Request> m_requests;
    QMap<QByteArray, QByteArray> m_items;
    QMap<QByteArray, int> m_versions;  // path to the change that made it
    // Every change: its number is its place; a deletion has no item.
    std::vector<QByteArray> m_changes;
    QMap<QTcpSocket*, QByteArray> m_buffers;
};
