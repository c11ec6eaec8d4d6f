#pragma once

class ProgramCore;

// The commands the program carries out without its window: the document's
// file commands and its recent files, iCalendar import and export, a sync
// with the calendar account now, the on-screen clock, the tray's calendar,
// turning an alarm off, the interface language, the date and the
// quick-paste strings onto the clipboard, and the next wallpaper.
namespace CoreCommands {

// Enters them into the core's command table.
void Register(ProgramCore& core);

}  // namespace CoreCommands
