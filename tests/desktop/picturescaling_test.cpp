// Pictures kept only as large as the wallpaper draws them: JPEG decoded at a
// reduced scale, other formats shrunk after decoding. The composed wallpaper
// must look as it does when the whole picture is decoded and stretched.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/dibimage.h"
#include "desktop/jpegdecoder.h"
#include "desktop/wallpaperbuilder.h"
#include "wallpapertestsupport.h"

namespace {

std::string Fixture(const std::string& name) {
    return std::string(ZRV_TEST_DATA) + "/desktop/wallpaper/" + name;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A BMP file of the depth filled with scrambled bytes, so that every pixel
// (and every palette index) differs from its neighbours.
std::vector<uint8_t> ScrambledBmp(int width, int height, int bitCount) {
    const size_t rowBytes = DibData::RowBytes(width, bitCount);
    const uint32_t colours = bitCount <= 8 ? 1u << bitCount : 0u;
    std::vector<uint8_t> b = {'B', 'M'};
    const uint32_t offset = 14 + 40 + 4 * colours;
    Put32(b, offset + static_cast<uint32_t>(rowBytes * height));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(width));
    Put32(b, static_cast<uint32_t>(height));
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(bitCount));
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(rowBytes * height));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, colours);
    Put32(b, 0);
    for (uint32_t i = 0; i < colours; ++i) {
        Put32(b, (i * 0x3F1D57u + 0x102030u) & 0xFFFFFF);
    }
    uint32_t state = 12345;
    for (size_t i = 0; i < rowBytes * static_cast<size_t>(height); ++i) {
        state = state * 1103515245u + 12345u;
        b.push_back(static_cast<uint8_t>(state >> 16));
    }
    return b;
}

QImage Drawn(const CDibImage& picture, int w, int h) {
    QImage target(w, h, QImage::Format_RGB32);
    target.fill(Qt::black);
    picture.Draw(target, 0, 0, w, h);
    return target;
}

// How far two surfaces of one size are apart inside a rectangle.
struct Difference {
    double mean = 0;    // per channel
    double within = 1;  // share of pixels with no channel off by more than 32
    int outside = 0;    // pixels that differ outside the rectangle
};

Difference Compare(const QImage& a, const QImage& b, const QRect& inside) {
    Difference d;
    long long sum = 0;
    long long close = 0;
    long long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (!inside.contains(x, y)) {
                d.outside += p != q;
                continue;
            }
            const int dr = std::abs(qRed(p) - qRed(q));
            const int dg = std::abs(qGreen(p) - qGreen(q));
            const int db = std::abs(qBlue(p) - qBlue(q));
            sum += dr + dg + db;
            close += dr <= 32 && dg <= 32 && db <= 32;
            ++count;
        }
    }
    if (count > 0) {
        d.mean = static_cast<double>(sum) / (3.0 * static_cast<double>(count));
        d.within = static_cast<double>(close) / static_cast<double>(count);
    }
    return d;
}

TEST(JpegScale, SmallestScaleThatStillCovers) {
    struct Case {
        int width, height, drawWidth, drawHeight, expected;
    } cases[] = {
        {800, 600, 200, 150, 2},      // a quarter exactly
        {800, 600, 100, 75, 1},       // an eighth exactly
        {800, 600, 101, 75, 2},       // one column more than an eighth gives
        {800, 600, 100, 76, 2},       // one row more
        {801, 601, 101, 76, 1},       // the library rounds up: 101 x 76 at 1/8
        {4000, 3000, 1436, 1080, 3},  // a 4:3 photo on a 1920x1080 screen
        {4000, 3000, 1920, 1440, 4},
        {4000, 3000, 3501, 100, 8},  // only 7/8 would give 3500 columns
        {800, 600, 800, 600, 8},     // drawn at its own size
        {800, 600, 1920, 1080, 8},   // enlarged: the whole picture
        {800, 600, 0, 0, 1},         // drawn at nothing
        {0, 600, 100, 100, 8},       // no size known: no scaling
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JpegScaleNumerator(c.width, c.height, c.drawWidth, c.drawHeight), c.expected)
            << c.width << "x" << c.height << " drawn at " << c.drawWidth << "x" << c.drawHeight;
    }
}

