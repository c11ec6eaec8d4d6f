#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/tbnotifiercontext.h"
#include "desktop/wpstickercontext.h"
#include "model/skincatalog.h"

// The installed notifier and sticker skins: every "*.xml" file in the
// Notifiers and Stickers folders of the base folder, at most ten of each, in
// the order the file system lists them.
//
// The extension is matched without regard to ASCII letter case, as the
// program's Windows counterpart finds "Skin.XML" too. Only regular files (or
// links to them) count: a folder named "x.xml" is not a skin, and neither is a
// file named just ".xml", which has no name of its own.
class DesktopSkins : public SkinCatalog {
public:
    static constexpr std::size_t kMaxSkins = 10;
    static constexpr const char* kNotifierFolder = "Notifiers";
    static constexpr const char* kStickerFolder = "Stickers";
    // Reads the user's current choice of default skin name at loading time.
    using NameSource = std::function<std::string()>;

    // An empty base folder means the current directory at the time of loading.
    explicit DesktopSkins(std::string baseFolder = {});

    void SetBaseFolder(std::string baseFolder) { m_strBaseFolder = std::move(baseFolder); }
    const std::string& BaseFolder() const { return m_strBaseFolder; }
    // Where the default names come from; without a source the name is "n/a",
    // the settings' own default.
    void SetDefaultNameSources(NameSource notifier, NameSource sticker);
    void SetDefaultNames(const std::string& notifier, const std::string& sticker);

    // Marks anew the skins named as the defaults now, without reading the
    // folders again (after the user chose other defaults).
    void MarkDefaults();

    void LoadNotifierSkins() override;
    void LoadStickerSkins() override;
    void DeleteAll() override;
    std::string GetDefaultNotifierName() const override;
    std::vector<std::string> NotifierNames() const override;
    std::vector<std::string> StickerNames() const override;
    std::string GetDefaultStickerName() const override;

    const std::vector<std::unique_ptr<CTBNotifierContext>>& NotifierSkins() const {
        return m_notifiers;
    }
    const std::vector<std::unique_ptr<CWPStickerContext>>& StickerSkins() const {
        return m_stickers;
    }
    // Every sticker skin called exactly `name`, in list order.
    std::vector<const CWPStickerContext*> FindStickerSkins(const std::string& name) const;

    // What went wrong reading skin files in the latest load of each kind (a
    // file that is not a readable profile still gives a skin with defaults).
    // For the caller to show or log.
    std::vector<std::string> Messages() const;

    // The folder a kind of skin is read from.
    std::string NotifierFolder() const;
    std::string StickerFolder() const;

private:
    std::string SkinFolder(const char* kind) const;

    std::string m_strBaseFolder;
    NameSource m_defaultNotifier;
    NameSource m_defaultSticker;
    std::vector<std::unique_ptr<CTBNotifierContext>> m_notifiers;
    std::vector<std::unique_ptr<CWPStickerContext>> m_stickers;
    std::vector<std::string> m_notifierMessages;
    std::vector<std::string> m_stickerMessages;
};
