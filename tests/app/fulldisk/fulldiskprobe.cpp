// What the program's writes do on a file system with no room left, or a
// read-only one: run by FullDiskTest in a mount namespace of its own, on a
// small file system mounted for it there (which goes when the run ends, so
// the probe reports what it finds). One finding per line.
//
//   zrv_fulldisk_probe install HOME SHIPPED   the home folder's first start
//   zrv_fulldisk_probe write FILE             1 MiB over FILE's old text
//   zrv_fulldisk_probe create FILE            1 MiB into a new FILE
//   zrv_fulldisk_probe settings FILE          the settings loaded and saved
#include <QCoreApplication>
#include <QSettings>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/appsettings.h"
#include "app/homefolder.h"
#include "model/atomicfile.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBig = 1 << 20;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Say(const char* what, const std::string& text) {
    std::printf("%s %s\n", what, text.c_str());
}

// Every name in `dir`, sorted, joined by commas.
std::string Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ",") + name;
    }
    return joined;
}

int Install(const std::string& home, const std::string& shipped) {
    std::string error;
    const bool done = InstallHomeFolder(home, shipped, &error);
    Say("result", done ? "1" : "0");
    Say("error", error);
    // Each file there is the shipped one whole, or it is a part.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file()) {
            const fs::path relative = it->path().lexically_relative(home);
            const bool whole = Read(it->path()) == Read(fs::path(shipped) / relative);
            Say(whole ? "whole" : "partial", relative.string());
        }
    }
    return done ? 0 : 1;
}

int Write(const std::string& file) {
    const std::string old = Read(file);
    std::string error;
    const bool done = WriteFileAtomically(file, std::string(kBig, 'n'), &error);
    Say("result", done ? "1" : "0");
    Say("error", error);
    Say("kept", Read(file) == old ? "1" : "0");
    Say("entries", Entries(fs::path(file).parent_path()));
    return done ? 0 : 1;
}

int Create(const std::string& file) {
    std::string error;
    const bool done = CreateFileAtomically(file, std::string(kBig, 'n'), 0644, &error);
    Say("result", done ? "1" : "0");
    Say("error", error);
    Say("entries", Entries(fs::path(file).parent_path()));
    return done ? 0 : 1;
}

int Settings(const QString& file) {
    QSettings store(file, QSettings::IniFormat);
    AppSettings settings;
    settings.LoadSettings(store, ScreenInfo{});
    Say("load", AppSettings::StoreProblem(store).toStdString());
    settings.Language = settings.Language == 0 ? 2 : 0;
    const bool saved = settings.SaveSettings(store);
    Say("saved", saved ? "1" : "0");
    Say("save", AppSettings::StoreProblem(store).toStdString());
    return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "install" && argc == 4) {
        return Install(argv[2], argv[3]);
    }
    if (what == "write" && argc == 3) {
        return Write(argv[2]);
    }
    if (what == "create" && argc == 3) {
        return Create(argv[2]);
    }
    if (what == "settings" && argc == 3) {
        return Settings(QString::fromLocal8Bit(argv[2]));
    }
    std::fprintf(stderr,
                 "usage: zrv_fulldisk_probe install HOME SHIPPED | write FILE | "
                 "create FILE | settings FILE\n");
    return 64;
}