TEST(JpegScale, DecodesAtTheChosenScale) {
    const std::vector<uint8_t> photo = ReadBytes(Fixture("photo.jpg"));
    ASSERT_FALSE(photo.empty());
    struct Case {
        PictureSize draw;
        PictureSize expected;
    } cases[] = {
        {{200, 150}, {200, 150}}, {{201, 150}, {300, 225}},
        {{100, 10}, {100, 75}},   {{700, 600}, {800, 600}},  // 7/8 gives 700 x 525: not tall enough
        {{700, 525}, {700, 525}}, {{1920, 1080}, {800, 600}},
    };
    for (const Case& c : cases) {
        PictureSize asked;
        DibData out;
        std::string error;
        ASSERT_TRUE(DecodeJpegToDraw(
            photo.data(), photo.size(),
            [&](PictureSize full) {
                asked = full;
                return c.draw;
            },
            out, error))
            << error;
        EXPECT_EQ(asked, (PictureSize{800, 600}));
        EXPECT_EQ((PictureSize{out.width, out.height}), c.expected)
            << "drawn at " << c.draw.width << "x" << c.draw.height;
        EXPECT_EQ((PictureSize{out.sourceWidth, out.sourceHeight}), (PictureSize{800, 600}));
        EXPECT_EQ(out.bits.size(), out.RowBytes() * static_cast<size_t>(out.height));

        // Read from the file as it decodes: the same scale.
        CDibImage loaded;
        ASSERT_TRUE(loaded.Load(Fixture("photo.jpg"), DibData::Jpeg, [&](PictureSize) {
            return c.draw;
        })) << loaded.LastError();
        EXPECT_EQ((PictureSize{loaded.Width(), loaded.Height()}), c.expected);
        EXPECT_EQ((PictureSize{loaded.SourceWidth(), loaded.SourceHeight()}),
                  (PictureSize{800, 600}));
        EXPECT_EQ(loaded.Data().bits, out.bits);
    }
}

