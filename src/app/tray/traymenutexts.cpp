#include "app/tray/traymenutexts.h"

QString TrayMenuText(int command) {
    switch (command) {
        case kCmdTurnOff:
            return QStringLiteral("Turn off");
        case kCmdShow:
            return QStringLiteral("Show");
        case kCmdShowClock:
            return QStringLiteral("Show Clock");
        case kCmdCalendarInTray:
            return QStringLiteral("Calendar in tray");
        case kCmdCopyDate:
            return QStringLiteral("Copy Date");
        case kCmdAbout:
            return QStringLiteral("&About...");
        case kCmdExit:
            return QStringLiteral("Exit");
        default:
            return {};
    }
}
