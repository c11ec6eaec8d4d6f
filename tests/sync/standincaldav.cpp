/*
 * Runs an in-process HTTP server on a free localhost port that stands in for a CalDAV calendar at
 * /cal/, answering each request from in-memory items. Each connection's bytes collect in a
 * per-socket buffer until Read has the full headers and the whole body. The test's rule is then
 * asked first, and Respond is used only if the rule returns nothing. Respond sends each request to
 * Propfind, Report, GET or Write by its method. All of these share one change log, m_changes: Put
 * and deletions append to it, an item's ETag is the log index of the change that last wrote it,
 * and the sync token is the log's length, so a token names how far into the log a client has seen.
 */
#include "standincaldav.h"

#include <QRegularExpression>
#include <QTcpSocket>

#include <algorithm>

#include "testprocesses.h"

namespace {

constexpr const char* kCalendar = "/cal/";
// Tokens are this prefix plus a count of changes; Report refuses any given token that does not
// start with it.
constexpr const char* kTokenPrefix = "http://standin/sync/";

// Escapes calendar text for embedding in the XML of a multiget answer. '&' must be replaced first;
// replaced later, it would turn the '&' of "&lt;" into "&amp;lt;".
QByteArray Escape(const QByteArray& text) {
    QByteArray out = text;
    out.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    return out;
}

// Wraps the response elements in one multistatus document declaring the namespaces behind the d:,
// c: and cs: prefixes; the sync-token element is added only when a token is given, as
// sync-collection answers do.
QByteArray Multistatus(const QByteArray& responses, const QByteArray& token = {}) {
    QByteArray body =
        "<?xml version=\"1.0\"?>\n<d:multistatus xmlns:d=\"DAV:\" "
        "xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
        "xmlns:cs=\"http://calendarserver.org/ns/\">" +
        responses;
    if (!token.isEmpty()) {
        body += "<d:sync-token>" + token + "</d:sync-token>";
    }
    return body + "</d:multistatus>";
}

QByteArray Response(const QByteArray& href, const QByteArray& props) {
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + props +
           "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

// A response with no props and a 404 status, which sync-collection and multiget use for a path
// that holds no item.
QByteArray Gone(const QByteArray& href) {
    return "<d:response><d:href>" + href +
           "</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>";
}

}  // namespace

StandInCalDav::StandInCalDav() {
    EnsureTestApplication();
    // Port 0 lets the system pick a free port, so Url asks serverPort for the real one.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, since one newConnection signal can stand for several.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // The buffer goes with the socket; deleteLater rather than delete because the
                // socket is still emitting this signal.
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

QString StandInCalDav::CalendarUrl() const {
    return Url(kCalendar);
}

QString StandInCalDav::Url(const QByteArray& path) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) +
           QString::fromLatin1(path);
}

StandInCalDav::Answer StandInCalDav::Status(int status) {
    Answer answer;
    answer.status = status;
    return answer;
}

QStringList StandInCalDav::Summaries() const {
    QStringList out;
    // The pattern needs the newline before SUMMARY, so it only matches at the start of a line; an
    // item without a SUMMARY line gives an empty string.
    static const QRegularExpression summary(QStringLiteral("\nSUMMARY:([^\r\n]*)"));
    for (const QByteArray& ics : m_items) {
        // As text, not as iCalendar escapes it.
        out << summary.match(QString::fromUtf8(ics))
                   .captured(1)
                   .replace(QLatin1String("\\,"), QLatin1String(","))
                   .replace(QLatin1String("\\;"), QLatin1String(";"));
    }
    // m_items iterates by path; sorting makes the order follow the summary text instead.
    out.sort();
    return out;
}

// The version is the log index this change is about to take. Example: on an empty log the first
// Put gets ETag "v0" and leaves token .../1, and a second gets "v1" and token .../2. Putting a
// path again gives it a new version and a new log entry.
void StandInCalDav::Put(const QByteArray& path, const QByteArray& ics) {
    m_items[path] = ics;
    m_versions[path] = static_cast<int>(m_changes.size());
    m_changes.push_back(path);
}

// A path with no version yields "v0"; Write only compares ETags of paths that exist.
QByteArray StandInCalDav::Etag(const QByteArray& path) const {
    return "\"v" + QByteArray::number(m_versions.value(path)) + "\"";
}

QByteArray StandInCalDav::Token() const {
    return kTokenPrefix + QByteArray::number(static_cast<int>(m_changes.size()));
}

// A request is handled only once the blank line ending the headers and content-length body bytes
// are in the buffer; until then each readyRead only appends and returns.
void StandInCalDav::Read(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        return;
    }
    Request request;
    // Lines are split on '\n' alone, and trimmed removes each CRLF's '\r'. The first line gives
    // method and path; later lines without a colon, or with one at position 0, are skipped.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0) {
            request.headers[lines[i].left(colon).trimmed().toLower()] =
                lines[i].mid(colon + 1).trimmed();
        }
    }
    // A missing Content-Length counts as 0, so a request without a body is handled as soon as the
    // headers end.
    const int length = request.headers.value("content-length").toInt();
    // Example: headers ending at offset 100 with content-length 20 need 124 bytes: 100, plus 4 for
    // the CRLFCRLF, plus 20.
    if (buffer.size() < headerEnd + 4 + length) {
        return;
    }
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.clear();
    // Every complete request is recorded before any rule sees it, held ones included.
    m_requests.push_back(request);

    std::optional<Answer> ruled = m_rule ? m_rule(request) : std::nullopt;
    const Answer answer = ruled ? *ruled : Respond(request);
    // A held request gets no bytes back and its socket stays open, so the client sees silence
    // until it gives up.
    if (answer.hold) {
        emit held(request);
        return;
    }
    // Every answer carries Connection: close and the socket is closed after writing, so each
    // connection serves one request.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " Stand-in\r\n";
    for (const auto& [name, value] : answer.headers) {
        out += name + ": " + value + "\r\n";
    }
    out += "Content-Length: " + QByteArray::number(answer.body.size()) +
           "\r\nConnection: close\r\n\r\n" + answer.body;
    socket->write(out);
    socket->disconnectFromHost();
}

