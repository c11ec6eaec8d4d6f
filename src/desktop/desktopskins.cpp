/*
 * Loads the notifier and sticker skins from two folders under a base folder. Each XML file found
 * becomes a context whose keys are read through CProfile, each with a default, and whose bitmap
 * path is resolved beside the file. Load errors are kept per kind and returned together by
 * Messages. Which skin is the default is decided by name, through callables set beforehand.
 * MarkDefaults applies them again to the lists already loaded, without reading any file.
 */
#include "desktop/desktopskins.h"

#include <filesystem>
#include <system_error>

#include "skin/profile.h"

namespace fs = std::filesystem;

namespace {

// Default name used when no name source is set, and the answer when no loaded skin is marked
// default.
constexpr const char* kNoName = "n/a";

bool HasXmlExtension(const std::string& fileName) {
    static constexpr char kExt[] = ".xml";
    constexpr std::size_t kLen = sizeof(kExt) - 1;
    // A bare ".xml" would make the profile store read the program's own file.
    if (fileName.size() <= kLen) {
        return false;
    }
    // Compares the last four characters, folding ASCII upper case, so "Skin.XML" passes.
    for (std::size_t i = 0; i < kLen; ++i) {
        char c = fileName[fileName.size() - kLen + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != kExt[i]) {
            return false;
        }
    }
    return true;
}

// The skin files of a folder in the file system's order, at most `limit`.
// A folder that is missing or cannot be listed gives none.
std::vector<fs::path> FindSkinFiles(const std::string& folder, std::size_t limit) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // Stops at the first listing error, keeping the files found so far, or once `limit` files are
    // found.
    for (; !ec && it != fs::directory_iterator() && files.size() < limit; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as not a regular file and is skipped.
        if (HasXmlExtension(it->path().filename().string()) && it->is_regular_file(typeError)) {
            files.push_back(it->path());
        }
    }
    return files;
}

std::uint32_t ReadFontStyle(CProfile& profile) {
    // Each of the three keys sets its style bit when it is non-zero.
    std::uint32_t style = 0;
    if (profile.GetInt("Text", "Bold", 0) != 0) {
        style |= CBaseStaticContext::kFontBold;
    }
    if (profile.GetInt("Text", "Italic", 0) != 0) {
        style |= CBaseStaticContext::kFontItalic;
    }
    if (profile.GetInt("Text", "Underline", 0) != 0) {
        style |= CBaseStaticContext::kFontUnderline;
    }
    return style;
}

CBaseStaticContext::Rect ReadRect(CProfile& profile, const char* section,
                                  const CBaseStaticContext::Rect& defaults) {
    CBaseStaticContext::Rect r;
    // Each side falls back to its own default separately.
    r.left = profile.GetInt(section, "Left", defaults.left);
    r.top = profile.GetInt(section, "Top", defaults.top);
    r.right = profile.GetInt(section, "Right", defaults.right);
    r.bottom = profile.GetInt(section, "Bottom", defaults.bottom);
    return r;
}

// Text area used when a skin gives none.
constexpr CBaseStaticContext::Rect kDefaultTextRect{20, 20, 200, 120};

// Keys in the order the skin format lists them; returns General/Skin.
std::string ReadKeys(CProfile& profile, CTBNotifierContext& ctx) {
    ctx.m_clrText = profile.GetColor("Text", "NormalTextColor", 0);
    ctx.m_clrSelectedText = profile.GetColor("Text", "SelectedTextColor", 0x400000);
    ctx.m_strFontName = profile.GetString("Text", "FontName", "Arial");
    ctx.m_nFontSize = profile.GetInt("Text", "FontSize", 12);
    ctx.m_nFontStyle = ReadFontStyle(profile);
    // The selected style has no key of its own; it copies the normal one.
    ctx.m_nSelectedFontStyle = ctx.m_nFontStyle;
    ctx.m_rcText = ReadRect(profile, "Text", kDefaultTextRect);
    ctx.m_clrTransparent = profile.GetColor("General", "TransparentColor", 0xFF00FF);
    std::string skin = profile.GetString("General", "Skin", "");
    ctx.m_nTransparency =
        static_cast<std::uint32_t>(profile.GetInt("General", "Transparency", 200));
    ctx.m_nSelectedTransparency =
        static_cast<std::uint32_t>(profile.GetInt("General", "SelectedTransparency", 255));
    ctx.m_strName = profile.GetString("General", "Name", "");
    // A skin without a CloseBox section gets an all-zero rectangle.
    ctx.m_rcCloseBox = ReadRect(profile, "CloseBox", CBaseStaticContext::Rect{});
    return skin;
}

