#pragma once

#include <string>
#include <utility>

#include "platform/wallpapersetter.h"

// The wallpaper of an X11 desktop without a settings service of its own: the
// picture is drawn into a pixmap of the screen's size that becomes the root
// window's background, and _XROOTPMAP_ID and ESETROOT_PMAP_ID name it, so
// that terminals and panels that show the desktop through themselves find
// it. The pixmap must outlive our connection, so the connection closes with
// its resources kept; the pixmap an earlier setter left behind that way is
// freed by ending its kept client.
class X11RootWallpaperSetter final : public WallpaperSetter {
public:
    // displayName empty means $DISPLAY.
    explicit X11RootWallpaperSetter(std::string displayName = std::string())
        : m_displayName(std::move(displayName)) {}

    bool Apply(const std::string& bmpPath, int style, std::string* error) override;

private:
    std::string m_displayName;
};
