#include "app/wallpapersettings.h"

CWallpaperContext WallpaperSettings::FromSettings(const AppSettings& settings) {
    CWallpaperContext context;
    context.m_nStyle = settings.Style;
    context.m_nBackgroundStyle = settings.BackgroundStyle;
    context.m_nID = settings.ID;
    context.m_nType = settings.Type;
    context.m_bEnabled = settings.Enabled;
    context.m_bShuffle = settings.Shuffle;
    context.m_clrBackground = settings.BackgroundColor;
    context.m_dtsInterval = settings.IntervalMin;
    context.m_dtLastChanged = settings.LastChanged;
    context.m_strPath = settings.Path;
    context.m_strPatternFile = settings.BackgroundPattern;
    return context;
}

void WallpaperSettings::ToSettings(const CWallpaperContext& context, AppSettings& settings) {
    settings.Style = context.m_nStyle;
    settings.BackgroundStyle = context.m_nBackgroundStyle;
    settings.ID = context.m_nID;
    settings.Type = context.m_nType;
    settings.Enabled = context.m_bEnabled;
    settings.Shuffle = context.m_bShuffle;
    settings.BackgroundColor = context.m_clrBackground;
    settings.IntervalMin = context.m_dtsInterval;
    settings.LastChanged = context.m_dtLastChanged;
    settings.Path = context.m_strPath;
    settings.BackgroundPattern = context.m_strPatternFile;
}
