/*
 * Builds the sticker page on the shared skin list page, with group title string 19 and the
 * "stickersPage" texts.
 */
#include "desktop/pages/setstickersdlgbar.h"

namespace {

constexpr int kGroupTitleId = 19;

}  // namespace

CSetStickersDlgBar::CSetStickersDlgBar(QWidget* parent)
    : CSetSkinContextsDlgBar(kGroupTitleId, "stickersPage", parent) {}
