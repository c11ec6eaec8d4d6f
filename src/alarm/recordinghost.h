#pragma once

#include <functional>
#include <string>
#include <vector>

#include "alarm/alarmhost.h"

// A desktop that only writes down what was done to it: one line per effect,
// the operation's name followed by its arguments as JSON values. It keeps the
// little state the engine asks about (is the text window there, what does it
// show). zorvane-tool's simulator and the engine's tests run on it.
class RecordingHost : public AlarmHost {
public:
    // Receives each line as it is made (the simulator prefixes the tick time).
    using Sink = std::function<void(const std::string& line)>;
    explicit RecordingHost(Sink sink = {}) : m_sink(std::move(sink)) {}

    // Names of the sticker skins the document has.
    void SetStickerSkins(std::vector<std::string> names) { m_stickerSkins = std::move(names); }
    // Lines for the frequent, idle operations (tray refresh, day wallpaper,
    // wallpaper changer, spoken time, hiding what is not shown) are left out
    // unless asked for.
    void SetVerbose(bool verbose) { m_verbose = verbose; }
    bool IsVerbose() const { return m_verbose; }
    // The next ApplyStickers reports failure.
    void FailNextStickers() { m_failStickers = true; }
    // Programs that cannot be started.
    void SetMissingPrograms(std::vector<std::string> commands) {
        m_missingPrograms = std::move(commands);
    }

    const std::vector<std::string>& lines() const { return m_lines; }
    void ClearLines() { m_lines.clear(); }

    bool AlarmTextWindowExists() override { return m_windowExists; }
    std::string AlarmWindowText() override { return m_windowText; }
    void ShowAlarmText(const std::string& text, bool start) override;
    void HideAlarmText() override;
    void RecreateTrayIfGone() override {}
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

    static std::string JsonString(const std::string& text);

private:
    void Record(std::string line);

    Sink m_sink;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_stickerSkins;
    std::vector<std::string> m_missingPrograms;
    bool m_verbose = false;
    bool m_failStickers = false;
    bool m_windowExists = false;
    bool m_windowShown = false;
    std::string m_windowText;
    bool m_animating = false;
    bool m_musicPlaying = false;
    bool m_notifierShown = false;
};
