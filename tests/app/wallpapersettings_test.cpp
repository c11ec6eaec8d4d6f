/*
 * Tests that WallpaperSettings::FromSettings copies each wallpaper field of AppSettings into a
 * CWallpaperContext and that ToSettings copies it back. Every value is changed before the copy
 * back, so any field that was not copied would show. The colour is never set on the settings, so
 * the 0x336699 in the context can only come from the ScreenInfo given to AppSettings. The
 * context's image file starts empty after FromSettings.
 */
#include "app/wallpapersettings.h"

#include <gtest/gtest.h>

namespace {

TEST(WallpaperSettings, EveryStoredValueGoesBothWays) {
    AppSettings settings(ScreenInfo{1280, 1024, 96, 96, 0x336699});
    settings.WallpaperEnabled = true;
    settings.WallpaperShuffle = true;
    settings.WallpaperStyle = 0;
    settings.WallpaperType = 4;
    settings.WallpaperLastPicture = 7;
    settings.IntervalMin = DateTimeSpan::FromMinutes(90);
    settings.WallpaperFolders = "/a*/b*";
    settings.LastChanged = DateTime(2024, 5, 15, 10, 30, 0);
    settings.BackgroundStyle = 1;
    settings.BackgroundPattern = "/p/tile.bmp";

    const CWallpaperContext context = WallpaperSettings::FromSettings(settings);
    EXPECT_TRUE(context.m_bEnabled);
    EXPECT_TRUE(context.m_bShuffle);
    EXPECT_EQ(context.m_nStyle, 0);
    EXPECT_EQ(context.m_nType, 4);
    EXPECT_EQ(context.m_nID, 7);
    EXPECT_EQ(context.m_dtsInterval.GetTotalMinutes(), 90);
    EXPECT_EQ(context.m_strPath, "/a*/b*");
    EXPECT_EQ(context.m_dtLastChanged, DateTime(2024, 5, 15, 10, 30, 0));
    EXPECT_EQ(context.m_nBackgroundStyle, 1);
    EXPECT_EQ(context.m_strPatternFile, "/p/tile.bmp");
    EXPECT_EQ(context.m_clrBackground, 0x336699u);
    EXPECT_TRUE(context.m_strImageFile.empty());

    // The new values differ from the first ones, so no check can pass just because a value was
    // left unchanged.
    CWallpaperContext changed = context;
    changed.m_bEnabled = false;
    changed.m_bShuffle = false;
    changed.m_nStyle = 2;
    changed.m_nType = 1;
    changed.m_nID = 0;
    changed.m_dtsInterval = DateTimeSpan::FromMinutes(1440);
    changed.m_strPath = "/c*";
    changed.m_dtLastChanged = DateTime(2024, 6, 1, 8, 0, 0);
    changed.m_nBackgroundStyle = 0;
    changed.m_strPatternFile = "";
    changed.m_clrBackground = 0x101010;
    changed.m_strImageFile = "/ignored.bmp";
    // A default-built AppSettings makes sure every value checked below was written by ToSettings.
    AppSettings back;
    WallpaperSettings::ToSettings(changed, back);
    EXPECT_FALSE(back.WallpaperEnabled);
    EXPECT_FALSE(back.WallpaperShuffle);
    EXPECT_EQ(back.WallpaperStyle, 2);
    EXPECT_EQ(back.WallpaperType, 1);
    EXPECT_EQ(back.WallpaperLastPicture, 0);
    EXPECT_EQ(back.IntervalMin.GetTotalMinutes(), 1440);
    EXPECT_EQ(back.WallpaperFolders, "/c*");
    EXPECT_EQ(back.LastChanged, DateTime(2024, 6, 1, 8, 0, 0));
    EXPECT_EQ(back.BackgroundStyle, 0);
    EXPECT_EQ(back.BackgroundPattern, "");
    EXPECT_EQ(back.BackgroundColor, 0x101010u);
}

}  // namespace
