#pragma once

#include <string>

// Makes a picture file the desktop wallpaper, the way the running desktop
// keeps it. The file is the screen-sized BMP the wallpaper changer composed;
// style says how the desktop should place it: 0 centre, 1 tile, 2 stretch
// (any other value is taken as stretch). Gives false, with the reason, when
// the desktop refused or could not be reached.
class WallpaperSetter {
public:
    virtual ~WallpaperSetter() = default;
    virtual bool Apply(const std::string& bmpPath, int style, std::string* error) = 0;
};
