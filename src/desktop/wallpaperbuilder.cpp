#include "desktop/wallpaperbuilder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "desktop/builtinpattern.h"
#include "desktop/stickerpainter.h"

namespace fs = std::filesystem;

namespace {

QRgb ToQRgb(std::uint32_t colorref) {
    return qRgb(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                static_cast<int>((colorref >> 16) & 0xFF));
}

// One colour as three channels, red first, for the stepping arithmetic.
struct Channels {
    int c[3];

    static Channels Of(std::uint32_t colorref) {
        return {{static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                 static_cast<int>((colorref >> 16) & 0xFF)}};
    }
    std::uint32_t ToColorRef() const {
        return static_cast<std::uint32_t>(c[0]) | (static_cast<std::uint32_t>(c[1]) << 8) |
               (static_cast<std::uint32_t>(c[2]) << 16);
    }
};

// Walks from the outer gradient colour toward the inner one, one 2-pixel band
// at a time: each Next() first takes a step, so the outermost band is already
// one step in.
class GradientStepper {
public:
    GradientStepper(const WallpaperBuilder::GradientColors& colours, int span)
        : m_current(Channels::Of(colours.outer)) {
        const Channels inner = Channels::Of(colours.inner);
        for (int i = 0; i < 3; ++i) {
            m_decrement[i] = WallpaperBuilder::StepDecrement(m_current.c[i], inner.c[i], span);
        }
    }
    std::uint32_t Next() {
        for (int i = 0; i < 3; ++i) {
            m_current.c[i] = std::max(0, m_current.c[i] - m_decrement[i]);
        }
        return m_current.ToColorRef();
    }

private:
    Channels m_current;
    int m_decrement[3] = {0, 0, 0};
};

}  // namespace

WallpaperBuilder::WallpaperBuilder(int screenWidth, int screenHeight, std::string outputFolder)
    : m_width(std::max(0, screenWidth)),
      m_height(std::max(0, screenHeight)),
      m_outputFolder(std::move(outputFolder)) {}

void WallpaperBuilder::SetStickers(const std::vector<ActiveSticker>* stickers,
                                   const DesktopSkins* skins) {
    m_stickers = stickers;
    m_skins = skins;
}

std::string WallpaperBuilder::OutputPath() const {
    if (m_outputFolder.empty()) {
        return kFileName;
    }
    return (fs::path(m_outputFolder) / kFileName).string();
}

WallpaperBuilder::GradientColors WallpaperBuilder::DeriveGradientColors(std::uint32_t background) {
    const Channels c = Channels::Of(background);
    Channels light{}, half{};
    bool allDark = true;
    for (int i = 0; i < 3; ++i) {
        light.c[i] = std::min(255, c.c[i] * 2);
        half.c[i] = c.c[i] / 2;
        allDark = allDark && c.c[i] < 32;
    }
    GradientColors colours;
    colours.light = light.ToColorRef();
    if (colours.light == 0) {
        colours.light = 0x808080;
    }
    // A dark colour would give no visible gradient: start from a mid grey instead.
    colours.outer = allDark ? 0x585858 : background & 0xFFFFFF;
    colours.inner = allDark ? background & 0xFFFFFF : half.ToColorRef();
    return colours;
}

WallpaperBuilder::PictureLayout WallpaperBuilder::Layout(int screenWidth, int screenHeight,
                                                         int style, int pictureWidth,
                                                         int pictureHeight) {
    const int sw = screenWidth;
    const int sh = screenHeight;
    const int pw = std::max(1, pictureWidth);
    const int ph = std::max(1, pictureHeight);
    if (style == CWallpaperContext::kStyleCentre && pw < sw && ph < sh) {
        return {PictureLayout::Centred, (sw - pw) / 2, (sh - ph) / 2, pw, ph};
    }
    // Proportions in hundredths; 64 bits, as a very wide picture's would not
    // fit in an int.
    const std::int64_t pictureRatio = static_cast<std::int64_t>(pw) * 100 / ph;
    const std::int64_t screenRatio = sh > 0 ? static_cast<std::int64_t>(sw) * 100 / sh : 0;
    if (pictureRatio == screenRatio) {
        return {PictureLayout::Full, 0, 0, sw, sh};
    }
    if (pictureRatio < screenRatio) {
        const int newWidth = static_cast<int>(sh * pictureRatio / 100);
        return {PictureLayout::SideBars, (sw - newWidth) / 2, 0, newWidth, sh};
    }
    const int newHeight = static_cast<int>(static_cast<std::int64_t>(sw) * 100 /
                                           std::max<std::int64_t>(1, pictureRatio));
    return {PictureLayout::TopBottomBars, 0, (sh - newHeight) / 2, sw, newHeight};
}