std::string ReadKeys(CProfile& profile, CWPStickerContext& ctx) {
    ctx.m_clrText = profile.GetColor("Text", "NormalTextColor", 0);
    ctx.m_strFontName = profile.GetString("Text", "FontName", "Arial");
    ctx.m_nFontSize = profile.GetInt("Text", "FontSize", 12);
    ctx.m_nFontStyle = ReadFontStyle(profile);
    ctx.m_rcText = ReadRect(profile, "Text", kDefaultTextRect);
    ctx.m_clrTransparent = profile.GetColor("General", "TransparentColor", 0xFF00FF);
    std::string skin = profile.GetString("General", "Skin", "");
    ctx.m_nTransparency =
        static_cast<std::uint32_t>(profile.GetInt("General", "Transparency", 200));
    ctx.m_strName = profile.GetString("General", "Name", "");
    ctx.m_nXShift = profile.GetInt("Align", "XShift", 100);
    ctx.m_nYShift = profile.GetInt("Align", "YShift", 100);
    const std::string xAlign = profile.GetString("Align", "XAlign", "Right");
    const std::string yAlign = profile.GetString("Align", "YAlign", "Top");
    // Alignment values are compared case-sensitively, and any unknown value centres. Example:
    // XAlign "Middle" with YAlign "Bottom" gives kAlignHCenter | kAlignBottom.
    ctx.m_nAlign = 0;
    ctx.m_nAlign |= xAlign == "Left"    ? CWPStickerContext::kAlignLeft
                    : xAlign == "Right" ? CWPStickerContext::kAlignRight
                                        : CWPStickerContext::kAlignHCenter;
    ctx.m_nAlign |= yAlign == "Top"      ? CWPStickerContext::kAlignTop
                    : yAlign == "Bottom" ? CWPStickerContext::kAlignBottom
                                         : CWPStickerContext::kAlignVCenter;
    return skin;
}

template <typename Context>
void MarkDefault(const std::string& defaultName, std::vector<std::unique_ptr<Context>>& list) {
    for (auto& ctx : list) {
        // Every skin whose name equals the default is marked, so skins sharing that name are all
        // marked; the rest are cleared.
        ctx->m_bDefault = ctx->m_strName == defaultName ? 1 : 0;
    }
}

template <typename Context>
void LoadSkins(const std::string& folder, const std::string& defaultName,
               std::vector<std::unique_ptr<Context>>& list, std::vector<std::string>& messages) {
    // Both are cleared first, so a reload replaces the earlier list and its messages rather than
    // adding to them.
    list.clear();
    messages.clear();
    for (const fs::path& file : FindSkinFiles(folder, DesktopSkins::kMaxSkins)) {
        auto ctx = std::make_unique<Context>();
        ctx->m_strName = file.filename().string();
        ctx->m_strProfilePath = file.string();

        // A failed load still adds the skin, with every key at its default.
        CProfile profile;
        // Skin files are only read: even a failed load must not write one.
        profile.m_bSaveOnDestroy = false;
        if (!profile.Load(ctx->m_strProfilePath)) {
            // Every key below then takes its default.
            messages.push_back(profile.LastError());
        }
        const std::string skin = ReadKeys(profile, *ctx);
        // No bitmap named means no bitmap, rather than the folder itself.
        ctx->m_strSkinPath = skin.empty() ? std::string() : folder + "/" + skin;
        list.push_back(std::move(ctx));
    }
    // Marked after all files are read, with the name the caller computed once at the start of the
    // load.
    MarkDefault(defaultName, list);
}

