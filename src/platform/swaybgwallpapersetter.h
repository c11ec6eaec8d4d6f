#pragma once

#include <string>
#include <utility>

#include "platform/wallpapersetter.h"

// The wallpaper of sway and the other wlroots desktops: a swaybg process
// draws it on the background layer for as long as it runs. Every apply starts
// `swaybg -i COPY -m MODE` on a fresh copy of the picture (see
// WallpaperSnapshot), detached so the wallpaper outlives the program, then
// ends the swaybg of the previous apply by its process id. That id is kept in
// "PICTURE.swaybg-pid" beside the picture, so a later run of the program ends
// it too; it is ended only while that process is still a swaybg showing a copy
// of this picture, never a process that merely took over its number.
// Placement: centre "center", tile "tile", stretch "stretch".
class SwaybgWallpaperSetter final : public WallpaperSetter {
public:
    // `program` is the swaybg to run, found on PATH when it has no "/".
    explicit SwaybgWallpaperSetter(std::string program = "swaybg")
        : m_program(std::move(program)) {}

    bool Apply(const std::string& bmpPath, int style, std::string* error) override;

    // swaybg's mode for a style.
    static const char* Mode(int style);

    // The file that keeps the process id of the swaybg showing `bmpPath`.
    static std::string PidFile(const std::string& bmpPath);

private:
    std::string m_program;
};
