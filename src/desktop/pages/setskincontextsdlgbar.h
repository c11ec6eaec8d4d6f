#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "desktop/pages/previewstatic.h"
#include "desktop/pages/setskinlistdlgbar.h"

// The skin list page over one kind of skin, notifier or sticker: the page's
// own copy of the document's skins, whose names and default flags fill the
// list and whose selected one goes into the preview.
template <typename Context>
class CSetSkinContextsDlgBar : public CSetSkinListDlgBar {
public:
    // The document's skins; the page works on its own copy of them.
    void SetSkinList(const std::vector<std::unique_ptr<Context>>& skins) {
        // The preview points into the copy: let go of it before the copy changes.
        Show(Preview(), static_cast<const Context*>(nullptr));
        m_skins.clear();
        for (const auto& skin : skins) {
            if (skin) {
                m_skins.push_back(*skin);
            }
        }
        SkinsReplaced();
    }
    const std::vector<Context>& Skins() const { return m_skins; }

protected:
    using CSetSkinListDlgBar::CSetSkinListDlgBar;

    int SkinCount() const override { return static_cast<int>(m_skins.size()); }
    std::string SkinName(int index) const override { return At(index).m_strName; }
    bool SkinIsDefault(int index) const override { return At(index).m_bDefault == 1; }
    void ShowSkin(int index) override { Show(Preview(), &At(index)); }

private:
    const Context& At(int index) const { return m_skins[static_cast<std::size_t>(index)]; }

    static void Show(CPreviewStatic* preview, const CTBNotifierContext* skin) {
        preview->SetNotifier(skin);
    }
    static void Show(CPreviewStatic* preview, const CWPStickerContext* skin) {
        preview->SetSticker(skin);
    }

    std::vector<Context> m_skins;
};
