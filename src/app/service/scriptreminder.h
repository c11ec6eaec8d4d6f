#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

// One reminder as the scripting service lists it: when it falls due (see
// ReminderDueText), its text, and whether it is active.
struct ScriptReminder {
    QString due;
    QString text;
    bool active = false;

    bool operator==(const ScriptReminder&) const = default;

    // Makes the type and its list known to QtDBus as (ssb) and a(ssb); once
    // per process, before the first call that carries them.
    static void RegisterDBusTypes();
};

QDBusArgument& operator<<(QDBusArgument& argument, const ScriptReminder& reminder);
const QDBusArgument& operator>>(const QDBusArgument& argument, ScriptReminder& reminder);

Q_DECLARE_METATYPE(ScriptReminder)