template <typename Context>
std::string FirstDefaultName(const std::vector<std::unique_ptr<Context>>& list) {
    for (const auto& ctx : list) {
        if (ctx->m_bDefault) {
            return ctx->m_strName;
        }
    }
    return kNoName;
}

}  // namespace

DesktopSkins::DesktopSkins(std::string baseFolder) : m_strBaseFolder(std::move(baseFolder)) {}

void DesktopSkins::SetDefaultNameSources(NameSource notifier, NameSource sticker) {
    m_defaultNotifier = std::move(notifier);
    m_defaultSticker = std::move(sticker);
}

void DesktopSkins::SetDefaultNames(const std::string& notifier, const std::string& sticker) {
    // Copies of both strings are captured, so later changes to the caller's strings have no
    // effect.
    SetDefaultNameSources([notifier] { return notifier; }, [sticker] { return sticker; });
}

std::string DesktopSkins::SkinFolder(const char* kind) const {
    std::error_code ec;
    // An empty base folder means the current directory; if that cannot be read, the path is empty.
    fs::path base = m_strBaseFolder.empty() ? fs::current_path(ec) : fs::path(m_strBaseFolder);
    // Full paths, so that the profile store never falls back to the program folder.
    const fs::path absolute = fs::absolute(base, ec);
    // When the absolute path cannot be formed, the base is kept as it was.
    if (!ec) {
        base = absolute;
    }
    // Normalising removes "." and ".." parts, so "/opt/app/sub/.." becomes "/opt/app/" before the
    // kind's folder is appended.
    return (base.lexically_normal() / kind).string();
}

std::string DesktopSkins::NotifierFolder() const {
    return SkinFolder(kNotifierFolder);
}

std::string DesktopSkins::StickerFolder() const {
    return SkinFolder(kStickerFolder);
}

void DesktopSkins::LoadNotifierSkins() {
    // The name source is called at each load, so the default follows its current value.
    LoadSkins(NotifierFolder(), m_defaultNotifier ? m_defaultNotifier() : kNoName, m_notifiers,
              m_notifierMessages);
}

void DesktopSkins::LoadStickerSkins() {
    LoadSkins(StickerFolder(), m_defaultSticker ? m_defaultSticker() : kNoName, m_stickers,
              m_stickerMessages);
}

void DesktopSkins::MarkDefaults() {
    // Only re-marks the loaded lists; no file is read again.
    MarkDefault(m_defaultNotifier ? m_defaultNotifier() : kNoName, m_notifiers);
    MarkDefault(m_defaultSticker ? m_defaultSticker() : kNoName, m_stickers);
}

// Only the skins are dropped; the load messages stay until the next load of each kind.
void DesktopSkins::DeleteAll() {
    m_notifiers.clear();
    m_stickers.clear();
}

std::string DesktopSkins::GetDefaultNotifierName() const {
    return FirstDefaultName(m_notifiers);
}

std::string DesktopSkins::GetDefaultStickerName() const {
    return FirstDefaultName(m_stickers);
}

namespace {
template <typename Context>
std::vector<std::string> Names(const std::vector<std::unique_ptr<Context>>& skins) {
    std::vector<std::string> names;
    names.reserve(skins.size());
    for (const auto& skin : skins) {
        names.push_back(skin->m_strName);
    }
    return names;
}
}  // namespace

std::vector<std::string> DesktopSkins::NotifierNames() const {
    return Names(m_notifiers);
}

std::vector<std::string> DesktopSkins::StickerNames() const {
    return Names(m_stickers);
}

// Returns every skin with that name, as several files may carry the same name. The pointers stay
// valid only until the next load or DeleteAll.
std::vector<const CWPStickerContext*> DesktopSkins::FindStickerSkins(
    const std::string& name) const {
    std::vector<const CWPStickerContext*> found;
    for (const auto& ctx : m_stickers) {
        if (ctx->m_strName == name) {
            found.push_back(ctx.get());
        }
    }
    return found;
}

std::vector<std::string> DesktopSkins::Messages() const {
    // Notifier messages come first, then sticker ones.
    std::vector<std::string> all = m_notifierMessages;
    all.insert(all.end(), m_stickerMessages.begin(), m_stickerMessages.end());
    return all;
}
