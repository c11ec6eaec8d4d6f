#pragma once

#include <string>

#include "platform/wallpapersetter.h"

// The wallpaper of the desktops that keep it in GSettings, set with the
// gsettings tool:
// - GNOME (and Budgie, Unity and the other desktops that share its keys):
//   org.gnome.desktop.background picture-uri and picture-uri-dark (a file://
//   URI; the dark one is missing before GNOME 42 and then skipped) and
//   picture-options;
// - Cinnamon: org.cinnamon.desktop.background picture-uri, picture-options;
// - MATE: org.mate.background picture-filename (a plain path),
//   picture-options.
// Placement: centre "centered", tile "wallpaper", stretch "stretched". The
// desktop is handed a fresh copy of the picture on every apply (see
// WallpaperSnapshot).
class GsettingsWallpaperSetter final : public WallpaperSetter {
public:
    enum class Desktop { Gnome, Cinnamon, Mate };

    // timeoutMs bounds each run of gsettings.
    explicit GsettingsWallpaperSetter(Desktop desktop, int timeoutMs = 5000)
        : m_desktop(desktop), m_timeoutMs(timeoutMs) {}

    bool Apply(const std::string& bmpPath, int style, std::string* error) override;

    Desktop WhichDesktop() const { return m_desktop; }

    // The picture-options value for a style.
    static const char* PictureOptions(int style);

private:
    bool Set(const std::string& schema, const std::string& key, const std::string& value,
             std::string* error) const;

    Desktop m_desktop;
    int m_timeoutMs;
};
