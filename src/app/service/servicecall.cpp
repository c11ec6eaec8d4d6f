/*
 * Turns the command line's --action names and --add line into calls of the service's D-Bus
 * methods, through a table that pairs each action name with a method and, for PasteQuick, its
 * number.
 */
#include "app/service/servicecall.h"

namespace {

struct Action {
    const char* name;
    const char* method;
    unsigned index;  // PasteQuick's argument; 0 for methods without one
};
constexpr Action kActions[] = {
    {"toggle-clock", "ToggleClock", 0},
    {"toggle-window", "ToggleWindow", 0},
    {"turn-off", "TurnOff", 0},
    {"change-wallpaper", "ChangeWallpaper", 0},
    {"paste-1", "PasteQuick", 1},
    {"paste-2", "PasteQuick", 2},
    {"paste-3", "PasteQuick", 3},
    {"stopwatch", "OpenStopwatch", 0},
    {"sync", "SyncNow", 0},
};

}  // namespace

QStringList ServiceCall::ActionNames() {
    QStringList names;
    for (const Action& action : kActions) {
        names << QLatin1String(action.name);
    }
    return names;
}

std::optional<ServiceCall> ServiceCall::ForAction(const QString& name) {
    for (const Action& action : kActions) {
        if (name == QLatin1String(action.name)) {
            ServiceCall call{QLatin1String(action.method), {}};
            // The number goes as an unsigned int, which D-Bus carries as u, the signature the
            // service expects for PasteQuick. The other actions send no arguments.
            if (action.index != 0) {
                call.arguments << QVariant::fromValue(action.index);
            }
            return call;
        }
    }
    return std::nullopt;
}

ServiceCall ServiceCall::ForAdd(const QString& line) {
    // The text argument is left empty, so the whole line is read as the expression.
    return {QStringLiteral("AddReminder"), {line, QString()}};
}
