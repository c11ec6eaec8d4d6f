/*
 * Turns one sync change into the single line the user reads, with the wording chosen from its kind
 * and its side.
 */
#include "sync/syncoutcome.h"

QString SyncChange::Line() const {
    const QString text = QString::fromStdString(this->text);
    // Conflicts and restorations ignore the side, because their wording already says what happened
    // on both ends.
    if (kind == Kind::Conflict) {
        return QStringLiteral(
                   "conflict: %1 (changed on both sides: the server's copy kept, "
                   "this one added beside it: %2)")
            .arg(text, QString::fromStdString(conflict.copyText));
    }
    if (kind == Kind::Restored) {
        return QStringLiteral("restored: %1 (the server changed it, so it was not deleted)")
            .arg(text);
    }
    // Any kind other than Added or Changed reads as a deletion: side Received, kind Deleted and
    // text "Pay rent" give "received deletion: Pay rent".
    const QString side =
        this->side == Side::Sent ? QStringLiteral("sent") : QStringLiteral("received");
    const QString what = kind == Kind::Added     ? QStringLiteral("new")
                         : kind == Kind::Changed ? QStringLiteral("change")
                                                 : QStringLiteral("deletion");
    return side + QLatin1Char(' ') + what + QStringLiteral(": ") + text;
}
