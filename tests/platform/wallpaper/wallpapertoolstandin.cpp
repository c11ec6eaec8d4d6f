// A stand-in for the desktops' wallpaper tools, built under each tool's name:
// every run appends its arguments, one line separated by spaces, to the file
// named by ZRV_TOOL_LOG.
// - As swaybg it then runs until it is ended, as swaybg does while it shows
//   the wallpaper.
// - As plasma-apply-wallpaperimage it exits: with 1 and Qt's message for an
//   unknown option when ZRV_TOOL_NO_FILL_MODE is set and it was given
//   --fill-mode (Plasma before 6.2), with 3 when ZRV_TOOL_FAIL is set, else 0.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string line;
    bool fillMode = false;
    for (int i = 1; i < argc; ++i) {
        line += (i > 1 ? " " : "") + std::string(argv[i]);
        fillMode = fillMode || std::strcmp(argv[i], "--fill-mode") == 0;
    }
    if (const char* log = std::getenv("ZRV_TOOL_LOG")) {
        if (FILE* file = std::fopen(log, "a")) {
            std::fprintf(file, "%s\n", line.c_str());
            std::fclose(file);
        }
    }
    const char* slash = std::strrchr(argv[0], '/');
    const std::string name = slash ? slash + 1 : argv[0];
    if (name == "swaybg") {
        for (;;) {
            pause();
        }
    }
    if (fillMode && std::getenv("ZRV_TOOL_NO_FILL_MODE")) {
        std::fprintf(stderr, "Unknown option 'fill-mode'.\n");
        return 1;
    }
    if (std::getenv("ZRV_TOOL_FAIL")) {
        std::fprintf(stderr, "plasmashell is not running\n");
        return 3;
    }
    return 0;
}
