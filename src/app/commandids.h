#pragma once

// Command ids of the main window's menu, its accelerators, the tray menu and
// the hotkeys. The string tables' menus carry the same ids.
enum FrameCommand : int {
    kCmdFileNew = 57600,
    kCmdFileOpen = 57601,
    kCmdFileSave = 57603,
    kCmdFileSaveAs = 57604,
    kCmdAppAbout = 57664,
    kCmdAppExit = 57665,
    kCmdViewClock = 32777,
    kCmdShowHide = 32779,
    kCmdLoadLastDocument = 32780,
    kCmdCalendarInTray = 32781,
    kCmdSpecialSymbols = 32782,
    kCmdAlarmTurnOff = 32784,
    kCmdLanguageRussian = 32785,
    kCmdLanguageEnglish = 32786,
    kCmdLanguageUkrainian = 32814,
    kCmdStatusBar = 32788,
    kCmdConfiguration = 32789,
    kCmdReminders = 32790,
    kCmdStopwatch = 32800,
    // File > Import... and File > Export...: iCalendar files.
    kCmdFileImport = 32840,
    kCmdFileExport = 32841,
    // Sync the document with the calendar account now.
    kCmdSyncNow = 32842,
    kCmdTrayCopyDate = 186,
    // The lists window's context menus, passed on to it.
    kCmdListAdd = 159,
    kCmdListDelete = 160,
    kCmdListModify = 161,
    kCmdListActive = 162,
    // Accelerators of the main window: the panes, and the keys of the lists
    // window's "+", "-" and "I" buttons (Insert, Delete, Enter).
    kCmdNextPane = 57680,
    kCmdPrevPane = 57681,
    kCmdButtonDelete = 1036,
    kCmdButtonAdd = 1037,
    kCmdButtonModify = 1055,
    // The recent files of the File menu: kRecentFileCount ids from here.
    kCmdRecentFile1 = 57616,
    // Commands of the global keys that no menu carries.
    kCmdChangeWallpaper = 40001,
    kCmdQuickPaste1 = 40002,
    kCmdQuickPaste2 = 40003,
    kCmdQuickPaste3 = 40004,
};

constexpr int kRecentFileCount = 4;

// String-table entries the frame uses.
enum FrameString : int {
    kStrHide = 132,
    kStrShow = 133,
    kStrTitle = 143,
};
