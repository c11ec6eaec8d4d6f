/*
 * Tests WallpaperBuilder, which composes a screen-sized wallpaper from a CWallpaperContext. A
 * picture smaller than the screen is centred inside a light frame over gradient bands derived from
 * the background colour. A picture of another ratio is scaled to fill one axis, with bars on the
 * other, and one of the screen's ratio is stretched. Background style 1 fills the bars with a
 * tiled pattern, taken from a file or the built-in one. The tests check chosen pixels of
 * Surface(), the BMP that is written out, and LastApplied, WorkingCopy and LastError after good
 * and failing builds.
 */
#include "desktop/wallpaperbuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include <QFile>

#include "desktop/builtinpattern.h"
#include "desktop/dibimage.h"
#include "wallpapertestsupport.h"

using wallpapertest::Rgb;
using wallpapertest::TestPicture;
using wallpapertest::WriteBmp;

namespace {

// Each test writes its pictures into its own temporary folder and builds with Path(""), so the
// written wallpaper lands in the same folder.
class WallpaperBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string Path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // A test picture of that size written as a BMP; its path.
    std::string Picture(int w, int h, const std::string& name = "picture.bmp") {
        const std::string path = Path(name);
        EXPECT_TRUE(WriteBmp(TestPicture::Make(w, h), path));
        return path;
    }
    // Sets the picture, the style, the background colour and the background style. The colour
    // keeps red in its low byte, as the wide-picture case shows, and background style 1 selects
    // the pattern.
    static CWallpaperContext Settings(const std::string& picture, int style,
                                      std::uint32_t background, int backgroundStyle = 0) {
        CWallpaperContext s;
        s.m_strImageFile = picture;
        s.m_nStyle = style;
        s.m_clrBackground = background;
        s.m_nBackgroundStyle = backgroundStyle;
        return s;
    }

    QTemporaryDir m_dir;
};

struct PixelCase {
    int x, y;
    QRgb expected;
    const char* what;
};

// Checks each listed surface pixel, and on a mismatch names the case and prints both values in
// hex.
void ExpectPixels(const QImage& surface, std::initializer_list<PixelCase> cases) {
    for (const PixelCase& c : cases) {
        EXPECT_EQ(surface.pixel(c.x, c.y), c.expected)
            << c.what << " at " << c.x << "," << c.y << ": got " << std::hex
            << surface.pixel(c.x, c.y) << " want " << c.expected;
    }
}

TEST(WallpaperGradient, ColoursFromTheBackground) {
    // The three colours are the light frame, the outer edge and the inner colour, in that order,
    // as the centred case's pixels confirm. When every channel is under 32, the edge is grey
    // 0x585858 and the inner colour is the background itself. Otherwise the edge is the background
    // and the inner colour is each channel halved, so 0xFF gives 0x7F. The frame doubles each
    // channel, capped at 0xFF, and a black frame becomes 0x808080.
    struct Case {
        std::uint32_t background;
        WallpaperBuilder::GradientColors expected;
    } cases[] = {
        // Dark: a grey edge toward the colour itself; light frame doubled.
        {0x101010, {0x202020, 0x585858, 0x101010}},
        {0x1F1F1F, {0x3E3E3E, 0x585858, 0x1F1F1F}},
        // Black doubles to black: the frame becomes mid grey.
        {0x000000, {0x808080, 0x585858, 0x000000}},
        // One channel at 32 or more: from the colour to half of it.
        {0x1F1F40, {0x3E3E80, 0x1F1F40, 0x0F0F20}},
        // Doubling is capped per channel.
        {0xF0A060, {0xFFFFC0, 0xF0A060, 0x785030}},
        {0xFFFFFF, {0xFFFFFF, 0xFFFFFF, 0x7F7F7F}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WallpaperBuilder::DeriveGradientColors(c.background), c.expected)
            << std::hex << c.background;
    }
}

// The cases fit tenths = (outer-inner)*10/(span/2), with the result being tenths/10 but at least
// one whenever tenths is above zero. For example, 200 to 100 over 30 is 1000/15 = 66 tenths, which
// gives 6. A span under two counts as a single band carrying the whole difference, 72.
TEST(WallpaperGradient, StepDecrementRounding) {
    struct Case {
        int outer, inner, span, expected;
    } cases[] = {
        {88, 16, 112, 1},  // 720 / 56 = 12 tenths
        {88, 16, 224, 1},  // 6 tenths: less than one still steps by one
        {5, 4, 224, 0},    // no tenth at all: no step
        {10, 10, 50, 0},   {200, 100, 20, 10}, {200, 100, 30, 6},  // 66 tenths
        {240, 120, 86, 2},                                         // 27 tenths
        {88, 16, 1, 72},  // a margin of one pixel is one step
        {88, 16, 0, 72},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WallpaperBuilder::StepDecrement(c.outer, c.inner, c.span), c.expected)
            << c.outer << " " << c.inner << " " << c.span;
    }
}

