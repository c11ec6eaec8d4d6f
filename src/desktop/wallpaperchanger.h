#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "alarm/activesticker.h"
#include "desktop/wallpaperbuilder.h"
#include "desktop/wallpapercontext.h"
#include "model/clock.h"
#include "model/datetime.h"

class CAlarmDoc;
class DesktopSkins;
class WallpaperSetter;

// The wallpaper changer of the main window: takes the next picture from the
// user's folders when the interval has passed (or at once when forced),
// applies the pictures of firing reminders and of today's day note, keeps the
// desktop stickers on the wallpaper, and stands still on a day whose note
// blocks it. Everything runs on the user-interface thread.
class WallpaperChanger {
public:
    // Reads the user's current wallpaper settings; writes them back after a change.
    using SettingsReader = std::function<CWallpaperContext()>;
    using SettingsWriter = std::function<void(const CWallpaperContext&)>;
    // Gives 0..kRandomMax, like the C library's rand().
    using RandomSource = std::function<int()>;
    static constexpr int kRandomMax = 32767;
    // Picture extensions searched in each folder, in this order.
    static const std::vector<std::string>& Extensions();

    // Which candidate to take and the position to remember.
    struct Choice {
        std::size_t index = 0;  // 0-based into the candidates
        int position = 0;
        bool operator==(const Choice&) const = default;
    };

    // The composed BMP goes to `outputFolder`; `setter` (may be null) puts it
    // on the desktop.
    WallpaperChanger(int screenWidth, int screenHeight, std::string outputFolder,
                     const Clock& clock, WallpaperSetter* setter);
    WallpaperChanger(const WallpaperChanger&) = delete;
    WallpaperChanger& operator=(const WallpaperChanger&) = delete;

    // Without a store the changer keeps the settings itself (Settings()).
    void SetSettingsStore(SettingsReader read, SettingsWriter write);
    void SetRandomSource(RandomSource random);
    void SetDocument(const CAlarmDoc* document) { m_document = document; }
    void SetSkins(const DesktopSkins* skins);

    // 1 when a wallpaper was applied or the interval has not passed yet; 0 when
    // a change is already running, the changer is off, the day is blocked or
    // the folders hold no picture.
    int ChangeWallpaper(bool force);
    // Today's day note's picture, at most once per calendar day: 1 when the
    // note supplied one. A note that blocks the changer blocks it for today.
    int ApplyDayWallpaper();
    // A firing reminder's own picture.
    void SetReminderWallpaper(const std::string& picture);
    // How many sticker skins carry this name.
    int CountStickerSkins(const std::string& name) const;
    // Recomposes the current picture with these stickers and applies it; false
    // when the picture could not be composed (the caller then forces a change).
    bool ApplyStickers(const std::vector<ActiveSticker>& stickers);
    // Puts the written BMP on the desktop unless the day is blocked or the
    // settings are off; the changer's own settings record the time.
    void ApplyWallpaper(CWallpaperContext& settings);

    const CWallpaperContext& Settings() const { return m_settings; }
    void SetSettings(const CWallpaperContext& settings) { m_settings = settings; }
    WallpaperBuilder& Builder() { return m_builder; }
    const WallpaperBuilder& Builder() const { return m_builder; }
    const std::vector<ActiveSticker>& Stickers() const { return m_stickers; }
    const DateTime& BlockedDay() const { return m_blockedDay; }
    bool IsBlockedOn(const DateTime& now) const;
    bool IsRunning() const { return m_running; }
    // What the desktop said when it last refused a wallpaper.
    const std::string& LastSetterError() const { return m_setterError; }

    // The folders of the settings' folder list: pieces between "*", empty
    // ones dropped; "\" is taken as the path separator.
    static std::vector<std::string> SplitFolders(const std::string& path);
    // Every picture of the folders: folder by folder, extension by extension
    // (matched without regard to letter case), files of one extension sorted
    // by name so the order does not depend on the file system.
    static std::vector<std::string> CollectCandidates(const std::string& path);
    // The next picture among `count` (> 0) candidates: a random one, or the
    // one after `position`, wrapping to the first (position 0) past the end.
    static Choice Choose(std::size_t count, bool shuffle, int position, int random);
    // Strictly more than the interval since the last change.
    static bool IntervalPassed(const CWallpaperContext& settings, const DateTime& now);

private:
    CWallpaperContext CurrentSettings() const;
    void WriteSettings(const CWallpaperContext& settings);
    // Composes a one-off picture with the current settings and applies it.
    void ApplyOneOff(const std::string& picture);

    WallpaperBuilder m_builder;
    const Clock& m_clock;
    WallpaperSetter* m_setter;
    const CAlarmDoc* m_document = nullptr;
    const DesktopSkins* m_skins = nullptr;
    SettingsReader m_read;
    SettingsWriter m_write;
    RandomSource m_random;
    CWallpaperContext m_settings;
    std::vector<ActiveSticker> m_stickers;
    DateTime m_blockedDay = DateTime::MakeNull();
    DateTime m_lastDayCheck = DateTime::MakeNull();
    bool m_running = false;
    std::string m_setterError;
};
