/*
 * Marshals a ScriptReminder to and from a D-Bus structure of due, text and active, which is the
 * (ssb) that RegisterDBusTypes announces.
 */
#include "app/service/scriptreminder.h"

#include <QDBusMetaType>

void ScriptReminder::RegisterDBusTypes() {
    qDBusRegisterMetaType<ScriptReminder>();
    qDBusRegisterMetaType<QList<ScriptReminder>>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const ScriptReminder& reminder) {
    argument.beginStructure();
    argument << reminder.due << reminder.text << reminder.active;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ScriptReminder& reminder) {
    argument.beginStructure();
    // Fields are read in the order they are written, so a change to one order must be made to the
    // other.
    argument >> reminder.due >> reminder.text >> reminder.active;
    argument.endStructure();
    return argument;
}