int WallpaperBuilder::StepDecrement(int outer, int inner, int span) {
    // A margin narrower than one step still has its one band; counting it as
    // one step keeps the division defined.
    const int steps = std::max(1, span / 2);
    const int tenths = (outer - inner) * 10 / steps;
    const int decrement = tenths / 10;
    if (decrement < 1) {
        // Less than one unit per step still moves by one, so the colour changes.
        return tenths >= 1 ? 1 : 0;
    }
    return decrement;
}

void WallpaperBuilder::FillRect(int x, int y, int w, int h, std::uint32_t colour) {
    // An empty or inverted rectangle draws nothing; the rest is clipped.
    if (w <= 0 || h <= 0) {
        return;
    }
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    const int right = std::min(m_width, x + w);
    const int bottom = std::min(m_height, y + h);
    const QRgb pixel = ToQRgb(colour);
    for (int row = top; row < bottom; ++row) {
        auto* line = reinterpret_cast<QRgb*>(m_surface.scanLine(row));
        std::fill(line + left, line + std::max(left, right), pixel);
    }
}

void WallpaperBuilder::FrameGradient(int x, int y, const GradientColors& colours) {
    const int span = std::max(x, y);
    GradientStepper stepper(colours, span);
    for (int k = 0; k < span; k += 2) {
        const std::uint32_t colour = stepper.Next();
        FillRect(k, k, 2, m_height - 2 * k, colour);
        FillRect(m_width - k - 2, k, 2, m_height - 2 * k, colour);
        FillRect(k, k, m_width - 2 * k, 2, colour);
        FillRect(k, m_height - k - 2, m_width - 2 * k, 2, colour);
    }
    FillRect(x - 2, y - 2, m_width - 2 * x + 4, m_height - 2 * y + 4, colours.light);
}

void WallpaperBuilder::BarGradient(int span, bool sideBars, const GradientColors& colours) {
    GradientStepper stepper(colours, span);
    for (int k = 0; k < span; k += 2) {
        const std::uint32_t colour = stepper.Next();
        if (sideBars) {
            FillRect(k, 0, 2, m_height, colour);
            FillRect(m_width - k - 2, 0, 2, m_height, colour);
        } else {
            FillRect(0, k, m_width, 2, colour);
            FillRect(0, m_height - k - 2, m_width, 2, colour);
        }
    }
    if (sideBars) {
        FillRect(span - 2, 0, 2, m_height, colours.light);
        FillRect(m_width - span, 0, 2, m_height, colours.light);
    } else {
        FillRect(0, span - 2, m_width, 2, colours.light);
        FillRect(0, m_height - span, m_width, 2, colours.light);
    }
}

void WallpaperBuilder::PatternFill(int x, int y, std::uint32_t background) {
    QImage tile;
    const std::string& patternFile = m_working.m_strPatternFile;
    std::error_code ec;
    if (!patternFile.empty() && fs::is_regular_file(patternFile, ec)) {
        CDibImage pattern;
        if (pattern.LoadByExtension(patternFile) != 0 && !pattern.IsEmpty()) {
            tile = pattern.ToQImage().convertToFormat(QImage::Format_RGB32);
        }
    }
    // A pattern file that cannot be read falls back to the built-in tile
    // rather than leaving the background bare.
    if (tile.isNull() || tile.width() <= 0 || tile.height() <= 0) {
        tile = BuiltinPattern::Make();
    }
    const int tw = tile.width();
    const int th = tile.height();
    for (int row = 0; row < m_height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(m_surface.scanLine(row));
        const auto* source = reinterpret_cast<const QRgb*>(tile.constScanLine(row % th));
        for (int col = 0; col < m_width; ++col) {
            line[col] = source[col % tw] | 0xFF000000u;
        }
    }
    // x = screen width / y = screen height mean the picture spans that way:
    // the plain rectangle then covers the whole width or height.
    const int left = x == m_width ? 0 : x - 2;
    const int width = x == m_width ? m_width : m_width - 2 * x + 4;
    const int top = y == m_height ? 0 : y - 2;
    const int height = y == m_height ? m_height : m_height - 2 * y + 4;
    FillRect(left, top, width, height, background);
}

