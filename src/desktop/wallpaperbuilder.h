#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include "alarm/activesticker.h"
#include "desktop/dibimage.h"
#include "desktop/wallpapercontext.h"

class DesktopSkins;

// Composes the screen-sized wallpaper: the picture centred on a framed
// background or scaled to the screen with bars, the desktop stickers on top,
// written as one BMP file for the desktop to show. The screen size is taken
// once; a later change of resolution is not followed.
class WallpaperBuilder {
public:
    static constexpr const char* kFileName = "ZorvaneCurWP.bmp";

    // The three colours of a gradient background, 0x00BBGGRR.
    struct GradientColors {
        std::uint32_t light = 0;  // the frame right around the picture
        std::uint32_t outer = 0;  // at the screen edge
        std::uint32_t inner = 0;  // what the steps head for
        bool operator==(const GradientColors&) const = default;
    };

    // `outputFolder` is where the BMP goes (the program's home folder).
    WallpaperBuilder(int screenWidth, int screenHeight, std::string outputFolder);

    // The active stickers painted on every composition, each drawn with its
    // skin of the same name. Either may be null: then no stickers are painted.
    void SetStickers(const std::vector<ActiveSticker>* stickers, const DesktopSkins* skins);

    // Composes and writes the wallpaper. With settings they become the working
    // copy, and their image file is set to the written BMP; without, the
    // working copy is composed again (with the current stickers). 1 on success;
    // 0 when the picture is missing, of an unknown kind, never loaded, or the
    // BMP could not be written; then the last-applied copy is left as it was.
    int BuildWallpaper(CWallpaperContext* settings = nullptr);

    int ScreenWidth() const { return m_width; }
    int ScreenHeight() const { return m_height; }
    std::string OutputPath() const;
    // The last composed wallpaper; null before the first.
    const QImage& Surface() const { return m_surface; }
    const CWallpaperContext& WorkingCopy() const { return m_working; }
    CWallpaperContext& LastApplied() { return m_lastApplied; }
    const CWallpaperContext& LastApplied() const { return m_lastApplied; }
    // Why the latest BuildWallpaper gave 0; empty after a success.
    const std::string& LastError() const { return m_lastError; }

    // Where the picture goes on the screen.
    struct PictureLayout {
        enum Kind {
            Centred,       // at its own size, smaller than the screen both ways
            Full,          // stretched over the whole screen (same proportions)
            SideBars,      // as tall as the screen, bars left and right
            TopBottomBars  // as wide as the screen, bars above and below
        };
        Kind kind = Full;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const PictureLayout&) const = default;
    };
    // The place of a picture of that size on that screen in that style: only
    // the centre style keeps a picture smaller than the screen at its own
    // size; everything else is scaled to fit, keeping its proportions to
    // the hundredth.
    static PictureLayout Layout(int screenWidth, int screenHeight, int style, int pictureWidth,
                                int pictureHeight);

    static GradientColors DeriveGradientColors(std::uint32_t background);
    // How much one channel falls per 2-pixel step over a margin of `span`
    // pixels going from `outer` to `inner`.
    static int StepDecrement(int outer, int inner, int span);

private:
    void FillRect(int x, int y, int w, int h, std::uint32_t colour);
    // Concentric bands around a centred picture at (x, y).
    void FrameGradient(int x, int y, const GradientColors& colours);
    // Bands from the screen edge toward a scaled picture; `sideBars` chooses
    // left and right bars over top and bottom ones.
    void BarGradient(int span, bool sideBars, const GradientColors& colours);
    void PatternFill(int x, int y, std::uint32_t background);
    void PaintActiveStickers();

    int m_width;
    int m_height;
    std::string m_outputFolder;
    QImage m_surface;
    CWallpaperContext m_working;
    CWallpaperContext m_lastApplied;
    CDibImage m_picture;
    const std::vector<ActiveSticker>* m_stickers = nullptr;
    const DesktopSkins* m_skins = nullptr;
    std::string m_lastError;
};
