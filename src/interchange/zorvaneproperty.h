#pragma once

// Names of the program's own iCalendar properties. Other calendars keep or
// drop them; this program reads them back to restore every stored field.
struct ZorvaneProperty {
    static constexpr const char* kProductId = "-//Zorvane//Zorvane reminders//EN";

    // On every component the program writes: REMINDER or DAY-NOTE.
    static constexpr const char* kKind = "X-ZORVANE-KIND";
    static constexpr const char* kKindReminder = "REMINDER";
    static constexpr const char* kKindDayNote = "DAY-NOTE";

    // Reminder fields.
    static constexpr const char* kTime = "X-ZORVANE-TIME";
    static constexpr const char* kState = "X-ZORVANE-STATE";
    static constexpr const char* kTimer = "X-ZORVANE-TIMER";
    static constexpr const char* kDaily = "X-ZORVANE-DAILY";
    static constexpr const char* kTimerMinutes = "X-ZORVANE-TIMER-MINUTES";
    static constexpr const char* kSound = "X-ZORVANE-SOUND";
    static constexpr const char* kShowSeconds = "X-ZORVANE-SHOW-SECONDS";
    static constexpr const char* kShowOsd = "X-ZORVANE-SHOW-OSD";
    static constexpr const char* kNotifier = "X-ZORVANE-NOTIFIER";
    static constexpr const char* kAfterAction = "X-ZORVANE-AFTER-ACTION";
    static constexpr const char* kProgram = "X-ZORVANE-PROGRAM";
    static constexpr const char* kWeekDays = "X-ZORVANE-WEEKDAYS";

    // Day-note fields.
    static constexpr const char* kDate = "X-ZORVANE-DATE";
    static constexpr const char* kWeekDay = "X-ZORVANE-WEEKDAY";
    static constexpr const char* kInterval = "X-ZORVANE-INTERVAL";
    static constexpr const char* kRepeat = "X-ZORVANE-REPEAT";
    static constexpr const char* kType = "X-ZORVANE-TYPE";
    static constexpr const char* kBlockWallpaper = "X-ZORVANE-BLOCK-WALLPAPER";

    // Both: the exact text when SUMMARY cannot carry it, and the pictures.
    static constexpr const char* kText = "X-ZORVANE-TEXT";
    static constexpr const char* kWallpaper = "X-ZORVANE-WALLPAPER";
    static constexpr const char* kSticker = "X-ZORVANE-STICKER";

    // The document's own values, on the VCALENDAR. The count is always
    // written and says that the others are there; empty strings are left out.
    static constexpr const char* kQuickStrings = "X-ZORVANE-QUICK-STRINGS";
    static constexpr const char* kQuickStringPrefix = "X-ZORVANE-QUICK-STRING-";  // 1-based
    static constexpr const char* kDateFormat = "X-ZORVANE-DATE-FORMAT";
    static constexpr const char* kCountdown = "X-ZORVANE-COUNTDOWN";
};
