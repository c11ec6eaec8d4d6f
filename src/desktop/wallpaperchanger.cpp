/*
 * Runs the wallpaper changer on top of a WallpaperBuilder. ChangeWallpaper takes a file from the
 * settings' folders, in order or at random, and has the builder compose it. ApplyWallpaper then
 * hands the builder's last-applied copy to the platform setter and stamps the time. Pictures from
 * reminders and day notes go through ApplyOneOff, which builds and applies the same way but writes
 * no settings back. Settings come from the reader/writer pair when one is set, else from the
 * changer's own copy. A blocked day stops every apply, and m_running keeps ChangeWallpaper from
 * overlapping itself.
 */
#include "desktop/wallpaperchanger.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <system_error>

#include "desktop/desktopskins.h"
#include "model/alarmdoc.h"
#include "model/dayinfo.h"
#include "platform/wallpapersetter.h"

namespace fs = std::filesystem;

namespace {

// Calendar days are compared through this text, so any time of the day matches.
constexpr const char* kDayFormat = "%Y%d%m";

// Takes the text after the last dot and lowers ASCII capitals: "Photo.JPG" gives "jpg". A name
// with no dot gives "", which matches no extension.
std::string LowerExtension(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) {
        return {};
    }
    std::string ext = fileName.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return ext;
}

// Clears the running flag however the change ends.
class RunningGuard {
public:
    // Raises the flag here and lowers it in the destructor, so every return after the guard is
    // taken leaves m_running false again.
    explicit RunningGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RunningGuard() { m_flag = false; }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

private:
    bool& m_flag;
};

}  // namespace

const std::vector<std::string>& WallpaperChanger::Extensions() {
    static const std::vector<std::string> extensions = {"bmp", "jpg", "jpeg", "tif", "tiff", "png"};
    return extensions;
}

WallpaperChanger::WallpaperChanger(int screenWidth, int screenHeight, std::string outputFolder,
                                   const Clock& clock, WallpaperSetter* setter)
    : m_builder(screenWidth, screenHeight, std::move(outputFolder)),
      m_clock(clock),
      m_setter(setter) {
    // Skins stay null until SetSkins, so no stickers are painted before then, although the builder
    // already points at m_stickers.
    m_builder.SetStickers(&m_stickers, nullptr);
    // Installs the default generator.
    SetRandomSource(nullptr);
}

void WallpaperChanger::SetSettingsStore(SettingsReader read, SettingsWriter write) {
    m_read = std::move(read);
    m_write = std::move(write);
}

void WallpaperChanger::SetRandomSource(RandomSource random) {
    if (random) {
        m_random = std::move(random);
        return;
    }
    // The default source is a Mersenne Twister seeded once from random_device. It lives inside the
    // lambda and advances on each call. The distribution is inclusive, so kRandomMax itself can
    // come out.
    m_random = [engine = std::mt19937(std::random_device{}())]() mutable {
        return std::uniform_int_distribution<int>(0, kRandomMax)(engine);
    };
}

void WallpaperChanger::SetSkins(const DesktopSkins* skins) {
    m_skins = skins;
    m_builder.SetStickers(&m_stickers, skins);
}

CWallpaperContext WallpaperChanger::CurrentSettings() const {
    // A configured reader wins; m_settings is only the fallback.
    return m_read ? m_read() : m_settings;
}

void WallpaperChanger::WriteSettings(const CWallpaperContext& settings) {
    // m_settings is updated even when a writer exists, so Settings() follows the last write either
    // way.
    m_settings = settings;
    if (m_write) {
        m_write(settings);
    }
}

bool WallpaperChanger::IsBlockedOn(const DateTime& now) const {
    // Both sides are formatted to year, day and month only, so two moments match exactly when they
    // fall on the same calendar day.
    return now.Format(kDayFormat) == m_blockedDay.Format(kDayFormat);
}

