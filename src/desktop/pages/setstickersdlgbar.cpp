#include "desktop/pages/setstickersdlgbar.h"

#include "desktop/pages/previewstatic.h"

namespace {

constexpr int kGroupTitleId = 19;

}  // namespace

CSetStickersDlgBar::CSetStickersDlgBar(QWidget* parent)
    : CSetSkinListDlgBar(kGroupTitleId, "stickersPage", parent) {}

void CSetStickersDlgBar::SetSkinList(const std::vector<std::unique_ptr<CWPStickerContext>>& skins) {
    // The preview points into the copy: let go of it before the copy changes.
    Preview()->SetSticker(nullptr);
    m_skins.clear();
    for (const auto& skin : skins) {
        if (skin) {
            m_skins.push_back(*skin);
        }
    }
    SkinsReplaced();
}

std::string CSetStickersDlgBar::SkinName(int index) const {
    return m_skins[static_cast<std::size_t>(index)].m_strName;
}

bool CSetStickersDlgBar::SkinIsDefault(int index) const {
    return m_skins[static_cast<std::size_t>(index)].m_bDefault == 1;
}

void CSetStickersDlgBar::ShowSkin(int index) {
    Preview()->SetSticker(&m_skins[static_cast<std::size_t>(index)]);
}
