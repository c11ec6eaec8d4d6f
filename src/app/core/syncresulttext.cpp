/*
 * Turns the document sync's status into what the tray and the account page show. TraySyncStatus
 * maps the sync state onto the tray's flags. SyncFailureText picks a failure line from the string
 * table by kind. SyncResultText prefers that failure line and otherwise formats a tray status
 * built with an empty previous status.
 */
#include "app/core/syncresulttext.h"

#include "app/tray/syncstatustext.h"
#include "strings/stringtable.h"

SyncStatus TraySyncStatus(const DocumentSync::Status& status, const SyncStatus& before) {
    using State = DocumentSync::State;
    SyncStatus out;
    if (status.lastSynced.IsValid()) {
        out.lastSuccess = status.lastSynced;
    }
    out.changesWaiting = status.waiting;
    switch (status.state) {
        case State::Off:
            // Off clears every field, dropping the last success as well.
            return {};
        case State::Syncing:
            // Told as it stood until the sync ends.
            out = before;
            out.changesWaiting = status.waiting;
            out.sent = status.sent;
            out.toSend = status.toSend;
            break;
        case State::Idle:
            break;
        case State::Offline:
            out.offline = true;
            break;
        case State::SignInFailed:
            out.signInFailed = true;
            break;
        case State::Failed:
            out.failed = true;
            break;
    }
    return out;
}

QString SyncFailureText(SyncFailure::Kind kind, const QString& detail) {
    using Kind = SyncFailure::Kind;
    // A kind value outside the cases below keeps the serverError line.
    const char* key = "serverError";
    switch (kind) {
        case Kind::None:
            return {};
        case Kind::SignInFailed:
            key = "signInFailed";
            break;
        case Kind::Unreachable:
            key = "unreachable";
            break;
        case Kind::NotCalDav:
            key = "notCalDav";
            break;
        case Kind::Refused:
            key = "refused";
            break;
        case Kind::CalendarGone:
            key = "calendarGone";
            break;
        case Kind::TooLarge:
            key = "tooLarge";
            break;
        case Kind::ServerError:
            key = "serverError";
            break;
        case Kind::LocalError:
            key = "localError";
            break;
        case Kind::Unavailable:
            // Only this line takes the detail, filled into the string's lowest-numbered
            // placeholder by arg.
            return StringTable::Instance()
                .Dialog(QStringLiteral("syncFailure"), QStringLiteral("unavailable"))
                .arg(detail);
    }
    return StringTable::Instance().Dialog(QStringLiteral("syncFailure"), QString::fromLatin1(key));
}

QString SyncResultText(const DocumentSync::Status& status, const DateTime& now) {
    if (status.failure != SyncFailure::Kind::None) {
        return SyncFailureText(status.failure, status.message);
    }
    // With an empty previous status, a Syncing state here shows only the waiting and send counts.
    return SyncStatusText(TraySyncStatus(status, {}), now);
}
