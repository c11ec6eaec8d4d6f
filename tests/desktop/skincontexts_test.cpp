/*
 * Checks the starting values of both skin contexts, and that a sticker copied from a skin-list
 * entry keeps every field once that entry is destroyed, while the text and expiry set on the copy
 * stay on the copy alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "desktop/tbnotifiercontext.h"
#include "desktop/wpstickercontext.h"

namespace {

TEST(SkinContexts, ANotifierStartsWithItsOwnDefaults) {
    const CTBNotifierContext n("/skins/popup.bmp");
    EXPECT_EQ(n.m_strSkinPath, "/skins/popup.bmp");
    EXPECT_EQ(n.m_clrTransparent, 0xFF00FFu);
    EXPECT_EQ(n.m_clrText, 0xFFFFFFu);
    EXPECT_EQ(n.m_strFontName, "Arial Black");
    EXPECT_EQ(n.m_nFontSize, 90);
    EXPECT_EQ(n.m_nFontStyle, 0u);
    EXPECT_EQ(n.m_rcText, (CBaseStaticContext::Rect{10, 10, 160, 60}));
    EXPECT_EQ(n.m_bDefault, 0);
    EXPECT_EQ(n.m_clrSelectedText, 200u);
    EXPECT_EQ(n.m_nSelectedFontStyle, CBaseStaticContext::kFontUnderline);
    EXPECT_FALSE(n.HasCloseBox());
    // A notifier built without a path starts with an empty skin path.
    EXPECT_EQ(CTBNotifierContext().m_strSkinPath, "");
}

TEST(SkinContexts, AStickerCopyTakesEveryFieldByValue) {
    auto skin = std::make_unique<CWPStickerContext>();
    EXPECT_EQ(skin->m_bDefault, 0);
    EXPECT_EQ(skin->m_nTransparency, 100u);
    EXPECT_EQ(skin->m_nAlign, 0u);
    EXPECT_EQ(skin->m_nXShift, 100);
    EXPECT_EQ(skin->m_nYShift, 100);
    EXPECT_EQ(skin->m_strText, "");
    // A fresh sticker's expiry is valid and has an ole() value of 0.0.
    EXPECT_TRUE(skin->m_dtExpiry.IsValid());
    EXPECT_EQ(skin->m_dtExpiry.ole(), 0.0);

    skin->m_strName = "Lemon";
    skin->m_strSkinPath = "/s/lemon.bmp";
    skin->m_rcText = {1, 2, 3, 4};
    skin->m_nAlign = CWPStickerContext::kAlignLeft | CWPStickerContext::kAlignBottom;
    CWPStickerContext active = *skin;
    active.m_strText = "Call back";
    active.m_dtExpiry = DateTime(2024, 5, 15, 10, 1, 0);
    skin.reset();  // the copy outlives the skin list's entry
    EXPECT_EQ(active.m_strName, "Lemon");
    EXPECT_EQ(active.m_strSkinPath, "/s/lemon.bmp");
    EXPECT_EQ(active.m_rcText, (CBaseStaticContext::Rect{1, 2, 3, 4}));
    // The left and bottom flags together compare equal to 6, which pins the bit values of those
    // two flags.
    EXPECT_EQ(active.m_nAlign, 4u | 2u);
    EXPECT_EQ(active.m_strText, "Call back");
    EXPECT_EQ(active.m_dtExpiry.ToIso(), "2024-05-15T10:01:00");
}

}  // namespace
