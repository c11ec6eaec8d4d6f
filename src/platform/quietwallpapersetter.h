#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/wallpapersetter.h"

// Wraps the desktop's setter for the wallpaper changer, which tells the user
// nothing when the desktop does not take a wallpaper. The first failure of a
// run is written to standard error, with its reason, so that it can be found
// out; later ones would only repeat it, every change of the wallpaper.
class QuietWallpaperSetter final : public WallpaperSetter {
public:
    explicit QuietWallpaperSetter(std::unique_ptr<WallpaperSetter> inner)
        : m_inner(std::move(inner)) {}

    bool Apply(const std::string& bmpPath, int style, std::string* error) override;

    WallpaperSetter* Inner() const { return m_inner.get(); }

private:
    std::unique_ptr<WallpaperSetter> m_inner;
    bool m_reported = false;
};
