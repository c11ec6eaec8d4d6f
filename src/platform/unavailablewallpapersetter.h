#pragma once

#include <string>
#include <utility>

#include "platform/wallpapersetter.h"

// Stands in where no way of setting the wallpaper is known: every apply
// fails with the reason given.
class UnavailableWallpaperSetter final : public WallpaperSetter {
public:
    explicit UnavailableWallpaperSetter(std::string reason) : m_reason(std::move(reason)) {}

    bool Apply(const std::string&, int, std::string* error) override {
        if (error) {
            *error = m_reason;
        }
        return false;
    }

private:
    std::string m_reason;
};
