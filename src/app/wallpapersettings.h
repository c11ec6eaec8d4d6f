#pragma once

#include "app/appsettings.h"
#include "desktop/wallpapercontext.h"

// Moves the stored wallpaper preferences into the changer's record and back.
// The record's image file is not a stored value and is left alone.
class WallpaperSettings {
public:
    static CWallpaperContext FromSettings(const AppSettings& settings);
    static void ToSettings(const CWallpaperContext& context, AppSettings& settings);
};
