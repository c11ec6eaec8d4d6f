#pragma once

#include <string>

// A copy of the composed wallpaper under a name of its own. Desktops keep a
// loaded wallpaper by its file name and do not look again when the same name
// is set a second time, while the changer always writes the same file. So
// every apply hands the desktop a fresh copy, "NAME-STAMP.EXT" next to the
// original (STAMP counts milliseconds and is bumped past existing names), and
// once the desktop points at it, the copies made before are removed. A copy,
// not a link: the changer rewrites its file in place, which would change a
// linked picture under the desktop's feet.
class WallpaperSnapshot {
public:
    // Makes the copy; false, with the reason, when the file cannot be read or
    // the copy cannot be written.
    bool Take(const std::string& bmpPath, std::string* error);

    const std::string& Path() const { return m_path; }

    // Removes the earlier copies of the same picture, keeping this one.
    void RemoveOthers() const;

    // Removes this copy, for when the desktop did not take it.
    void Discard();

private:
    std::string m_source;
    std::string m_path;
};
