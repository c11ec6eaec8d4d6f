#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/pages/setskinlistdlgbar.h"
#include "desktop/wpstickercontext.h"

// The "Desktop Stickers" page: the installed sticker skins, a preview of
// the selected one, and the choice of the default sticker.
class CSetStickersDlgBar : public CSetSkinListDlgBar {
    Q_OBJECT

public:
    explicit CSetStickersDlgBar(QWidget* parent = nullptr);

    // The document's sticker skins; the page works on its own copy of them.
    void SetSkinList(const std::vector<std::unique_ptr<CWPStickerContext>>& skins);
    const std::vector<CWPStickerContext>& Skins() const { return m_skins; }

protected:
    int SkinCount() const override { return static_cast<int>(m_skins.size()); }
    std::string SkinName(int index) const override;
    bool SkinIsDefault(int index) const override;
    void ShowSkin(int index) override;

private:
    std::vector<CWPStickerContext> m_skins;
};
