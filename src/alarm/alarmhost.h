#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "alarm/activesticker.h"
#include "model/datetime.h"

// Everything the alarm engine does to the desktop goes through here. The main
// window implements it with the real windows, tray, notifiers, wallpaper,
// player and launcher; the simulator implements it by recording.
class AlarmHost {
public:
    virtual ~AlarmHost() = default;

    // The on-screen text window.
    virtual bool AlarmTextWindowExists() = 0;
    virtual std::string AlarmWindowText() = 0;
    // Creates the window when needed, sets a non-empty text, gives it its display
    // time, and either shows it with the tray animation running (start) or hides it.
    virtual void ShowAlarmText(const std::string& text, bool start) = 0;
    virtual void HideAlarmText() = 0;

    // The tray icon.
    virtual void RecreateTrayIfGone() = 0;
    virtual void StopTrayAnimation() = 0;
    // Today's day in the note colour (0x00BBGGRR), and the notes for the tip.
    virtual void RefreshTray(const DateTime& today, uint32_t colour, const std::string& notes) = 0;

    // Taskbar notifier popups.
    virtual void ShowNotification(const std::string& text, int32_t seconds,
                                  const std::string& notifier) = 0;
    virtual void HideNotifications() = 0;

    // The wallpaper.
    virtual void ApplyDayWallpaper() = 0;
    virtual void SetReminderWallpaper(const std::string& picture) = 0;
    // How many sticker skins of the document carry this name (each gives a sticker).
    virtual int CountStickerSkins(const std::string& name) = 0;
    // Recomposes the wallpaper with these stickers; false when that failed.
    virtual bool ApplyStickers(const std::vector<ActiveSticker>& stickers) = 0;
    virtual void ChangeWallpaper(bool force) = 0;

    // Music, the spoken time, and a reminder's program.
    virtual void PlayAlarmMusic(const std::string& file) = 0;
    virtual void StopAlarmMusic() = 0;
    virtual void SayTime() = 0;
    // Opens a reminder's program or document; false when nothing could be started.
    virtual bool RunAlarmProgram(const std::string& command) = 0;
    // A message box for the user ("Unable to execute application: ...").
    virtual void ShowError(const std::string& message) = 0;

    // An after-alarm action has started: 1 shut down and 3 restart (after saving
    // and exiting), 4 save and exit, 2 suspend the machine.
    virtual void PerformAfterAction(int32_t code) = 0;
};
