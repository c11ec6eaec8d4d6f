#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "app/calendaraccount.h"
#include "clock/osdlook.h"
#include "desktop/wallpapercontext.h"
#include "model/datetime.h"

class AppSettings;
class CAlarmDoc;

// What the configuration dialog edits, copied out of the settings and the
// document before it opens and copied back only when it is closed with OK.
// Nothing the dialog does reaches the running program before that.
struct CSettingsCopy {
    // General
    bool MainFrameVisible = true;
    bool LoadLastDocument = false;
    int ShowTime = 60;
    bool DesktopNotification = false;
    // Whether the program starts when the user logs in: the state of its
    // autostart entry, which the frame reads and writes, not a setting.
    bool LaunchAtLogin = false;
    // On-screen windows
    OsdLook TextLook;
    OsdLook ClockLook;
    std::string ClockFormat;
    // Sound
    std::string PlayerProgram;
    bool StopMusicOnCancelAlarm = true;
    bool IsMusic = true;
    bool IsSayTime = true;
    int SayTimeRange = 60;
    // Notifiers, stickers, skins
    std::string DefaultNotifier;
    std::string DefaultSticker;
    std::string SkinPath;
    // The wallpaper changer's settings as its page edits them.
    CWallpaperContext Wallpaper;
    // The calendar account; a password typed on its page goes to the
    // password store, never to the settings.
    CalendarAccount Account;
    std::optional<QString> NewPassword;
    // The document's values: the quick-paste strings, their date format and
    // the countdown time.
    std::vector<std::string> QuickStrings;
    std::string DateFormat;
    DateTime Countdown;

    void FillFrom(const AppSettings& settings, const CAlarmDoc& document);
    // Writes back what the dialog edits. The wallpaper changer's own state
    // (the picture last taken, when it changed, the kind of wallpaper) may
    // have moved on while the dialog was open and is left as it stands now.
    void CopyTo(AppSettings& settings) const;
    // The document's values; its modified flag is left alone.
    void CopyTo(CAlarmDoc& document) const;
};
