/*
 * Maps a DavReply to a SyncFailure kind and a one-line message. Transport failures are checked
 * first, then a few HTTP status codes, and every other status counts as a server error. Each
 * message names either the URL, without user info, or the action given in `doing`.
 */
#include "sync/davfailure.h"

SyncFailure FailureOf(const DavReply& reply, const QString& doing) {
    using Kind = SyncFailure::Kind;
    // The user name and password in the URL are left out of every message.
    const QString where = reply.url.toString(QUrl::RemoveUserInfo);
    switch (reply.failure) {
        case DavReply::Failure::Unreachable:
            return {Kind::Unreachable,
                    QStringLiteral("%1 cannot be reached (%2)").arg(where, reply.error)};
        // Time-outs and redirect trouble count as unreachable, but keep DavClient's own wording.
        case DavReply::Failure::TimedOut:
        case DavReply::Failure::RedirectLoop:
        case DavReply::Failure::TooManyRedirects:
            return {Kind::Unreachable, QStringLiteral("%1: %2").arg(where, reply.error)};
        case DavReply::Failure::TooLarge:
            return {Kind::ServerError, QStringLiteral("%1: %2").arg(where, reply.error)};
        case DavReply::Failure::None:
            break;
    }
    const int s = reply.status;
    const QString status = QStringLiteral("HTTP %1").arg(s);
    if (s == 401) {
        return {Kind::SignInFailed,
                QStringLiteral("sign-in failed at %1: the server refused the user name or "
                               "password (%2)")
                    .arg(where, status)};
    }
    if (s == 403) {
        return {Kind::Refused,
                QStringLiteral("the server refused %1 (%2 Forbidden)").arg(doing, status)};
    }
    // 404, 409 and 410 are all read as the calendar being gone.
    if (s == 404 || s == 409 || s == 410) {
        return {Kind::CalendarGone,
                QStringLiteral("the calendar is gone from the server while %1 (%2)")
                    .arg(doing, status)};
    }
    if (s == 413) {
        return {Kind::TooLarge,
                QStringLiteral("the server will not take %1: too large (%2)").arg(doing, status)};
    }
    if (s == 507) {
        return {Kind::ServerError,
                QStringLiteral("the server has no room left while %1 (%2)").arg(doing, status)};
    }
    // Any other status, 2xx and 3xx included, is read as a server failure.
    return {Kind::ServerError,
            QStringLiteral("the server failed while %1 (%2)").arg(doing, status)};
}
