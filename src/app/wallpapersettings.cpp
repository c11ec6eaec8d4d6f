/*
 * Copies eleven wallpaper fields one by one between the stored settings and the changer's context.
 * The two functions mirror each other field for field, so a round trip keeps each of these values.
 * A field added to one side has to be added to both functions.
 */
#include "app/wallpapersettings.h"

// The context starts default-constructed, so any of its fields not copied here keep their
// defaults.
CWallpaperContext WallpaperSettings::FromSettings(const AppSettings& settings) {
    CWallpaperContext context;
    context.m_nStyle = settings.WallpaperStyle;
    context.m_nBackgroundStyle = settings.BackgroundStyle;
    context.m_nID = settings.WallpaperLastPicture;
    context.m_nType = settings.WallpaperType;
    context.m_bEnabled = settings.WallpaperEnabled;
    context.m_bShuffle = settings.WallpaperShuffle;
    context.m_clrBackground = settings.BackgroundColor;
    context.m_dtsInterval = settings.IntervalMin;
    context.m_dtLastChanged = settings.LastChanged;
    context.m_strPath = settings.WallpaperFolders;
    context.m_strPatternFile = settings.BackgroundPattern;
    return context;
}

// Settings fields not assigned here keep whatever values they already had.
void WallpaperSettings::ToSettings(const CWallpaperContext& context, AppSettings& settings) {
    settings.WallpaperStyle = context.m_nStyle;
    settings.BackgroundStyle = context.m_nBackgroundStyle;
    settings.WallpaperLastPicture = context.m_nID;
    settings.WallpaperType = context.m_nType;
    settings.WallpaperEnabled = context.m_bEnabled;
    settings.WallpaperShuffle = context.m_bShuffle;
    settings.BackgroundColor = context.m_clrBackground;
    settings.IntervalMin = context.m_dtsInterval;
    settings.LastChanged = context.m_dtLastChanged;
    settings.WallpaperFolders = context.m_strPath;
    settings.BackgroundPattern = context.m_strPatternFile;
}