TEST(WallpaperLayout, PlacesByStyleAndProportions) {
    using L = WallpaperBuilder::PictureLayout;
    constexpr int kCentre = CWallpaperContext::kStyleCentre;
    constexpr int kTile = CWallpaperContext::kStyleTile;
    constexpr int kStretch = CWallpaperContext::kStyleStretch;
    struct Case {
        int style, pw, ph;
        L expected;
    } cases[] = {
        {kCentre, 800, 600, {L::Centred, 560, 240, 800, 600}},
        {kTile, 800, 600, {L::SideBars, 242, 0, 1436, 1080}},  // only centring keeps the size
        {kCentre, 1920, 600, {L::TopBottomBars, 0, 240, 1920, 600}},  // as wide: scaled
        {kStretch, 4000, 3000, {L::SideBars, 242, 0, 1436, 1080}},
        {kStretch, 3840, 2160, {L::Full, 0, 0, 1920, 1080}},
        {kStretch, 3840, 2170, {L::SideBars, 10, 0, 1900, 1080}},  // 176 hundredths, not 177
        {kStretch, 1000, 3000, {L::SideBars, 782, 0, 356, 1080}},
        // Proportions beyond an int's reach in hundredths: a line of no height.
        {kStretch, 30000000, 1, {L::TopBottomBars, 0, 540, 1920, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WallpaperBuilder::Layout(1920, 1080, c.style, c.pw, c.ph), c.expected)
            << c.style << " " << c.pw << "x" << c.ph;
    }
}

// Drawing a shrunk picture at the size it was shrunk for gives exactly the
// pixels of drawing the whole picture there, at every depth.
TEST(PictureShrink, DrawsLikeTheWholePicture) {
    struct Size {
        int w, h;
    } const targets[] = {{13, 7}, {36, 28}, {1, 1}, {20, 40}, {60, 10}};
    for (int bits : {1, 4, 8, 24, 32}) {
        const std::vector<uint8_t> bmp = ScrambledBmp(37, 29, bits);
        CDibImage whole;
        ASSERT_TRUE(whole.LoadFromMemory(bmp.data(), bmp.size(), DibData::Bmp)) << bits;
        for (const Size& t : targets) {
            CDibImage shrunk;
            ASSERT_TRUE(
                shrunk.LoadFromMemory(bmp.data(), bmp.size(), DibData::Bmp, [&](PictureSize) {
                    return PictureSize{t.w, t.h};
                }));
            const std::string what = std::to_string(bits) + " bits at " + std::to_string(t.w) +
                                     "x" + std::to_string(t.h);
            EXPECT_EQ(shrunk.Width(), std::min(t.w, 37)) << what;
            EXPECT_EQ(shrunk.Height(), std::min(t.h, 29)) << what;
            EXPECT_EQ(shrunk.SourceWidth(), 37) << what;
            EXPECT_EQ(shrunk.SourceHeight(), 29) << what;
            EXPECT_EQ(Drawn(shrunk, t.w, t.h), Drawn(whole, t.w, t.h)) << what;
            // The shrunk picture is still a whole BMP of its own size.
            CDibImage back;
            const std::string file = shrunk.BmpBytes();
            ASSERT_TRUE(back.LoadFromMemory(reinterpret_cast<const uint8_t*>(file.data()),
                                            file.size(), DibData::Bmp))
                << what;
            EXPECT_EQ(back.ToQImage(), shrunk.ToQImage()) << what;
        }
    }
    // A size below one pixel leaves that direction whole.
    const std::vector<uint8_t> bmp = ScrambledBmp(37, 29, 24);
    CDibImage kept;
    ASSERT_TRUE(kept.LoadFromMemory(bmp.data(), bmp.size(), DibData::Bmp, [](PictureSize) {
        return PictureSize{0, -3};
    }));
    EXPECT_EQ(kept.Width(), 37);
    EXPECT_EQ(kept.Height(), 29);
}

// The wallpaper file is written straight from the surface: the same bytes as
// the captured picture's BMP, row padding and all.
TEST(SurfaceBmp, SameFileAsTheCapturedPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("surface.bmp").toStdString();
    for (const QSize size : {QSize(37, 5), QSize(40, 3), QSize(1, 1)}) {
        QImage surface(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                surface.setPixel(x, y, qRgb(x * 7, y * 50, (x * y) % 256));
            }
        }
        std::string error;
        ASSERT_TRUE(CDibImage::SaveSurfaceBmp(surface, path, &error)) << error;
        const std::vector<uint8_t> written = ReadBytes(path);
        const std::string captured = CDibImage::CaptureBitmap(surface, 24).BmpBytes();
        EXPECT_EQ(std::string(written.begin(), written.end()), captured)
            << size.width() << "x" << size.height();
    }
    std::string error;
    EXPECT_FALSE(CDibImage::SaveSurfaceBmp(QImage(), path, &error));
    EXPECT_EQ(error, "GetDIBits failed");
    const QImage one(4, 4, QImage::Format_RGB32);
    EXPECT_FALSE(CDibImage::SaveSurfaceBmp(one, std::string(300, 'a'), &error));
    EXPECT_FALSE(
        CDibImage::SaveSurfaceBmp(one, dir.filePath("no/such/folder.bmp").toStdString(), &error));
    EXPECT_FALSE(error.empty());
}

class WallpaperScalingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The photo decoded whole, as a lossless BMP and PNG: what composing
        // used to draw from.
        CDibImage whole;
        ASSERT_TRUE(whole.Load(Fixture("photo.jpg"), DibData::Jpeg)) << whole.LastError();
        ASSERT_EQ(whole.Width(), 800);
        ASSERT_TRUE(whole.SaveBmp(Path("whole.bmp")));
        ASSERT_TRUE(whole.ToQImage().save(QString::fromStdString(Path("whole.png"))));
    }

    std::string Path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

    static CWallpaperContext Settings(
        const std::string& picture, int style,
        int backgroundStyle = CWallpaperContext::kBackgroundGradient) {
        CWallpaperContext s;
        s.m_strImageFile = picture;
        s.m_nStyle = style;
        s.m_clrBackground = 0x503010;
        s.m_nBackgroundStyle = backgroundStyle;
        return s;
    }

    QImage Compose(int w, int h, const std::string& picture, int style, int backgroundStyle) {
        WallpaperBuilder builder(w, h, m_dir.path().toStdString());
        CWallpaperContext settings = Settings(picture, style, backgroundStyle);
        EXPECT_EQ(builder.BuildWallpaper(&settings), 1) << builder.LastError();
        return builder.Surface();
    }

    QTemporaryDir m_dir;
};

