/*
 * Sets the wallpaper by running the Plasma tool on a fresh snapshot of the picture. When the run
 * fails and the tool's failure names fill-mode, it is run again without the option. Only a picture
 * that took effect keeps its snapshot.
 */
#include "platform/plasmaapplywallpapersetter.h"

#include "platform/wallpapercommand.h"
#include "platform/wallpapersnapshot.h"

const char* PlasmaApplyWallpaperSetter::FillMode(int style) {
    switch (style) {
        case 0:
            return "pad";  // centred, unscaled
        case 1:
            return "tile";
        default:
            return "stretch";
    }
}

bool PlasmaApplyWallpaperSetter::Apply(const std::string& bmpPath, int style, std::string* error) {
    WallpaperSnapshot snapshot;
    if (!snapshot.Take(bmpPath, error)) {
        return false;
    }
    std::string failure;
    bool ok = RunWallpaperCommand(m_program, {"--fill-mode", FillMode(style), snapshot.Path()},
                                  m_timeoutMs, nullptr, &failure);
    // Whether to retry depends only on the failure text naming fill-mode; any other failure is
    // returned as it stands.
    if (!ok && failure.find("fill-mode") != std::string::npos) {
        ok = RunWallpaperCommand(m_program, {snapshot.Path()}, m_timeoutMs, nullptr, &failure);
    }
    if (!ok) {
        snapshot.Discard();
        if (error) {
            *error = failure;
        }
        return false;
    }
    snapshot.RemoveOthers();
    return true;
}
