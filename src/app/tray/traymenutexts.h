#pragma once

#include <QString>

#include "app/commandids.h"

// The tray menu's items, top to bottom.
inline constexpr int kTrayMenuCommands[] = {kCmdAlarmTurnOff,   kCmdShowHide,     kCmdViewClock,
                                            kCmdCalendarInTray, kCmdTrayCopyDate, kCmdAppAbout,
                                            kCmdAppExit};

// The text of a tray menu item in the interface language, from the string
// tables' tray menu; empty for a command the menu does not hold.
QString TrayMenuText(int command);
