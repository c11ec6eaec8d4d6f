#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "app/calendaraccount.h"
#include "app/fontsetting.h"
#include "app/screeninfo.h"
#include "model/datetime.h"
#include "model/datetimespan.h"

class QSettings;

// Every per-user preference of the program, one member per stored value and
// named after it. Read once at start, changed in place while running, written
// back at exit. Text is UTF-8; colours are 0x00BBGGRR.
class AppSettings {
public:
    // All defaults; the screen gives those that depend on it.
    AppSettings() : AppSettings(ScreenInfo{}) {}
    explicit AppSettings(const ScreenInfo& screen);

    // Reads every value; a missing one, or an integer that is not a number,
    // takes its default.
    void LoadSettings(QSettings& settings, const ScreenInfo& screen);
    // Writes every value and flushes; false when the store could not be written.
    bool SaveSettings(QSettings& settings) const;

    // What keeps the store behind `settings` from holding the settings, as
    // one line for the user in the interface language: it cannot be written
    // (a read-only file or folder, a full disk: the system's reason is
    // given), or it is damaged. Empty when neither. The store is looked at
    // as it is now, so a file that cannot be written is told before a save
    // fails; nothing written for the look stays.
    static QString StoreProblem(const QSettings& settings);

    // ClockSettings
    bool isClockVisible = true;
    // Fonts every setup has (fonts-dejavu-core), so a fresh clock and alarm
    // text look the same on every desktop; in Cyrillic too.
    FontSetting ClockFont{"DejaVu Serif", -24, 700, false};  // ClockFontName, ClockFontSize, ...
    uint32_t ClockColor = 0xC0C0C0;
    uint32_t ClockShadowColor = 0x0E0E0E;
    uint32_t ClockGradColor = 0xF3F3F3;
    bool IsClockVertGrad = false;
    bool IsClockGrad = true;
    bool IsClockShadow = true;
    // Positions count the screen's own pixels, whatever its scale (see
    // ScreenPixelMap); the defaults are the logical ones times the scale.
    int ClockPositionX = 0;  // default (screen width - 100) / 2
    int ClockPositionY = 0;
    int ClockShadowX = 1;
    int ClockShadowY = 1;
    // "%H", the raised-text control character U+0081, "%M".
    std::string ClockFormat = "%H\xC2\x81%M";

    // TextSettings
    FontSetting TextFont{"DejaVu Sans", 72, 400, false};  // TextFontName, TextFontSize, ...
    uint32_t TextColor = 0x0000FF;
    uint32_t TextShadowColor = 0x000000;
    uint32_t TextGradColor = 0xFFFFFF;
    bool IsTextVertGrad = true;
    bool IsTextGrad = true;
    bool IsTextShadow = true;
    int ShowTime = 60;  // seconds an alarm's message is shown unless it says otherwise
    int TextPositionX = 0;
    int TextPositionY = 0;
    int TextShadowX = 1;
    int TextShadowY = 1;

    // AppSettings
    std::string SkinPath = "skin.xml";
    // On for settings made fresh, so a new user's saved reminders come back
    // at the next start; a stored choice is kept as it is.
    bool LoadLastDocument = true;
    bool MainFrameVisible = true;
    bool CalendarInTray = true;
    int Language = 1;         // 0 Russian, 1 English, 2 Ukrainian
    int MainPositionX = 0;    // default (screen width - 400) / 2
    int MainPositionY = 100;  // times the scale
    std::string DefaultNotifier = "n/a";
    std::string DefaultSticker = "n/a";
    int DocumentCodePage = 1251;  // Windows code page of the document's strings on disk
    // Each alarm also goes to the desktop's notifications, with buttons.
    bool DesktopNotification = false;
    // The note that closing the window leaves the program in the tray was shown.
    bool CloseToTrayNoteShown = false;
    // The lists window leaves out reminders that are done ("Hide finished").
    bool HideFinishedReminders = false;

    // SoundSettings
    bool StopMusicOnCancelAlarm = true;
    // The media player: an MPRIS player's program, found on PATH or by its
    // path (key WinampPath).
    std::string PlayerProgram = "audacious";
    bool IsMusic = true;
    bool IsSayTime = true;
    int SayTimeRange = 60;  // minutes between spoken time signals: 60, 30 or 15

    // WallpaperSettings; the keys are the names after "Wallpaper".
    bool WallpaperEnabled = false;  // the changer runs
    bool WallpaperShuffle = false;  // pictures in random order
    int WallpaperStyle = 2;         // 0 centre, 1 tile, 2 stretch
    int WallpaperType = 1;          // 1 the changer's own settings, 4 a one-off picture
    int WallpaperLastPicture = 0;   // key ID: 1-based index of the picture last taken
    DateTimeSpan IntervalMin = DateTimeSpan::FromMinutes(1440);  // stored as whole minutes
    // Key Path: the folders' patterns, each ending in "*", one after another.
    // Default: the user's pictures folder (XDG_PICTURES_DIR, ~/Pictures).
    std::string WallpaperFolders;
    DateTime LastChanged{1975, 11, 10, 7, 30, 0};  // stored as US English text
    int BackgroundStyle = 0;                       // 0 gradient, 1 pattern
    std::string BackgroundPattern;
    uint32_t BackgroundColor = 0;  // default: the desktop colour

    // CalendarAccount: the server reminders are synchronised with (keys
    // Address, User, Calendar, CalendarName). Never its password.
    CalendarAccount SyncAccount;
};