StandInCalDav::Answer StandInCalDav::Respond(const Request& request) {
    // Paths outside /cal/ are 404 for any method; a method not handled below gets 405.
    if (!request.path.startsWith(kCalendar)) {
        return Status(404);
    }
    if (request.method == "PROPFIND") {
        return Propfind(request);
    }
    if (request.method == "REPORT") {
        return Report(request);
    }
    if (request.method == "GET") {
        if (!m_items.contains(request.path)) {
            return Status(404);
        }
        return {200,
                {{"ETag", Etag(request.path)}, {"Content-Type", "text/calendar"}},
                m_items[request.path]};
    }
    if (request.method == "PUT" || request.method == "DELETE") {
        return Write(request);
    }
    return Status(405);
}

StandInCalDav::Answer StandInCalDav::Propfind(const Request& request) {
    // The collection's own response. getctag and sync-token both hold the current token, so both
    // change after every Put or deletion.
    QByteArray responses =
        Response(kCalendar,
                 "<d:resourcetype><d:collection/><c:calendar/></d:resourcetype>"
                 "<d:displayname>Stand-in</d:displayname><cs:getctag>" +
                     Token() + "</cs:getctag><d:sync-token>" + Token() + "</d:sync-token>");
    // Only Depth: 1 adds one response per item with its ETag; any other depth lists the collection
    // alone.
    if (request.headers.value("depth") == "1") {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            responses += Response(it.key(), "<d:getetag>" + Etag(it.key()) + "</d:getetag>");
        }
    }
    return {207, {{"Content-Type", "application/xml"}}, Multistatus(responses)};
}

StandInCalDav::Answer StandInCalDav::Report(const Request& request) {
    QByteArray responses;
    // A body mentioning sync-collection is a sync report; any other REPORT is treated as a
    // multiget of the hrefs in its body.
    if (request.body.contains("sync-collection")) {
        static const QRegularExpression token(QStringLiteral("<[^>]*sync-token>([^<]*)<"));
        const QString given = token.match(QString::fromUtf8(request.body)).captured(1);
        // since stays -1 when the request gives no token, which means a first sync that gets every
        // item.
        int since = -1;
        if (!given.isEmpty()) {
            bool number = false;
            // A token of another form leaves number false and is refused with 403, like one from
            // the future, such as .../5 when the log holds 3 changes.
            since = given.startsWith(QLatin1String(kTokenPrefix))
                        ? given.mid(static_cast<int>(strlen(kTokenPrefix))).toInt(&number)
                        : -1;
            if (!number || since > static_cast<int>(m_changes.size())) {
                return {403,
                        {{"Content-Type", "application/xml"}},
                        "<d:error xmlns:d=\"DAV:\"><d:valid-sync-token/></d:error>"};
            }
        }
        QList<QByteArray> changed;
        // Collects each path changed at or after since, once each, in the order of first change.
        // Example: log [a, b, a, c] with since 1 gives b, a, c; since equal to the log length
        // gives none, so the answer holds only the token.
        for (size_t i = static_cast<size_t>(std::max(since, 0)); i < m_changes.size(); ++i) {
            if (!changed.contains(m_changes[i])) {
                changed << m_changes[i];
            }
        }
        for (const QByteArray& path : changed) {
            if (m_items.contains(path)) {
                responses += Response(path, "<d:getetag>" + Etag(path) + "</d:getetag>");
            } else if (since >= 0) {
                responses += Gone(path);
            }
        }
        return {207, {{"Content-Type", "application/xml"}}, Multistatus(responses, Token())};
    }
    // Each href text in the body names one item to return, its data escaped inside calendar-data;
    // an href with no item gets a 404 response.
    static const QRegularExpression href(QStringLiteral("<[^>]*href>([^<]*)<"));
    auto it = href.globalMatch(QString::fromUtf8(request.body));
    while (it.hasNext()) {
        const QByteArray path = it.next().captured(1).toUtf8();
        if (m_items.contains(path)) {
            responses +=
                Response(path, "<d:getetag>" + Etag(path) + "</d:getetag><c:calendar-data>" +
                                   Escape(m_items[path]) + "</c:calendar-data>");
        } else {
            responses += Gone(path);
        }
    }
    return {207, {{"Content-Type", "application/xml"}}, Multistatus(responses)};
}

StandInCalDav::Answer StandInCalDav::Write(const Request& request) {
    const bool exists = m_items.contains(request.path);
    const QByteArray ifMatch = request.headers.value("if-match");
    // Preconditions are checked before anything changes. If-None-Match: * fails on an existing
    // item, and any If-Match fails unless the item exists with exactly that ETag, for example "v0"
    // after another Put raised it to "v2". Both give 412.
    if ((request.headers.value("if-none-match") == "*" && exists) ||
        (!ifMatch.isEmpty() && (!exists || ifMatch != Etag(request.path)))) {
        return Status(412);
    }
    if (request.method == "DELETE") {
        if (!exists) {
            return Status(404);
        }
        m_items.remove(request.path);
        m_versions.remove(request.path);
        // The deletion still appends its path to the log, so later sync-collection reports list it
        // as gone.
        m_changes.push_back(request.path);
        return Status(204);
    }
    Put(request.path, request.body);
    // 201 for a new item, 204 for a replaced one, with the stored version's ETag either way.
    return {exists ? 204 : 201, {{"ETag", Etag(request.path)}}, {}};
}
