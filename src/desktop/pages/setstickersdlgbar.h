#pragma once

#include "desktop/pages/setskincontextsdlgbar.h"
#include "desktop/wpstickercontext.h"

// The "Desktop Stickers" page: the installed sticker skins, a preview of
// the selected one, and the choice of the default sticker.
class CSetStickersDlgBar : public CSetSkinContextsDlgBar<CWPStickerContext> {
    Q_OBJECT

public:
    explicit CSetStickersDlgBar(QWidget* parent = nullptr);
};
