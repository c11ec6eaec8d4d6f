#pragma once

#include <QRect>

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alarm/alarmhost.h"
#include "app/spokentime.h"
#include "app/tray/syncstatus.h"

class AppSettings;
class CSystemTray;
class CTextStatic;
class Clock;
class MusicControl;
class NotifierList;
class ProgramLauncher;
class Speech;
class WallpaperChanger;

// The alarm engine's effects on the real desktop: the on-screen alarm text,
// the tray icon, the taskbar popups, the wallpaper and its stickers, the
// music player, the spoken time and a reminder's program. The main window
// owns the parts; this only routes to them.
class DesktopAlarmHost final : public AlarmHost {
public:
    struct Parts {
        AppSettings& settings;
        const Clock& clock;
        CSystemTray& tray;
        NotifierList& notifiers;
        WallpaperChanger& wallpaper;
        MusicControl& music;
        Speech& speech;
        ProgramLauncher& launcher;
    };
    using ErrorSink = std::function<void(const std::string& message)>;
    using AfterAction = std::function<void(int32_t code)>;

    DesktopAlarmHost(Parts parts, ErrorSink showError, AfterAction afterAction);
    ~DesktopAlarmHost() override;

    // Where the on-screen clock is while it shows (an empty rectangle when it
    // does not): the alarm text is kept clear of it.
    void SetClockArea(std::function<QRect()> area) { m_clockArea = std::move(area); }
    // The alarm text window, or null before the first alarm made it.
    CTextStatic* TextWindow() const { return m_text.get(); }
    // Gone with its position noted by the caller; the next alarm makes a new one.
    void DestroyTextWindow();
    // The alarm's music could not be played by any means: the alarm text
    // window says so under the reminder's text (or alone, when the reminder
    // shows no text) until the alarm ends.
    void ShowSoundFailure(const std::string& file);
    // The line the text window adds for it, "" when there is none.
    QString SoundFailureNote() const { return m_soundNote; }

    // How the calendar synchronisation stands; the tray tip says it on a
    // line of its own while an account is set, from the next refresh on.
    void SetSyncStatus(const SyncStatus& status) { m_syncStatus = status; }
    const SyncStatus& GetSyncStatus() const { return m_syncStatus; }

    bool AlarmTextWindowExists() override;
    std::string AlarmWindowText() override;
    void ShowAlarmText(const std::string& text, bool start) override;
    void HideAlarmText() override;
    void RecreateTrayIfGone() override;
    void StopTrayAnimation() override;
    void RefreshTray(const DateTime& today, uint32_t colour, const std::string& notes) override;
    void ShowNotification(const std::string& text, int32_t seconds,
                          const std::string& notifier) override;
    void HideNotifications() override;
    void ApplyDayWallpaper() override;
    void SetReminderWallpaper(const std::string& picture) override;
    int CountStickerSkins(const std::string& name) override;
    bool ApplyStickers(const std::vector<ActiveSticker>& stickers) override;
    void ChangeWallpaper(bool force) override;
    void PlayAlarmMusic(const std::string& file) override;
    void StopAlarmMusic() override;
    void SayTime() override;
    bool RunAlarmProgram(const std::string& command) override;
    void ShowError(const std::string& message) override;
    void PerformAfterAction(int32_t code) override;

private:
    void CreateTextWindow();
    // The text window moved off the on-screen clock when it covers it.
    void KeepTextClearOfClock();
    // The window's text: the reminder's, then the note about the sound.
    void ApplyText();

    Parts m_parts;
    ErrorSink m_showError;
    AfterAction m_afterAction;
    std::unique_ptr<CTextStatic> m_text;
    // The reminder's text as the engine gave it; the window may show more.
    std::string m_alarmText;
    QString m_soundNote;
    struct TrayState {
        int64_t dayNumber = 0;
        uint32_t colour = 0;
        std::string notes;
        int language = 0;
        bool calendarInTray = false;
        QString syncLine;
        bool operator==(const TrayState&) const = default;
    };
    SyncStatus m_syncStatus;
    std::optional<TrayState> m_lastTray;
    SpokenTime m_spokenTime;
    std::function<QRect()> m_clockArea;
};
