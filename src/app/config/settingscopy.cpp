/*
 * Moves the dialog's values between the settings, the document and CSettingsCopy: FillFrom before
 * the dialog opens, the two CopyTo calls after OK. LaunchAtLogin and NewPassword are neither read
 * nor written here.
 */
#include "app/config/settingscopy.h"

#include "app/appsettings.h"
#include "app/osdsettings.h"
#include "app/wallpapersettings.h"
#include "model/alarmdoc.h"

void CSettingsCopy::FillFrom(const AppSettings& s, const CAlarmDoc& document) {
    MainFrameVisible = s.MainFrameVisible;
    LoadLastDocument = s.LoadLastDocument;
    ShowTime = s.ShowTime;
    DesktopNotification = s.DesktopNotification;
    // The two looks are built from the settings by TextLookOf and ClockLookOf and stored back
    // through StoreTextLook and StoreClockLook.
    TextLook = TextLookOf(s);
    ClockLook = ClockLookOf(s);
    ClockFormat = s.ClockFormat;
    PlayerProgram = s.PlayerProgram;
    StopMusicOnCancelAlarm = s.StopMusicOnCancelAlarm;
    IsMusic = s.IsMusic;
    IsSayTime = s.IsSayTime;
    SayTimeRange = s.SayTimeRange;
    DefaultNotifier = s.DefaultNotifier;
    DefaultSticker = s.DefaultSticker;
    SkinPath = s.SkinPath;
    // Filled whole from the settings, but only the eight fields listed in CopyTo go back.
    Wallpaper = WallpaperSettings::FromSettings(s);
    Account = s.SyncAccount;
    // The document's quick strings, date format and countdown are copied here by value.
    QuickStrings = document.m_QuickStrings;
    DateFormat = document.m_strDateFormat;
    Countdown = document.m_dtCountdown;
}

void CSettingsCopy::CopyTo(AppSettings& s) const {
    s.MainFrameVisible = MainFrameVisible;
    s.LoadLastDocument = LoadLastDocument;
    s.ShowTime = ShowTime;
    s.DesktopNotification = DesktopNotification;

    StoreClockLook(ClockLook, s);
    s.ClockFormat = ClockFormat;
    StoreTextLook(TextLook, s);

    s.PlayerProgram = PlayerProgram;
    s.StopMusicOnCancelAlarm = StopMusicOnCancelAlarm;
    s.IsMusic = IsMusic;
    s.IsSayTime = IsSayTime;
    s.SayTimeRange = SayTimeRange;
    s.DefaultNotifier = DefaultNotifier;
    s.DefaultSticker = DefaultSticker;
    s.SkinPath = SkinPath;

    s.WallpaperEnabled = Wallpaper.m_bEnabled;
    s.WallpaperShuffle = Wallpaper.m_bShuffle;
    s.WallpaperStyle = Wallpaper.m_nStyle;
    s.IntervalMin = Wallpaper.m_dtsInterval;
    s.WallpaperFolders = Wallpaper.m_strPath;
    s.BackgroundStyle = Wallpaper.m_nBackgroundStyle;
    s.BackgroundPattern = Wallpaper.m_strPatternFile;
    s.BackgroundColor = Wallpaper.m_clrBackground;
    s.SyncAccount = Account;
}

// Only these three document members are written.
void CSettingsCopy::CopyTo(CAlarmDoc& document) const {
    document.m_QuickStrings = QuickStrings;
    document.m_strDateFormat = DateFormat;
    document.m_dtCountdown = Countdown;
}