// Example: "C:\Pics*D:\More**" gives "C:/Pics" and "D:/More". A path with no "*" is one folder.
std::vector<std::string> WallpaperChanger::SplitFolders(const std::string& path) {
    std::vector<std::string> folders;
    std::string piece;
    for (char c : path) {
        if (c == '*') {
            if (!piece.empty()) {
                folders.push_back(piece);
            }
            piece.clear();
        } else {
            piece.push_back(c == '\\' ? '/' : c);
        }
    }
    if (!piece.empty()) {
        folders.push_back(piece);
    }
    return folders;
}

std::vector<std::string> WallpaperChanger::CollectCandidates(const std::string& path) {
    std::vector<std::string> candidates;
    for (const std::string& folder : SplitFolders(path)) {
        // (extension, name) of every regular file; a missing folder gives none.
        std::vector<std::pair<std::string, std::string>> files;
        // The error-code overloads end a folder's listing without throwing when it cannot be
        // opened or read. A file whose type cannot be read counts as not regular.
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code typeError;
            if (it->is_regular_file(typeError)) {
                const std::string name = it->path().filename().string();
                files.emplace_back(LowerExtension(name), name);
            }
        }
        std::sort(files.begin(), files.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        // Extensions form the outer loop, so all of a folder's .bmp files come before its .jpg
        // files, and "jpg" and "jpeg" stay separate groups. A folder listed twice contributes its
        // files twice.
        for (const std::string& ext : Extensions()) {
            for (const auto& [fileExt, name] : files) {
                if (fileExt == ext) {
                    candidates.push_back((fs::path(folder) / name).string());
                }
            }
        }
    }
    return candidates;
}

WallpaperChanger::Choice WallpaperChanger::Choose(std::size_t count, bool shuffle, int position,
                                                  int random) {
    // Example with count 5 and shuffle on: random 16384 gives 16384*5/32767 = 2, plus 1 is k 3, so
    // index 2 and position 3. Random kRandomMax gives k 6 and falls into the wrap. Without
    // shuffle, position 4 gives k 5 (the last picture), while position 5 gives k 6 and wraps to
    // {0, 0}. Multiplying as long long keeps random*n out of int range.
    const auto n = static_cast<long long>(count);
    long long k = 0;
    if (shuffle) {
        k = std::clamp(random, 0, kRandomMax) * n / kRandomMax + 1;
    } else {
        k = static_cast<long long>(position) + 1;
    }
    // A position below zero (a hand-edited setting) starts from the first picture.
    k = std::max(1LL, k);
    if (k > n) {
        return {0, 0};
    }
    return {static_cast<std::size_t>(k - 1), static_cast<int>(k)};
}

bool WallpaperChanger::IntervalPassed(const CWallpaperContext& settings, const DateTime& now) {
    // Never changed (or an unreadable time) counts as long ago.
    if (!settings.m_dtLastChanged.IsValid()) {
        return true;
    }
    const DateTimeSpan since = now - settings.m_dtLastChanged;
    if (!since.IsValid() || !settings.m_dtsInterval.IsValid()) {
        return false;
    }
    // Whole seconds: the tick's moments and the minute interval are exact there,
    // where day fractions are not.
    return since.GetTotalSeconds() > settings.m_dtsInterval.GetTotalSeconds();
}

int WallpaperChanger::ChangeWallpaper(bool force) {
    CWallpaperContext settings = CurrentSettings();
    // Settings are read first so the enabled flag is current. The running check refuses a second
    // change while one is under way.
    if (m_running || !settings.m_bEnabled) {
        return 0;
    }
    const DateTime now = m_clock.Now();
    if (IsBlockedOn(now)) {
        return 0;
    }
    // The guard is taken only after the early refusals, so those return 0 without touching
    // m_running.
    RunningGuard running(m_running);
    if (!force && !IntervalPassed(settings, now)) {
        return 1;
    }
    // The folders are listed anew on every change, so files added or removed since the last change
    // are seen.
    const std::vector<std::string> candidates = CollectCandidates(settings.m_strPath);
    if (candidates.empty()) {
        return 0;
    }
    const Choice choice = Choose(candidates.size(), settings.m_bShuffle, settings.m_nID,
                                 settings.m_bShuffle ? m_random() : 0);
    // The remembered position advances even when composing below fails.
    settings.m_nID = choice.position;

    // The image file goes into a copy so that the settings written back keep the folder list
    // rather than one picture. The builder then swaps the copy's image file for the written BMP.
    CWallpaperContext picture = settings;
    picture.m_strImageFile = candidates[choice.index];
    m_builder.BuildWallpaper(&picture);
    // A picture that could not be composed applies the previous wallpaper again.
    ApplyWallpaper(m_builder.LastApplied());
    // The time is taken from the last-applied copy. ApplyWallpaper stamps that copy only when it
    // is of the changer type and was not refused for a blocked day or for being off.
    settings.m_dtLastChanged = m_builder.LastApplied().m_dtLastChanged;
    WriteSettings(settings);
    return 1;
}

