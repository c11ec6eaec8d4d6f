/*
 * Builds the notifier page on the shared skin list page, with group title string 18 and the
 * "notifiersPage" texts.
 */
#include "desktop/pages/setnotifiersdlgbar.h"

namespace {

constexpr int kGroupTitleId = 18;

}  // namespace

CSetNotifiersDlgBar::CSetNotifiersDlgBar(QWidget* parent)
    : CSetSkinContextsDlgBar(kGroupTitleId, "notifiersPage", parent) {}
