// Sets the desktop wallpaper from one picture the way the running program
// does when a reminder brings its own picture: the changer composes the
// screen-sized BMP in the home folder and the session's setter puts it on the
// desktop (on a bare X server, the root window pixmap). One process, one
// wallpaper, so the whole process can be timed and its peak memory read.
//
//   wallpaper_apply PICTURE WIDTHxHEIGHT [centre|tile|stretch] [OUTPUT_FOLDER]
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <QTemporaryDir>

#include "desktop/wallpaperchanger.h"
#include "model/systemclock.h"
#include "platform/x11/desktopwallpaper.h"

namespace {

int Usage() {
    std::fputs(
        "usage: wallpaper_apply PICTURE WIDTHxHEIGHT [centre|tile|stretch] [OUTPUT_FOLDER]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        return Usage();
    }
    int width = 0;
    int height = 0;
    char tail = 0;
    if (std::sscanf(argv[2], "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 || height <= 0) {
        return Usage();
    }
    int style = CWallpaperContext::kStyleStretch;
    if (argc >= 4) {
        const std::string name = argv[3];
        if (name == "centre") {
            style = CWallpaperContext::kStyleCentre;
        } else if (name == "tile") {
            style = CWallpaperContext::kStyleTile;
        } else if (name != "stretch") {
            return Usage();
        }
    }
    QTemporaryDir scratch;
    const std::string folder = argc == 5 ? std::string(argv[4]) : scratch.path().toStdString();

    const std::unique_ptr<WallpaperSetter> setter = MakeSessionWallpaperSetter();
    SystemClock clock;
    WallpaperChanger changer(width, height, folder, clock, setter.get());
    CWallpaperContext settings;
    settings.m_nStyle = style;
    settings.m_clrBackground = 0x503010;
    changer.SetSettings(settings);
    changer.SetReminderWallpaper(argv[1]);
    if (!changer.Builder().LastError().empty()) {
        std::fprintf(stderr, "wallpaper_apply: %s\n", changer.Builder().LastError().c_str());
        return 1;
    }
    if (!changer.LastSetterError().empty()) {
        std::fprintf(stderr, "wallpaper_apply: %s\n", changer.LastSetterError().c_str());
        return 1;
    }
    return 0;
}
