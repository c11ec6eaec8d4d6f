/*
 * Builds the sync status line from entries of the string table's syncStatus section. The first
 * case that applies wins: an upload under way, a failed sign-in, offline, another failure, no
 * success yet, then the last success. Waiting changes are counted through the language's plural
 * forms.
 */
#include "app/tray/syncstatustext.h"

#include "platform/interfaceformat.h"
#include "strings/pluralforms.h"
#include "strings/stringtable.h"

namespace {

QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("syncStatus"), QString::fromLatin1(key));
}

// The text of `key`, or of `key` + "Waiting" with the changes counted.
QString WithWaiting(const char* key, int waiting) {
    if (waiting <= 0) {
        return Text(key);
    }
    const int language = StringTable::Instance().Language();
    const QString changes = PluralForms::Count(language, waiting, Text("changes"));
    // For example, "offline" with 3 waiting reads "offlineWaiting" and puts the plural-formed
    // count into its first placeholder.
    return Text(QByteArray(key).append("Waiting").constData()).arg(changes);
}

}  // namespace

QString SyncStatusText(const SyncStatus& status, const DateTime& now) {
    // An upload under way is told before any failure flag.
    if (status.toSend > 0) {
        // A long first upload shows how far it has come.
        return Text("sending").arg(status.sent).arg(status.toSend);
    }
    if (status.signInFailed) {
        return Text("signInFailed");
    }
    if (status.offline) {
        return WithWaiting("offline", status.changesWaiting);
    }
    if (status.failed) {
        return WithWaiting("failed", status.changesWaiting);
    }
    // A success that is missing or invalid counts as none yet.
    if (!status.lastSuccess || !status.lastSuccess->IsValid()) {
        return WithWaiting("notYet", status.changesWaiting);
    }
    const InterfaceFormat format(StringTable::Instance().Language());
    const DateTime& when = *status.lastSuccess;
    // A success on now's day shows only the time; one from any other day shows the date too.
    const QString moment =
        when.GetDayNumber() == now.GetDayNumber() ? format.Time(when) : format.DateAndTime(when);
    if (status.changesWaiting <= 0) {
        return Text("synced").arg(moment);
    }
    const int language = StringTable::Instance().Language();
    // "syncedWaiting" takes the moment first and the counted changes second.
    return Text("syncedWaiting")
        .arg(moment, PluralForms::Count(language, status.changesWaiting, Text("changes")));
}
