/*
 * Sends each request as a custom-method QNetworkReply and tracks it in m_pending until the reply
 * finishes. Finished turns the reply into a DavReply. On a redirect it restarts the same Pending
 * at the new URL; otherwise it hands the result to the caller's callback. A Pending lives on the
 * heap from Send until just before its callback runs, or until AbortAll deletes it without calling
 * back, so each callback runs at most once.
 */
#include "sync/davclient.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>

#include <utility>

struct DavClient::Pending {
    DavRequest request;
    Done done;
    QUrl origin;  // where the credentials may go
    // URLs already requested for this Send, as strings, used to detect redirect loops.
    QSet<QString> visited;
    // Redirects followed so far for this Send.
    int hops = 0;
};

DavClient::DavClient(QNetworkAccessManager& network, QString user, QString password, int timeoutMs,
                     QObject* parent)
    : QObject(parent),
      m_network(network),
      m_user(std::move(user)),
      m_password(std::move(password)),
      m_timeoutMs(timeoutMs) {}

DavClient::~DavClient() {
    AbortAll();
}

void DavClient::Send(const DavRequest& request, Done done) {
    // origin is fixed to the first URL, so across redirects the credentials stay with that scheme,
    // host and port.
    auto* pending = new Pending{request, std::move(done), request.url, {}, 0};
    pending->visited.insert(request.url.toString());
    Start(pending);
}

void DavClient::AbortAll() {
    // The map is emptied first, and disconnect stops the finished signal that abort() would raise,
    // so Finished never runs for these replies.
    const QHash<QNetworkReply*, Pending*> pending = std::exchange(m_pending, {});
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        it.key()->deleteLater();
        delete it.value();
    }
}

void DavClient::Start(Pending* pending) {
    QNetworkRequest request(pending->request.url);
    // With the manual policy, a 3xx answer reaches Finished with its Location header instead of
    // being followed by Qt.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // A transfer that gets no data for m_timeoutMs ends with TimeoutError. A value of 0 turns Qt's
    // limit off.
    request.setTransferTimeout(m_timeoutMs);
    const QUrl& url = pending->request.url;
    // Basic credentials go only to the origin's exact scheme, host and port. A redirect to http on
    // the same host, or to another port, is sent without them.
    if (url.scheme() == pending->origin.scheme() && url.host() == pending->origin.host() &&
        url.port() == pending->origin.port()) {
        request.setRawHeader(
            "Authorization",
            "Basic " + (m_user + QLatin1Char(':') + m_password).toUtf8().toBase64());
    }
    // Caller headers are set after Authorization, so a caller header with the same name replaces
    // it.
    for (const auto& [name, value] : pending->request.headers) {
        request.setRawHeader(name, value);
    }
    // The XML content type is added only to requests that have a body and no content type of their
    // own.
    if (!pending->request.body.isEmpty() && !request.hasRawHeader("Content-Type")) {
        request.setRawHeader("Content-Type", "application/xml; charset=utf-8");
    }
    QNetworkReply* reply =
        m_network.sendCustomRequest(request, pending->request.method, pending->request.body);
    m_pending.insert(reply, pending);
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        // Passing the limit aborts the transfer. The property lets Finished tell this abort apart
        // from a cancel, since both end as OperationCanceledError.
        if (received > kMaxReplyBytes) {
            reply->setProperty("zrvTooLarge", true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, pending, reply] { Finished(pending, reply); });
}

void DavClient::Finished(Pending* pending, QNetworkReply* reply) {
    m_pending.remove(reply);
    reply->deleteLater();
    DavReply out;
    out.url = pending->request.url;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // The size check comes first because the abort it caused also shows up as
    // OperationCanceledError.
    if (reply->property("zrvTooLarge").toBool()) {
        out.failure = DavReply::Failure::TooLarge;
        out.error =
            QStringLiteral("the server's answer is larger than %1 MiB").arg(kMaxReplyBytes >> 20);
    } else if (error == QNetworkReply::OperationCanceledError ||
               error == QNetworkReply::TimeoutError) {
        out.failure = DavReply::Failure::TimedOut;
        out.error =
            QStringLiteral("the server did not answer within %1 seconds").arg(m_timeoutMs / 1000.0);
    } else if (out.status == 0) {
        out.failure = DavReply::Failure::Unreachable;
        out.error = reply->errorString();
    }
    if (out.failure != DavReply::Failure::None) {
        // Failures always report status 0, whatever status the headers carried.
        out.status = 0;
        // The callback is moved out and the Pending deleted before the call, so the callback may
        // send new requests or call AbortAll without touching a freed Pending.
        Done done = std::move(pending->done);
        delete pending;
        done(out);
        return;
    }

    if (out.status == 301 || out.status == 302 || out.status == 303 || out.status == 307 ||
        out.status == 308) {
        // A relative Location resolves against the URL just requested.
        const QUrl target =
            pending->request.url.resolved(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
        // ++hops counts this redirect: with kMaxRedirects at 5, the sixth redirect fails.
        if (!target.isValid() || target.isEmpty() || ++pending->hops > kMaxRedirects ||
            pending->visited.contains(target.toString())) {
            // A target already visited is reported as a loop. An invalid or empty target, or too
            // many hops, is reported as too many redirects.
            const bool loop = target.isValid() && pending->visited.contains(target.toString());
            out.failure =
                loop ? DavReply::Failure::RedirectLoop : DavReply::Failure::TooManyRedirects;
            out.error =
                loop ? QStringLiteral("the server redirects in a loop (%1 sends back to %2)")
                           .arg(pending->request.url.toString(), target.toString())
                     : QStringLiteral("the server redirects more than %1 times").arg(kMaxRedirects);
            out.status = 0;
            Done done = std::move(pending->done);
            delete pending;
            done(out);
            return;
        }
        pending->visited.insert(target.toString());
        // The same Pending restarts at the new URL with its original method, body and headers.
        pending->request.url = target;
        Start(pending);
        return;
    }
    out.body = reply->readAll();
    out.etag = reply->rawHeader("ETag");
    Done done = std::move(pending->done);
    delete pending;
    done(out);
}