TEST_F(WallpaperBuilderTest, SmallPictureCentredInAFrameGradient) {
    WallpaperBuilder builder(1024, 768, Path(""));
    // 800x600 on 1024x768 leaves margins of 112 and 84. The picture covers 112..911 by 84..683
    // inside a two-pixel frame, and two-pixel bands fill the rest. Band k is 0x58-(k+1), so the
    // top band 40 at y 81 is 88-41 = 0x2F. At 100,50, a pixel in both the left and top margins,
    // the top band 25 wins over the left band 50.
    CWallpaperContext settings = Settings(Picture(800, 600), 0, 0x101010);
    ASSERT_EQ(builder.BuildWallpaper(&settings), 1) << builder.LastError();
    // 72 between edge grey and the colour over 56 steps: one unit per step,
    // the outermost band already one step in.
    ExpectPixels(builder.Surface(),
                 {
                     {112, 84, TestPicture::kTopLeft, "picture top left"},
                     {911, 84, TestPicture::kTopRight, "picture top right"},
                     {112, 683, TestPicture::kBottomLeft, "picture bottom left"},
                     {911, 683, TestPicture::kBottomRight, "picture bottom right"},
                     {500, 400, TestPicture::kFill, "picture"},
                     {111, 300, Rgb(0x202020), "light frame"},
                     {110, 300, Rgb(0x202020), "light frame"},
                     {912, 300, Rgb(0x202020), "light frame"},
                     {913, 300, Rgb(0x202020), "light frame"},
                     {500, 82, Rgb(0x202020), "light frame"},
                     {500, 685, Rgb(0x202020), "light frame"},
                     {109, 300, Rgb(0x212121), "innermost left band"},
                     {0, 0, Rgb(0x575757), "outermost band"},
                     {1, 767, Rgb(0x575757), "outermost band"},
                     {1023, 400, Rgb(0x575757), "outermost band"},
                     {500, 767, Rgb(0x575757), "outermost band"},
                     {2, 400, Rgb(0x565656), "second band"},
                     {500, 81, Rgb(0x2F2F2F), "top band 80"},
                     {100, 50, Rgb(0x3E3E3E), "top band 50 over the side"},
                 });
}

TEST_F(WallpaperBuilderTest, WidePictureScaledWithTopAndBottomBars) {
    // Picture ratio 177 against screen ratio 125: 723 rows high at y 150.
    WallpaperBuilder builder(1280, 1024, Path(""));
    // The picture is 1280*100/177 = 723 rows high, placed at (1024-723)/2 = 150. That leaves a
    // bottom margin of 151, so row 873 stays plain background between the picture and the light
    // band.
    CWallpaperContext settings = Settings(Picture(1600, 900), 0, 0x4080C0);
    // Row 147 is band 73, 74 steps in: 192-74 = 118, 128-74 = 54, and 64-74 is held at 0.
    ASSERT_EQ(builder.BuildWallpaper(&settings), 1) << builder.LastError();
    // Steps of one per channel from (192, 128, 64); blue stops at 0.
    ExpectPixels(builder.Surface(),
                 {
                     {0, 150, TestPicture::kTopLeft, "picture top left"},
                     {1279, 872, TestPicture::kBottomRight, "picture bottom right"},
                     {640, 500, TestPicture::kFill, "picture"},
                     {640, 0, qRgb(191, 127, 63), "first top band"},
                     {640, 1023, qRgb(191, 127, 63), "first bottom band"},
                     {640, 147, qRgb(118, 54, 0), "last top band"},
                     {640, 876, qRgb(118, 54, 0), "last bottom band"},
                     {640, 148, Rgb(0x80FFFF), "light band above"},
                     {640, 149, Rgb(0x80FFFF), "light band above"},
                     {640, 874, Rgb(0x80FFFF), "light band below"},
                     {640, 875, Rgb(0x80FFFF), "light band below"},
                     {640, 873, Rgb(0x4080C0), "background left between"},
                 });
}

