#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// One WebDAV request as the sync sends it.
struct DavRequest {
    QByteArray method;
    QUrl url;
    QByteArray body;
    // Extra headers (Depth, If-Match, Content-Type ...).
    QList<QPair<QByteArray, QByteArray>> headers;
};

// What came back: the HTTP status (0 when nothing did), the body and the
// entity tag, the address finally answered (after redirects), or why it
// failed.
struct DavReply {
    enum class Failure { None, Unreachable, TimedOut, RedirectLoop, TooManyRedirects, TooLarge };
    int status = 0;
    QByteArray body;
    QByteArray etag;
    QUrl url;
    Failure failure = Failure::None;
    QString error;
};

// Sends WebDAV requests through a QNetworkAccessManager, one answer per
// request, always later from the event loop (never a nested loop). Qt's own
// redirect handling turns a PROPFIND into a GET, so it is off: a redirect is
// followed here with the same method and body, a bounded number of times,
// and a loop is refused as such. Every transfer has a time limit, and an
// answer has a size limit. The credentials go with every request to the
// account's own server, never to another host a redirect names.
class DavClient : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const DavReply&)>;

    DavClient(QNetworkAccessManager& network, QString user, QString password,
              int timeoutMs = kDefaultTimeoutMs, QObject* parent = nullptr);
    ~DavClient() override;

    void Send(const DavRequest& request, Done done);
    // Drops every request under way; their answers never come.
    void AbortAll();

    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr int kMaxRedirects = 5;
    static constexpr qint64 kMaxReplyBytes = 64LL * 1024 * 1024;

private:
    struct Pending;
    void Start(Pending* pending);
    void Finished(Pending* pending, QNetworkReply* reply);

    QNetworkAccessManager& m_network;
    QString m_user;
    QString m_password;
    int m_timeoutMs;
    // Each request under way, by its reply.
    QHash<QNetworkReply*, Pending*> m_pending;
};
