#pragma once

#include <QString>

// Command ids of the tray menu, shared with the main frame's commands.
enum TrayCommand : int {
    kCmdTurnOff = 32784,
    kCmdShow = 32779,
    kCmdShowClock = 32777,
    kCmdCalendarInTray = 32781,
    kCmdCopyDate = 186,
    kCmdAbout = 57664,
    kCmdExit = 57665,
};

// The tray menu's items, top to bottom.
inline constexpr int kTrayMenuCommands[] = {
    kCmdTurnOff, kCmdShow, kCmdShowClock, kCmdCalendarInTray, kCmdCopyDate, kCmdAbout, kCmdExit};

// The text of a tray menu item in the interface language, from the string
// tables' tray menu; empty for a command the menu does not hold.
QString TrayMenuText(int command);