void WallpaperBuilder::PaintActiveStickers() {
    if (m_stickers == nullptr || m_skins == nullptr || m_stickers->empty()) {
        return;
    }
    StickerPainter::PaintStickers(m_surface,
                                  StickerPainter::ResolveStickers(*m_stickers, *m_skins));
}

int WallpaperBuilder::BuildWallpaper(CWallpaperContext* settings) {
    m_lastError.clear();
    if (settings != nullptr) {
        m_working = *settings;
    }
    const std::string& file = m_working.m_strImageFile;
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) {
        m_lastError = "No picture at \"" + file + "\"";
        return 0;
    }
    // The picture is kept only as large as it is drawn: a photo for a
    // smaller screen then never sits in memory at its full size.
    const int style = m_working.m_nStyle;
    const DrawSizeFunction drawSize = [this, style](PictureSize full) {
        const PictureLayout place = Layout(m_width, m_height, style, full.width, full.height);
        return PictureSize{place.width, place.height};
    };
    if (m_picture.LoadByExtension(file, drawSize) == 0) {
        m_lastError = "Not a picture file: \"" + file + "\"";
        return 0;
    }
    // The screen-sized surface is made by the first wallpaper: a program that
    // never changes the wallpaper does not carry it. Composing fills all of it.
    if (m_surface.isNull() && m_width > 0 && m_height > 0 && m_picture.Height() > 0 &&
        m_picture.Width() > 0) {
        m_surface = QImage(m_width, m_height, QImage::Format_RGB32);
    }
    // A picture that failed to decode leaves the previous one, which is composed instead.
    if (m_picture.Height() <= 0 || m_picture.Width() <= 0 || m_surface.isNull()) {
        m_lastError = m_picture.LastError().empty() ? "No picture loaded" : m_picture.LastError();
        return 0;
    }

    const int sw = m_width;
    const int sh = m_height;
    const std::uint32_t background = m_working.m_clrBackground & 0xFFFFFF;
    const bool pattern = m_working.m_nBackgroundStyle == CWallpaperContext::kBackgroundPattern;

    FillRect(0, 0, sw, sh, background);
    const GradientColors colours = DeriveGradientColors(background);

    // Placed by its size in the file, which a shrunk picture still knows.
    const PictureLayout place =
        Layout(sw, sh, style, m_picture.SourceWidth(), m_picture.SourceHeight());
    switch (place.kind) {
        case PictureLayout::Centred:
            if (pattern) {
                PatternFill(place.x, place.y, background);
            } else {
                FrameGradient(place.x, place.y, colours);
            }
            break;
        case PictureLayout::Full:
            break;
        case PictureLayout::SideBars:
            if (pattern) {
                PatternFill(place.x, sh, background);
            } else {
                BarGradient(place.x, true, colours);
            }
            break;
        case PictureLayout::TopBottomBars:
            if (pattern) {
                PatternFill(sw, place.y, background);
            } else {
                BarGradient(place.y, false, colours);
            }
            break;
    }
    m_picture.Draw(m_surface, place.x, place.y, place.width, place.height);

    PaintActiveStickers();

    const std::string path = OutputPath();
    std::string why;
    if (!CDibImage::SaveSurfaceBmp(m_surface, path, &why)) {
        m_lastError = "Cannot write \"" + path + "\"" + (why.empty() ? "" : ": " + why);
        return 0;
    }
    if (settings != nullptr) {
        settings->m_strImageFile = path;
    }
    m_lastApplied = m_working;
    m_lastApplied.m_strImageFile = path;
    return 1;
}