TEST_F(WallpaperScalingTest, ComposedLikeTheWholePictureInEveryPlacement) {
    constexpr int kCentre = CWallpaperContext::kStyleCentre;
    constexpr int kTile = CWallpaperContext::kStyleTile;
    constexpr int kStretch = CWallpaperContext::kStyleStretch;
    constexpr int kPattern = CWallpaperContext::kBackgroundPattern;
    struct Case {
        const char* what;
        int width, height, style, background;
        QRect picture;  // where the 800x600 photo lands
    } cases[] = {
        {"stretched, same proportions", 200, 150, kStretch, 0, {0, 0, 200, 150}},
        {"stretched with side bars", 300, 150, kStretch, 0, {50, 0, 199, 150}},
        {"tiled with top and bottom bars", 200, 200, kTile, 0, {0, 25, 200, 150}},
        {"centred but larger than the screen", 320, 180, kCentre, 0, {40, 0, 239, 180}},
        {"side bars on the pattern", 300, 150, kStretch, kPattern, {50, 0, 199, 150}},
        {"centred at its own size", 1000, 700, kCentre, 0, {100, 50, 800, 600}},
        {"enlarged to the screen", 1024, 768, kStretch, 0, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        const QImage reference =
            Compose(c.width, c.height, Path("whole.bmp"), c.style, c.background);
        const QImage scaled =
            Compose(c.width, c.height, Fixture("photo.jpg"), c.style, c.background);
        const QImage png = Compose(c.width, c.height, Path("whole.png"), c.style, c.background);
        ASSERT_FALSE(reference.isNull()) << c.what;
        ASSERT_EQ(scaled.size(), reference.size()) << c.what;
        // Other formats are shrunk exactly as stretching picks pixels.
        EXPECT_EQ(png, reference) << c.what;

        const WallpaperBuilder::PictureLayout place =
            WallpaperBuilder::Layout(c.width, c.height, c.style, 800, 600);
        EXPECT_EQ(QRect(place.x, place.y, place.width, place.height), c.picture) << c.what;
        // Background, frame and bars are the same to the pixel; the picture
        // itself, decoded at a reduced scale, averages where stretching
        // picks single pixels.
        const Difference d = Compare(scaled, reference, c.picture);
        EXPECT_EQ(d.outside, 0) << c.what;
        EXPECT_LT(d.mean, 2.5) << c.what;
        EXPECT_GT(d.within, 0.985) << c.what;
    }
}

TEST_F(WallpaperScalingTest, DamagedJpegComposesThePreviousPicture) {
    WallpaperBuilder builder(300, 150, m_dir.path().toStdString());
    CWallpaperContext good = Settings(Fixture("photo.jpg"), CWallpaperContext::kStyleStretch);
    ASSERT_EQ(builder.BuildWallpaper(&good), 1) << builder.LastError();
    const QImage before = builder.Surface().copy();

    // The data ends a third of the way in: nothing of it is drawn.
    CWallpaperContext damaged =
        Settings(Fixture("truncated.jpg"), CWallpaperContext::kStyleStretch);
    EXPECT_EQ(builder.BuildWallpaper(&damaged), 1);
    EXPECT_EQ(builder.Surface(), before);
    // In another style the kept picture is placed by its full size.
    CWallpaperContext centred = Settings(Fixture("truncated.jpg"), CWallpaperContext::kStyleCentre);
    EXPECT_EQ(builder.BuildWallpaper(&centred), 1);
    EXPECT_EQ(builder.Surface(), before);

    // Without an earlier picture there is nothing to compose, and the reason is given.
    std::ofstream(Path("garbage.jpg"), std::ios::binary) << "not a JPEG at all";
    std::ofstream(Path("empty.jpg"), std::ios::binary).flush();
    for (const std::string& file :
         {Fixture("truncated.jpg"), Path("garbage.jpg"), Path("empty.jpg")}) {
        WallpaperBuilder fresh(300, 150, m_dir.path().toStdString());
        CWallpaperContext s = Settings(file, CWallpaperContext::kStyleStretch);
        EXPECT_EQ(fresh.BuildWallpaper(&s), 0) << file;
        EXPECT_FALSE(fresh.LastError().empty()) << file;
        EXPECT_TRUE(fresh.LastApplied().m_strImageFile.empty()) << file;
    }
}

}  // namespace
