#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// One call of the program's D-Bus service, as the command line asks for it:
// `zorvane --action NAME` and `zorvane --add "EXPRESSION TEXT"`.
struct ServiceCall {
    QString method;
    QVariantList arguments;

    // The names --action takes, in the order --help lists them.
    static QStringList ActionNames();
    // The call for an action's name; none for a name that is not one.
    static std::optional<ServiceCall> ForAction(const QString& name);
    // AddReminder with the whole line as the expression: the words the time
    // leaves over are the reminder's text.
    static ServiceCall ForAdd(const QString& line);
};
