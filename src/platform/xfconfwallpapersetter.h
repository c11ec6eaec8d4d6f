#pragma once

#include <string>
#include <vector>

#include "platform/wallpapersetter.h"

// The wallpaper of Xfce, set with xfconf-query in the xfce4-desktop channel:
// every backdrop's last-image (a plain path) and, next to it, image-style
// (centre 1, tile 2, stretch 3). xfdesktop keeps one backdrop per monitor
// and workspace, so all listed ones are set; when none is listed yet, the
// first monitor's first workspace is created. The desktop is handed a fresh
// copy of the picture on every apply (see WallpaperSnapshot).
class XfconfWallpaperSetter final : public WallpaperSetter {
public:
    // timeoutMs bounds each run of xfconf-query.
    explicit XfconfWallpaperSetter(int timeoutMs = 5000) : m_timeoutMs(timeoutMs) {}

    bool Apply(const std::string& bmpPath, int style, std::string* error) override;

    // Xfce's image-style for a style.
    static int ImageStyle(int style);

    // The last-image properties among the lines of `xfconf-query -l`.
    static std::vector<std::string> ImageProperties(const std::string& listing);

private:
    bool Query(const std::vector<std::string>& args, std::string* output, std::string* error) const;

    int m_timeoutMs;
};
