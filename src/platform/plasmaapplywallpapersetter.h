#pragma once

#include <string>
#include <utility>

#include "platform/wallpapersetter.h"

// The wallpaper of KDE Plasma 6 through its own tool, plasma-apply-wallpaperimage,
// with the fill mode for the style (centre "pad", tile "tile", stretch
// "stretch"). Plasma before 6.2 knows no --fill-mode: when the tool refuses
// the option, the picture is set again without it, in Plasma's current fill
// mode. The desktop is handed a fresh copy of the picture on every apply (see
// WallpaperSnapshot).
class PlasmaApplyWallpaperSetter final : public WallpaperSetter {
public:
    static constexpr char kTool[] = "plasma-apply-wallpaperimage";

    // `program` is the tool to run, found on PATH when it has no "/";
    // timeoutMs bounds each run.
    explicit PlasmaApplyWallpaperSetter(std::string program = kTool, int timeoutMs = 10000)
        : m_program(std::move(program)), m_timeoutMs(timeoutMs) {}

    bool Apply(const std::string& bmpPath, int style, std::string* error) override;

    // The tool's fill mode for a style.
    static const char* FillMode(int style);

private:
    std::string m_program;
    int m_timeoutMs;
};