void WallpaperChanger::ApplyWallpaper(CWallpaperContext& settings) {
    const DateTime now = m_clock.Now();
    if (IsBlockedOn(now) || !settings.m_bEnabled) {
        return;
    }
    // Nothing has been written yet: there is no file to show.
    if (m_setter != nullptr && !settings.m_strImageFile.empty()) {
        std::string error;
        // A refusal keeps the setter's message for LastSetterError, and a later success clears it.
        // The time below is stamped whether or not the setter succeeded.
        if (m_setter->Apply(settings.m_strImageFile, settings.m_nStyle, &error)) {
            m_setterError.clear();
        } else {
            m_setterError = error;
        }
    }
    // One-off pictures from reminders and day notes are not stamped, so they do not restart the
    // changer's interval.
    if (settings.m_nType == CWallpaperContext::kTypeChanger) {
        settings.m_dtLastChanged = now;
    }
}

void WallpaperChanger::ApplyOneOff(const std::string& picture) {
    CWallpaperContext settings = CurrentSettings();
    settings.m_strImageFile = picture;
    // The one-off type keeps ApplyWallpaper from stamping the time. Enabled is forced so the
    // picture shows even when the changer itself is off, though a blocked day still stops it.
    // These settings are never written back.
    settings.m_nType = CWallpaperContext::kTypeOneOff;
    settings.m_bEnabled = true;
    m_builder.BuildWallpaper(&settings);
    ApplyWallpaper(m_builder.LastApplied());
}

int WallpaperChanger::ApplyDayWallpaper() {
    const DateTime now = m_clock.Now();
    // m_lastDayCheck moves only when a note supplied a picture. A day without one is therefore
    // looked up again on every call.
    if (now.Format(kDayFormat) == m_lastDayCheck.Format(kDayFormat)) {
        return 0;
    }
    const CDayInfo* note = m_document != nullptr ? m_document->FindDayNote(now) : nullptr;
    if (note == nullptr || note->m_strWallpaper.empty()) {
        return 0;
    }
    const std::string picture = note->m_strWallpaper;
    const bool blocks = note->m_bBlockWallpaper;
    // The picture is applied before m_blockedDay is set. ApplyWallpaper refuses on a blocked day,
    // so setting it first would skip the note's own picture.
    ApplyOneOff(picture);
    if (blocks) {
        m_blockedDay = now;
    }
    m_lastDayCheck = now;
    return 1;
}

void WallpaperChanger::SetReminderWallpaper(const std::string& picture) {
    // An empty picture name leaves the wallpaper as it is.
    if (picture.empty()) {
        return;
    }
    ApplyOneOff(picture);
}

int WallpaperChanger::CountStickerSkins(const std::string& name) const {
    // Gives 0 when no skins have been set.
    return m_skins != nullptr ? static_cast<int>(m_skins->FindStickerSkins(name).size()) : 0;
}

bool WallpaperChanger::ApplyStickers(const std::vector<ActiveSticker>& stickers) {
    // The builder holds a pointer to m_stickers, set in the constructor, so this assignment is
    // what the next composition paints.
    m_stickers = stickers;
    // With no settings, the builder recomposes its working copy, which is the picture last taken,
    // with the new stickers.
    if (m_builder.BuildWallpaper() == 0) {
        return false;
    }
    ApplyWallpaper(m_builder.LastApplied());
    return true;
}
