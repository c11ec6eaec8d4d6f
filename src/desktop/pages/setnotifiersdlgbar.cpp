#include "desktop/pages/setnotifiersdlgbar.h"

#include "desktop/pages/previewstatic.h"

namespace {

constexpr int kGroupTitleId = 18;

}  // namespace

CSetNotifiersDlgBar::CSetNotifiersDlgBar(QWidget* parent)
    : CSetSkinListDlgBar(kGroupTitleId, "notifiersPage", parent) {}

void CSetNotifiersDlgBar::SetSkinList(
    const std::vector<std::unique_ptr<CTBNotifierContext>>& skins) {
    // The preview points into the copy: let go of it before the copy changes.
    Preview()->SetNotifier(nullptr);
    m_skins.clear();
    for (const auto& skin : skins) {
        if (skin) {
            m_skins.push_back(*skin);
        }
    }
    SkinsReplaced();
}

std::string CSetNotifiersDlgBar::SkinName(int index) const {
    return m_skins[static_cast<std::size_t>(index)].m_strName;
}

bool CSetNotifiersDlgBar::SkinIsDefault(int index) const {
    return m_skins[static_cast<std::size_t>(index)].m_bDefault == 1;
}

void CSetNotifiersDlgBar::ShowSkin(int index) {
    Preview()->SetNotifier(&m_skins[static_cast<std::size_t>(index)]);
}