TEST_F(WallpaperBuilderTest, TallPictureScaledWithSideBars) {
    // Ratio 111 against 133: 852 wide, bars of 86, two units a step in blue.
    WallpaperBuilder builder(1024, 768, Path(""));
    // The picture is 768*111/100 = 852 wide, leaving 86 on each side: light columns at 84,85 and
    // 938,939, and 42 bands in x 0..83. Red is 0x60, green 0xA0 and blue 0xF0. Blue steps by
    // StepDecrement(240, 120, 86) = 2, so band 41 at x 83 is 96-42 = 54, 160-42 = 118 and 240-84 =
    // 156.
    CWallpaperContext settings = Settings(Picture(1000, 900), 2, 0xF0A060);
    ASSERT_EQ(builder.BuildWallpaper(&settings), 1) << builder.LastError();
    ExpectPixels(builder.Surface(),
                 {
                     {86, 0, TestPicture::kTopLeft, "picture top left"},
                     {937, 767, TestPicture::kBottomRight, "picture bottom right"},
                     {0, 300, qRgb(95, 159, 238), "first left band"},
                     {1023, 300, qRgb(95, 159, 238), "first right band"},
                     {83, 300, qRgb(54, 118, 156), "last left band"},
                     {940, 300, qRgb(54, 118, 156), "last right band"},
                     {84, 300, Rgb(0xFFFFC0), "light band left"},
                     {85, 767, Rgb(0xFFFFC0), "light band left"},
                     {938, 0, Rgb(0xFFFFC0), "light band right"},
                     {939, 300, Rgb(0xFFFFC0), "light band right"},
                 });
}

TEST_F(WallpaperBuilderTest, SameRatioStretchesToTheScreen) {
    // Style 0 stretches a larger picture of the screen's ratio, and style 2 stretches even a
    // smaller one.
    for (int style : {0, 2}) {
        // Centring needs a picture smaller than the screen: this one is not.
        const int w = style == 0 ? 2048 : 512;
        const int h = style == 0 ? 1536 : 384;
        WallpaperBuilder builder(1024, 768, Path(""));
        CWallpaperContext settings = Settings(Picture(w, h), style, 0x101010);
        ASSERT_EQ(builder.BuildWallpaper(&settings), 1) << builder.LastError();
        ExpectPixels(builder.Surface(), {
                                            {0, 0, TestPicture::kTopLeft, "top left"},
                                            {1023, 0, TestPicture::kTopRight, "top right"},
                                            {0, 767, TestPicture::kBottomLeft, "bottom left"},
                                            {1023, 767, TestPicture::kBottomRight, "bottom right"},
                                        });
    }
}

TEST_F(WallpaperBuilderTest, CentredPictureOnTheBuiltInPattern) {
    WallpaperBuilder builder(1024, 768, Path(""));
    CWallpaperContext settings = Settings(Picture(800, 600), 0, 0x302010, 1);
    ASSERT_EQ(builder.BuildWallpaper(&settings), 1) << builder.LastError();
    const QImage tile = BuiltinPattern::Make();
    // The 16-pixel tile repeats from the surface origin wherever gradient bands would be, and the
    // frame takes the background colour instead of the doubled one.
    auto tilePixel = [&](int x, int y) { return tile.pixel(x % 16, y % 16); };
    ExpectPixels(builder.Surface(), {
                                        {0, 0, tilePixel(0, 0), "pattern"},
                                        {37, 21, tilePixel(37, 21), "pattern"},
                                        {109, 300, tilePixel(109, 300), "pattern beside the frame"},
                                        {500, 81, tilePixel(500, 81), "pattern above the frame"},
                                        {1023, 767, tilePixel(1023, 767), "pattern"},
                                        {110, 82, Rgb(0x302010), "frame in the background colour"},
                                        {913, 685, Rgb(0x302010), "frame in the background colour"},
                                        {112, 84, TestPicture::kTopLeft, "picture"},
                                    });
    // The built-in tile has two tones, so the pattern is visible at all.
    EXPECT_NE(tile.pixel(0, 0), tile.pixel(4, 0));
}

