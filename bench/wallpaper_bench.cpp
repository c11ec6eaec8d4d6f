// Composing a 1920x1080 wallpaper from a 4000x3000 JPEG: decode, scale with
// gradient bars, two stickers, BMP written. The picture comes from
// ZRV_BENCH_PICTURE, or is made once with ImageMagick.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/desktopskins.h"
#include "desktop/wallpaperbuilder.h"

namespace {

// Set by main before the benchmarks run, and read in the benchmark as the picture to compose from.
std::string g_picture;

void BM_ComposeWallpaper(benchmark::State& state) {
    QTemporaryDir out;
    DesktopSkins skins(ZRV_SOURCE_DIR "/res");
    skins.LoadStickerSkins();
    std::vector<ActiveSticker> stickers = {
        {"Lemon Sticker", "Buy milk and bread on the way home", DateTime()},
        {"Mint Sticker", "Dentist at 15:30", DateTime()},
    };
    // The builder, skins and stickers are set up once outside the loop, so only BuildWallpaper is
    // timed.
    WallpaperBuilder builder(1920, 1080, out.path().toStdString());
    builder.SetStickers(&stickers, &skins);
    CWallpaperContext context;
    context.m_nStyle = CWallpaperContext::kStyleStretch;
    context.m_clrBackground = 0x503010;
    context.m_strImageFile = g_picture;
    for (auto _ : state) {
        // A fresh copy each iteration, so every build starts from the same settings.
        CWallpaperContext settings = context;
        if (!builder.BuildWallpaper(&settings)) {
            state.SkipWithError(builder.LastError().c_str());
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_ComposeWallpaper)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // Must be set before QGuiApplication is built, so the offscreen platform is used and no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Lives until main returns, so a generated picture stays on disk through every run.
    QTemporaryDir scratch;
    if (const char* given = std::getenv("ZRV_BENCH_PICTURE")) {
        g_picture = given;
    } else {
        g_picture = scratch.filePath("photo.jpg").toStdString();
        const std::string make =
            "convert-im6.q16 -size 4000x3000 plasma:fractal -quality 90 '" + g_picture + "'";
        // If the ImageMagick command fails, the program ends with 1 before any benchmark runs.
        if (std::system(make.c_str()) != 0) {
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