TEST_F(WallpaperBuilderTest, PatternFileAroundScaledPictures) {
    // A 3 x 2 tile of six colours.
    QImage tile(3, 2, QImage::Format_RGB32);
    const QRgb colours[2][3] = {{0xFF102030, 0xFF405060, 0xFF708090},
                                {0xFFA0B0C0, 0xFFD0E0F0, 0xFF112233}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            tile.setPixel(x, y, colours[y][x]);
        }
    }
    ASSERT_TRUE(WriteBmp(tile, Path("tile.bmp")));
    // The file's tile also repeats from the surface origin: pixel x,y takes row y%2 and column
    // x%3.
    auto tilePixel = [&](int x, int y) { return colours[y % 2][x % 3]; };

    {  // Bars above and below: the plain band spans the whole width.
        WallpaperBuilder builder(1280, 1024, Path(""));
        CWallpaperContext settings = Settings(Picture(1600, 900), 0, 0x0000FF, 1);
        settings.m_strPatternFile = Path("tile.bmp");
        ASSERT_EQ(builder.BuildWallpaper(&settings), 1) << builder.LastError();
        // The plain band covers rows 148..149 and rows 873..875 across the whole width, and the
        // pattern fills the rest of the bars.
        ExpectPixels(builder.Surface(), {
                                            {5, 10, tilePixel(5, 10), "pattern above"},
                                            {700, 147, tilePixel(700, 147), "pattern above"},
                                            {0, 148, Rgb(0x0000FF), "plain band"},
                                            {1279, 149, Rgb(0x0000FF), "plain band"},
                                            {0, 873, Rgb(0x0000FF), "plain band"},
                                            {1279, 875, Rgb(0x0000FF), "plain band"},
                                            {0, 876, tilePixel(0, 876), "pattern below"},
                                            {0, 150, TestPicture::kTopLeft, "picture"},
                                        });
    }
    {  // Side bars: the plain band spans the whole height.
        WallpaperBuilder builder(1024, 768, Path(""));
        CWallpaperContext settings = Settings(Picture(1000, 900), 2, 0x00FF00, 1);
        settings.m_strPatternFile = Path("tile.bmp");
        ASSERT_EQ(builder.BuildWallpaper(&settings), 1) << builder.LastError();
        // Here the plain columns are 84..85 and 938..939 over the full height, with the pattern in
        // 0..83 and from 940 on.
        ExpectPixels(builder.Surface(), {
                                            {83, 0, tilePixel(83, 0), "pattern left"},
                                            {84, 0, Rgb(0x00FF00), "plain band"},
                                            {85, 767, Rgb(0x00FF00), "plain band"},
                                            {939, 0, Rgb(0x00FF00), "plain band"},
                                            {940, 767, tilePixel(940, 767), "pattern right"},
                                            {86, 0, TestPicture::kTopLeft, "picture"},
                                        });
    }
}

TEST_F(WallpaperBuilderTest, UnreadablePatternFileFallsBackToTheBuiltInOne) {
    std::ofstream(Path("tile.bmp"), std::ios::binary) << "not a bitmap";
    WallpaperBuilder builder(1024, 768, Path(""));
    CWallpaperContext settings = Settings(Picture(800, 600), 0, 0x302010, 1);
    settings.m_strPatternFile = Path("tile.bmp");
    ASSERT_EQ(builder.BuildWallpaper(&settings), 1) << builder.LastError();
    const QImage tile = BuiltinPattern::Make();
    // Pixel 37,21 shows the built-in tile at 37%16, 21%16 = 5,5.
    EXPECT_EQ(builder.Surface().pixel(37, 21), tile.pixel(37 % 16, 21 % 16));
}

TEST_F(WallpaperBuilderTest, WritesA24BitBmpOfTheScreenSize) {
    WallpaperBuilder builder(320, 200, Path(""));
    CWallpaperContext settings = Settings(Picture(100, 50), 0, 0x101010);
    ASSERT_EQ(builder.BuildWallpaper(&settings), 1) << builder.LastError();
    // The wallpaper is written under kFileName in the output folder. Both the settings passed in
    // and LastApplied then name it, while WorkingCopy keeps the source picture for recomposing.
    const std::string written = Path(WallpaperBuilder::kFileName);
    EXPECT_EQ(builder.OutputPath(), written);
    EXPECT_EQ(settings.m_strImageFile, written);
    EXPECT_EQ(builder.LastApplied().m_strImageFile, written);
    EXPECT_EQ(builder.WorkingCopy().m_strImageFile, Path("picture.bmp"));

    CDibImage bmp;
    ASSERT_TRUE(bmp.Load(written, DibData::Bmp)) << bmp.LastError();
    EXPECT_EQ(bmp.Data().bitCount, 24);
    EXPECT_EQ(bmp.Width(), 320);
    EXPECT_EQ(bmp.Height(), 200);
    const QImage back = bmp.ToQImage();
    // 110,75 is the picture's top left: (320-100)/2 and (200-50)/2.
    for (auto [x, y] : {std::pair{0, 0}, {110, 75}, {319, 199}, {160, 100}}) {
        // The BMP holds no alpha, so the read pixel is made opaque before being compared with the
        // surface.
        EXPECT_EQ(back.pixel(x, y) | 0xFF000000u, builder.Surface().pixel(x, y)) << x << "," << y;
    }
}

TEST_F(WallpaperBuilderTest, PicturesThatCannotBeComposed) {
    WallpaperBuilder builder(320, 200, Path(""));
    CWallpaperContext good = Settings(Picture(100, 50), 0, 0x101010);
    ASSERT_EQ(builder.BuildWallpaper(&good), 1);
    // Copied so that each failing case can check that LastApplied still carries this id.
    const CWallpaperContext applied = builder.LastApplied();

    std::ofstream(Path("notes.txt")) << "text";
    std::ofstream(Path("broken.bmp"), std::ios::binary) << "BM broken";
    struct Case {
        std::string file;
        int expected;
    } cases[] = {
        {Path("missing.bmp"), 0},
        {"", 0},
        {Path("notes.txt"), 0},  // not a picture extension
        {m_dir.path().toStdString(), 0},
        // A known kind that fails to decode: the previous picture is used.
        {Path("broken.bmp"), 1},
    };
    // A missing file, an empty path, an unknown extension and a folder each return 0, set
    // LastError, keep the earlier LastApplied and leave the settings' path alone. A BMP that fails
    // to decode returns 1 and reuses the previous picture, while LastApplied takes the new
    // settings with id 42.
    for (const Case& c : cases) {
        CWallpaperContext s = Settings(c.file, 0, 0x101010);
        s.m_nID = 42;
        EXPECT_EQ(builder.BuildWallpaper(&s), c.expected) << c.file;
        if (c.expected == 0) {
            EXPECT_FALSE(builder.LastError().empty());
            EXPECT_EQ(builder.LastApplied().m_nID, applied.m_nID) << c.file;
            EXPECT_EQ(s.m_strImageFile, c.file);
        } else {
            EXPECT_EQ(builder.Surface().pixel(110, 75), TestPicture::kTopLeft);
            EXPECT_EQ(builder.LastApplied().m_nID, 42);
        }
    }

    // A builder that never loaded a picture has nothing to fall back on.
    WallpaperBuilder fresh(320, 200, Path(""));
    CWallpaperContext broken = Settings(Path("broken.bmp"), 0, 0);
    EXPECT_EQ(fresh.BuildWallpaper(&broken), 0);
}

TEST_F(WallpaperBuilderTest, RecomposesTheWorkingCopyWithoutSettings) {
    WallpaperBuilder builder(320, 200, Path(""));
    // Without settings the builder recomposes its working copy, which is empty before the first
    // successful build.
    EXPECT_EQ(builder.BuildWallpaper(), 0);  // nothing to compose yet
    CWallpaperContext settings = Settings(Picture(100, 50), 0, 0x101010);
    ASSERT_EQ(builder.BuildWallpaper(&settings), 1);
    ASSERT_EQ(builder.BuildWallpaper(), 1);
    EXPECT_EQ(builder.Surface().pixel(110, 75), TestPicture::kTopLeft);
    // The picture went away: recomposing fails.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("picture.bmp"))));
    // The working copy still names the deleted source, and a missing file fails just as in the
    // failing cases, even though a picture was composed before.
    EXPECT_EQ(builder.BuildWallpaper(), 0);
}

TEST_F(WallpaperBuilderTest, UnwritableOutputFolderFails) {
    WallpaperBuilder builder(320, 200, Path("no/such/folder"));
    CWallpaperContext settings = Settings(Picture(100, 50), 0, 0x101010);
    // The output folder does not exist, so writing fails: nothing counts as applied, and the
    // settings keep their source path, which only a written wallpaper replaces.
    EXPECT_EQ(builder.BuildWallpaper(&settings), 0);
    EXPECT_TRUE(builder.LastApplied().m_strImageFile.empty());
    EXPECT_EQ(settings.m_strImageFile, Path("picture.bmp"));
}

}  // namespace
